#pragma once
// What the fault matrix and the soak share: the demo plant with two test
// layouts (a small label that prints its box number, and the same label
// carrying a 256 KB graphic, larger than any socket buffer), a session of
// the engine's own that faults may cut, a way to lose the database at a chosen
// statement, and the check that a run's report, its messages, the printers and
// the database agree.

#include <chrono>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "../EngineTestSupport.h"
#include "db/Connection.h"

namespace kirva::engine::test {

inline constexpr double kSmallLayout = 90;
inline constexpr double kLargeLayout = 91;

// The text a test layout prints before the box number ("CX 00001234").
inline constexpr const char* kBoxMark = "^FDCX ";
// Box numbers found in printed label texts.
std::set<std::string> boxesIn(const std::vector<std::string>& jobs);

// The database goes away under the engine's session: from the chosen
// statement on, PostgreSQL has ended the session's server process
// (pg_terminate_backend from another session, waited for), and on SQLite
// another session holds the file (an exclusive lock; inside the engine's own
// write transaction a read lock, so that its commit cannot get the file).
class DatabaseLoss {
public:
    DatabaseLoss(std::shared_ptr<db::Connection> engine, std::shared_ptr<db::Connection> other,
                 const std::string& url);
    ~DatabaseLoss();
    DatabaseLoss(const DatabaseLoss&) = delete;
    DatabaseLoss& operator=(const DatabaseLoss&) = delete;

    // Strikes before the `occurrence`th statement of the engine's session whose
    // text holds `fragment` (letter case ignored; "" with occurrence n: the nth statement).
    void armAt(const std::string& fragment, int occurrence = 1);
    bool struck() const { return struck_; }
    std::string struckAt() const { return struckAt_; }
    // SQLite: the other session lets the file go.
    void release();

private:
    void strike(db::Connection& engine);

    std::shared_ptr<db::Connection> engine_;
    std::shared_ptr<db::Connection> other_;
    std::shared_ptr<db::Connection> locker_;
    double enginePid_ = 0;
    std::string fragment_;
    int occurrence_ = 0;
    int seen_ = 0;
    bool struck_ = false;
    bool locked_ = false;
    std::string struckAt_;
};

// The demo plant with the test layouts; the engine's statements run on a
// session of their own ("Data_Base" while the test runs), so a test may cut
// it and still read the database through `connection`.
class FaultPlantTest : public kirva::test::DatabaseTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A request of `labels` box labels of demo product 1001 on line 1, each
    // recording its lot entry, printed through `layout` to `port`.
    TEtiqueta request(const std::string& port, double layout, int labels) const;
    EngineServices services(std::shared_ptr<MessagePresenter> presenter) const;
    // Opens a new engine session (the old one may be gone) and makes it "Data_Base".
    void newEngineSession();
    // A fresh start on the same database: what earlier runs recorded no longer
    // counts, and the engine gets a new session.
    void startOver();

    double count(const std::string& table, const std::string& where = "1 = 1");
    // Lot entries and undone entries of each box (numero_caixa) recorded since SetUp.
    std::map<std::string, int> entriesByBox();
    std::map<std::string, std::string> undoneReasonByBox();

    std::shared_ptr<db::Connection> engineSession;
    double firstEntry = 0;  // lot entries before the test have ids below this
};

// One label's ending, in words a table can hold: "printed", "undone:03",
// "kept:04" (recorded, not printed, its undo impossible), "refused" (nothing recorded).
std::string outcomeOf(const LabelReport& label);

// What holds after every run, fault or none: each label whose records
// committed was printed (its box at a printer), undone (its entry gone, the
// undo recorded with the label's reason code) or, when the database was lost,
// kept with a reason code; nothing else of the run is in the database; a
// failed label was told to the operator.
struct RunCheck {
    const RunReport& report;
    const std::set<std::string>& printedBoxes;
    const std::map<std::string, int>& entries;
    const std::map<std::string, std::string>& undone;
    bool databaseLost;
    size_t messagesShown;
};
void expectConsistent(const RunCheck& check);

}  // namespace kirva::engine::test
