/*
 * Stages a plant for failure runs and afterwards judges what the run left behind. The fixture
 * installs the demo data plus two layouts and gives the engine its own session, while the tests
 * keep reading through a second one. A DatabaseLoss hooks the statement probe and, at the chosen
 * statement, ends or locks out the engine's session just before that statement goes out. When the
 * run is over, box numbers cut from the printed jobs, lot entries and undo rows are gathered per
 * box and compared with the report label by label. The order is startOver, then arming a loss,
 * then the run, then the readings, because startOver clears the probe and sets the id from which
 * entries count.
 */
#include "FaultPlant.h"

#include <soci/sqlite3/soci-sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <regex>

#include "db/Query.h"
#include "db/StatementProbe.h"
#include "engine/EngineRuns.h"
#include "engine/HeadlessScreen.h"
#include "schema/Schema.h"
#include "support/DemoPlantRequest.h"
#include "text/Text.h"

namespace kirva::engine::test {

namespace {

// Settings of this binary: files may be written in the temporary folder, LPT1
// is a device that refuses every write (/dev/full), a network printer that
// takes nothing is given up after 1.5 s.
class FaultSettings : public ::testing::Environment {
public:
    void SetUp() override {
        // A configuration given from outside wins; path_ then stays empty, so TearDown deletes
        // nothing.
        if (std::getenv("KIRVA_CONFIG") != nullptr) return;
        const auto temp = std::filesystem::temp_directory_path();
        // The process id keeps test processes running side by side from overwriting each other's
        // settings.
        path_ = (temp / ("kirva-faults-" + std::to_string(::getpid()) + ".ini")).string();
        std::ofstream(path_) << "[Printing]\nFileFolders=" << temp.string() << "\nTcpTimeoutMs=1500\n"
                             << "[Ports]\nLPT1=/dev/full\n";
        ::setenv("KIRVA_CONFIG", path_.c_str(), 1);
    }
    void TearDown() override {
        if (!path_.empty()) std::filesystem::remove(path_);
    }

private:
    std::string path_;
};

// Registered during static initialization, so SetUp runs before the first test. GoogleTest takes
// ownership of the pointer and deletes it.
[[maybe_unused]] ::testing::Environment* const faultSettings =
    ::testing::AddGlobalTestEnvironment(new FaultSettings);

// The bound box number comes back as column NUMERO_CAIXA, the name the layout's placeholder uses.
const char* const kLabelSql = "select :numero_caixa NUMERO_CAIXA from dual";
// The text before the placeholder must stay equal to kBoxMark and the field must end in ^FS,
// because boxesIn finds the number between these two.
const char* const kLabelTail = "^FO20,20^A0N,30,30^FDCX <<NUMERO_CAIXA>>^FS^XZ";

// The graphic is 131072 bytes written as two hex digits each, hence 262144 characters, in rows of
// 64 bytes. The box number follows it, so a job cut inside the graphic carries no box mark.
std::string largeLabel() {
    // A 256 KB graphic field, as a label with a logo or a photo carries.
    return "^XA^FO0,0^GFA,131072,131072,64," + std::string(262144, 'F') + "^FS" + kLabelTail;
}

void addLayout(db::Connection& connection, double id, const std::string& zpl) {
    // Query wants a shared pointer but the caller owns the connection, so the deleter does
    // nothing; the query must not outlive this call.
    db::Query q(std::shared_ptr<db::Connection>(&connection, [](db::Connection*) {}));
    q.setSql(
        "insert into kirva_ven.layout_exp (id_layout_exp, descricao, tipo, id_idioma, sql, ativo, "
        "novo_layout, layout_etiqueta, layout_etiqueta_300dpi, layout_etiqueta_600dpi) "
        "values (:id, 'Teste de falhas', 'ZPL', 1, :sql, 1, 1, :zpl, :zpl, :zpl)");
    q.bindFloat("id", id);
    q.bindString("sql", kLabelSql);
    q.bindString("zpl", zpl);
    q.execute();
}

sqlite_api::sqlite3* sqliteOf(db::Connection& c) {
    return static_cast<sqlite_api::sqlite3*>(c.nativeHandle());
}

}  // namespace

// Takes the first marked number of each job: "^FDCX 00001234^FS" gives "00001234". A job without
// the mark, or cut off before the closing ^FS, adds nothing, so a partly received label does not
// count as printed. Repeated numbers merge into one.
std::set<std::string> boxesIn(const std::vector<std::string>& jobs) {
    std::set<std::string> boxes;
    for (const std::string& job : jobs) {
        const auto at = job.find(kBoxMark);
        if (at == std::string::npos) continue;
        const auto start = at + std::string(kBoxMark).size();
        const auto end = job.find("^FS", start);
        if (end != std::string::npos) boxes.insert(job.substr(start, end - start));
    }
    return boxes;
}

DatabaseLoss::DatabaseLoss(std::shared_ptr<db::Connection> engine, std::shared_ptr<db::Connection> other,
                           const std::string& url)
    : engine_(std::move(engine)), other_(std::move(other)) {
    if (engine_->backend() == db::Backend::PostgreSql) {
        // The process id has to be asked through the engine's own session, while it still lives.
        db::Query q(engine_);
        q.setSql("select pg_backend_pid() PID from dual");
        q.open();
        enginePid_ = q.field("PID").asDouble();
    } else {
        db::ConnectOptions options;
        // With no busy wait, a lock that cannot be had fails at once in strike instead of stalling
        // the run.
        options.busyTimeout = std::chrono::milliseconds(0);
        locker_ = db::Connection::open(url, options);
    }
}

// The probe holds this object's address, so it is removed before the members go.
DatabaseLoss::~DatabaseLoss() {
    db::setStatementProbe({});
    release();
}

void DatabaseLoss::armAt(const std::string& fragment, int occurrence) {
    fragment_ = text::toUpper(fragment);
    occurrence_ = occurrence;
    seen_ = 0;
    db::Connection* engine = engine_.get();
    // Statements of other sessions are passed over, including those strike itself runs, and after
    // one strike the probe stays quiet. With occurrence 2, the first match raises seen_ to 1 and
    // returns; the second reaches 2 and strikes.
    db::setStatementProbe([this, engine](db::Connection& c, const std::string& sql) {
        if (&c != engine || struck_) return;
        if (!fragment_.empty() && text::toUpper(sql).find(fragment_) == std::string::npos) return;
        if (++seen_ < occurrence_) return;
        struckAt_ = sql;
        strike(c);
    });
}

void DatabaseLoss::strike(db::Connection& engine) {
    struck_ = true;
    if (engine.backend() == db::Backend::PostgreSql) {
        db::Query q(other_);
        // Waits up to 5000 ms for the server process to end, so that the engine's pending
        // statement meets a closed session and not one still shutting down.
        q.setSql("select pg_terminate_backend(cast(:pid as integer), 5000) DONE from dual");
        q.bindFloat("pid", enginePid_);
        q.open();
        return;
    }
    // Inside its own write transaction the engine holds the file's reserved lock:
    // a reader's lock then keeps its commit from ever getting the file.
    const bool engineWriting = sqlite_api::sqlite3_get_autocommit(sqliteOf(engine)) == 0;
    // A plain BEGIN takes no lock in SQLite; reading sqlite_master takes the shared one, and the
    // open transaction keeps it until release. BEGIN EXCLUSIVE could not succeed while the engine
    // holds the reserved lock.
    const char* take = engineWriting ? "BEGIN; SELECT count(*) FROM sqlite_master;" : "BEGIN EXCLUSIVE;";
    if (sqlite_api::sqlite3_exec(sqliteOf(*locker_), take, nullptr, nullptr, nullptr) != SQLITE_OK)
        ADD_FAILURE() << "could not lock the database file: "
                      << sqlite_api::sqlite3_errmsg(sqliteOf(*locker_));
    locked_ = true;
}

void DatabaseLoss::release() {
    // On PostgreSQL locked_ stays false and locker_ is null, so this return also guards the call
    // below. A second release does nothing.
    if (!locked_) return;
    locked_ = false;
    sqlite_api::sqlite3_exec(sqliteOf(*locker_), "ROLLBACK;", nullptr, nullptr, nullptr);
}

void FaultPlantTest::SetUp() {
    DatabaseTest::SetUp();
    // A skip or fatal failure in the base only leaves the base's own function, so it is checked
    // before the connection is used.
    if (IsSkipped() || HasFatalFailure()) return;
    schema::installDemoPlant(*connection);
    addLayout(*connection, kSmallLayout, std::string("^XA") + kLabelTail);
    addLayout(*connection, kLargeLayout, largeLabel());
    startOver();
}

void FaultPlantTest::startOver() {
    db::setStatementProbe({});
    // Older lot entries stay in the table and are told apart by id: with a highest id of 41,
    // counting starts at 42; an empty table gives 1.
    firstEntry = scalar("select nvl(max(id_lote_entrada), 0) + 1 from kirva_pcp.lote_entrada").asDouble();
    exec("delete from kirva_pcp.lote_entrada_cancelado");
    newEngineSession();
}

void FaultPlantTest::TearDown() {
    // Runs still going use the engine session, so they get up to 20 s to finish before it is
    // dropped.
    EngineRuns::waitAll(std::chrono::seconds(20));
    db::setStatementProbe({});
    db::ConnectionRegistry::instance().setAlias("Data_Base", connection);
    engineSession.reset();
    DatabaseTest::TearDown();
}

void FaultPlantTest::newEngineSession() {
    db::ConnectOptions options;
    options.busyTimeout = std::chrono::milliseconds(300);  // a locked file fails fast
    options.statementTimeout = std::chrono::milliseconds(5000);
    engineSession = db::Connection::open(url, options);
    db::ConnectionRegistry::instance().setAlias("Data_Base", engineSession);
}

TEtiqueta FaultPlantTest::request(const std::string& port, double layout, int labels) const {
    return kirva::test::demoPlantRequest(port, layout, labels);
}

EngineServices FaultPlantTest::services(std::shared_ptr<MessagePresenter> presenter) const {
    EngineServices s;
    s.screen = std::make_shared<HeadlessScreen>();
    s.presenter = std::move(presenter);
    s.confirmationPause = std::chrono::milliseconds(0);
    return s;
}

double FaultPlantTest::count(const std::string& table, const std::string& where) {
    return scalar("select count(*) from " + table + " where " + where).asDouble();
}

std::map<std::string, int> FaultPlantTest::entriesByBox() {
    auto q = query(
        "select numero_caixa CAIXA, count(*) N from kirva_pcp.lote_entrada where id_lote_entrada >= :first "
        "group by numero_caixa");
    q.bindFloat("first", firstEntry);
    q.open();
    std::map<std::string, int> entries;
    for (; !q.eof(); q.next())
        entries[q.field("CAIXA").asString()] = static_cast<int>(q.field("N").asDouble());
    return entries;
}

std::map<std::string, std::string> FaultPlantTest::undoneReasonByBox() {
    auto q = query("select numero_caixa CAIXA, codigo_motivo MOTIVO from kirva_pcp.lote_entrada_cancelado");
    q.open();
    std::map<std::string, std::string> undone;
    // Appending exposes a double undo: two rows with "03" become "0303", which no longer equals
    // the label's two-digit code in expectConsistent.
    for (; !q.eof(); q.next()) undone[q.field("CAIXA").asString()] += q.field("MOTIVO").asString();
    return undone;
}

// The code is the first two characters when a dash follows, so "03-..." gives "03"; other reasons
// leave it empty. The order of the tests matters: a label that is undone and still has a lot entry
// id reads as undone, not kept.
std::string outcomeOf(const LabelReport& label) {
    const std::string code =
        label.reason.size() >= 3 && label.reason[2] == '-' ? label.reason.substr(0, 2) : "";
    if (label.printed) return "printed";
    if (label.undone) return "undone:" + code;
    if (label.lotEntryId) return "kept:" + code;
    return "refused";
}

void expectConsistent(const RunCheck& c) {
    static const std::regex coded("^0[1-6]-.+", std::regex::extended);
    std::set<std::string> boxes;
    int failed = 0;
    for (const LabelReport& label : c.report.labels) {
        SCOPED_TRACE("box " + label.boxNumber + ": " + outcomeOf(label) + " " + label.reason);
        if (!label.ok) ++failed;
        if (!label.boxNumber.empty()) {
            // The set also serves the closing loop, which looks up each database entry in it.
            // Labels refused before they got a number are left out.
            EXPECT_TRUE(boxes.insert(label.boxNumber).second) << "box number twice";
        }
        const auto entry = c.entries.find(label.boxNumber);
        const int entries = entry == c.entries.end() ? 0 : entry->second;
        const auto undone = c.undone.find(label.boxNumber);
        const bool atPrinter = c.printedBoxes.count(label.boxNumber) > 0;
        if (label.printed) {
            EXPECT_TRUE(label.ok);
            EXPECT_EQ(entries, 1) << "a printed label keeps its records";
            EXPECT_TRUE(atPrinter) << "reported printed, never reached the printer";
            EXPECT_TRUE(undone == c.undone.end());
            continue;
        }
        EXPECT_FALSE(label.ok);
        EXPECT_FALSE(label.reason.empty()) << "a failed label says why";
        if (label.undone) {
            EXPECT_EQ(entries, 0) << "an undone label leaves no entry";
            EXPECT_TRUE(std::regex_match(label.reason, coded));
            // Must be fatal, since the next line dereferences the iterator; it ends the whole
            // check, not just this label.
            ASSERT_TRUE(undone != c.undone.end()) << "the undo is not recorded";
            EXPECT_EQ(undone->second, label.reason.substr(0, 2));
        } else if (label.lotEntryId) {
            EXPECT_TRUE(c.databaseLost) << "a label neither printed nor undone";
            EXPECT_EQ(entries, 1) << "kept whole";
            EXPECT_TRUE(std::regex_match(label.reason, coded));
        } else {
            EXPECT_EQ(entries, 0) << "refused, yet recorded";
        }
        // Tested apart from printed, because a failed label may still have had its primary print
        // go out.
        if (!label.primaryPrinted) {
            EXPECT_FALSE(atPrinter) << "reported not printed, yet at the printer";
        }
    }
    // The reverse direction: an entry in the database that the report does not mention would pass
    // the loop above unnoticed.
    for (const auto& [box, entries] : c.entries) {
        EXPECT_TRUE(boxes.count(box) > 0) << "entry of box " << box << " belongs to no label of the run";
    }
    EXPECT_EQ(c.report.failedLabels, failed);
    if (failed > 0 || c.report.aborted) {
        EXPECT_GT(c.messagesShown, 0u) << "the operator was told nothing";
    }
}

}  // namespace kirva::engine::test
