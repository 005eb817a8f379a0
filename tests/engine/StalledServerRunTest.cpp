// A run whose server stops answering (a local proxy that freezes in front of
// the test server) ends within the statement bound, says why, and keeps only
// the labels whose records committed before the link froze; one whose database
// another session holds fails its labels within the bound, naming the cause.

#include <gmock/gmock.h>

#include <atomic>
#include <chrono>

#include "EngineTestSupport.h"
#include "db/StatementProbe.h"
#include "support/FreezingProxy.h"
#include "text/Text.h"

namespace kirva::engine::test {
namespace {

using namespace std::chrono_literals;

class StalledServerRunTest : public EngineDatabaseTest {
protected:
    // Three recorded and printed labels on a connection through `link`, which
    // freezes before the engine's first statement that holds `freezeAt` (any
    // statement when empty) for the `occurrence`-th time.
    RunReport runFreezing(kirva::test::FreezingProxy& link, const std::string& freezeAt, int occurrence,
                          std::chrono::steady_clock::duration& took) {
        db::ConnectOptions bounds;
        bounds.statementTimeout = 500ms;
        auto proxied = db::Connection::open(link.through(url), bounds);
        db::ConnectionRegistry::instance().setAlias("Data_Base", proxied);
        std::atomic<int> seen{0};
        db::setStatementProbe([&, engine = proxied.get()](db::Connection& c, const std::string& sql) {
            if (&c != engine || text::toUpper(sql).find(freezeAt) == std::string::npos) return;
            if (++seen == occurrence) link.freeze();
        });
        TEtiqueta e = request();
        e.qtdEtiquetas = 3;
        e.numeroCaixa = "ISENTO";  // one transaction per label: its records
        e.geraLoteEntrada = true;
        e.imprimeTesteira = true;
        const auto start = std::chrono::steady_clock::now();
        const RunReport report = run(e);
        took = std::chrono::steady_clock::now() - start;
        db::setStatementProbe({});
        db::ConnectionRegistry::instance().setAlias("Data_Base", connection);
        return report;
    }
    std::string said(const RunReport& report) const {
        std::string text = report.error;
        for (const auto& shown : presenter->shown()) text += " | " + shown.text;
        for (const auto& label : report.labels) text += " | " + label.reason;
        return text;
    }
};

// Where the link freezes, and how many labels were printed and recorded before.
TEST_P(StalledServerRunTest, AFrozenLinkEndsTheRunWithinItsBoundKeepingOnlyWhatCommitted) {
    if (backend() == db::Backend::Sqlite) GTEST_SKIP() << "SQLite has no link to freeze";
    std::string host;
    std::uint16_t port = 0;
    ASSERT_TRUE(kirva::test::hostAndPort(url, host, port));
    struct Case {
        const char* freezeAt;
        int occurrence;
        std::size_t keptLabels;
    };
    const Case cases[] = {
        {"", 1, 0},                                    // before the run's first statement
        {"INSERT INTO KIRVA_PCP.LOTE_ENTRADA", 2, 1},  // the second label's lot entry
        {"COMMIT", 2, 1},                              // the second label's commit
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.freezeAt) + " #" + std::to_string(c.occurrence));
        const double before = count("kirva_pcp.lote_entrada");
        printJob = std::make_shared<ScriptedPrintJob>();
        presenter = std::make_shared<RecordingPresenter>();
        std::chrono::steady_clock::duration took{};
        RunReport report;
        {
            kirva::test::FreezingProxy link(host, port);
            report = runFreezing(link, c.freezeAt, c.occurrence, took);
        }                      // the proxy goes: the server sees the frozen session end and rolls it back
        EXPECT_LT(took, 10s);  // the frozen statement is cut after 0.5 s + 2 s, the rest fail at once
        EXPECT_FALSE(report.valid);
        EXPECT_EQ(report.lotEntryIds.size(), c.keptLabels);
        EXPECT_EQ(static_cast<std::size_t>(report.printedLabels), c.keptLabels);
        EXPECT_THAT(said(report), ::testing::HasSubstr("não respondeu"));
        EXPECT_EQ(count("kirva_pcp.lote_entrada") - before, static_cast<double>(c.keptLabels));
    }
}

// Another session holds what the labels need (SQLite: the file; PostgreSQL: the
// lot entry table): each label waits its bound, then fails naming the cause,
// never a wrong one such as a missing sequence, and nothing is recorded.
TEST_P(StalledServerRunTest, ADatabaseAnotherSessionHoldsFailsTheLabelsWithinTheBoundNamingTheCause) {
    setSequence("kirva_pcp.sq_numero_caixa", 7);
    auto holder = db::Connection::open(url);
    const bool sqlite = backend() == db::Backend::Sqlite;
    holder->executeScript(sqlite ? "BEGIN IMMEDIATE;"
                                 : "BEGIN; LOCK TABLE kirva_pcp.lote_entrada IN ACCESS EXCLUSIVE MODE;");
    db::ConnectOptions bounds;
    bounds.busyTimeout = 300ms;
    bounds.statementTimeout = 500ms;
    db::ConnectionRegistry::instance().setAlias("Data_Base", db::Connection::open(url, bounds));
    // Numbered labels meet it at the box number (SQLite) or the lot entry; "ISENTO"
    // ones at the label's transaction.
    for (const char* box : {"", "ISENTO"}) {
        SCOPED_TRACE(box);
        presenter = std::make_shared<RecordingPresenter>();
        TEtiqueta e = request();
        e.qtdEtiquetas = 2;
        e.numeroCaixa = box;
        e.geraLoteEntrada = true;
        const auto start = std::chrono::steady_clock::now();
        const RunReport report = run(e);
        EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);
        EXPECT_FALSE(report.valid);
        EXPECT_TRUE(report.lotEntryIds.empty());
        EXPECT_THAT(said(report), ::testing::HasSubstr(sqlite ? "database is busy" : "statement timeout"));
        EXPECT_THAT(said(report), ::testing::Not(::testing::HasSubstr("não existe")));
    }
    db::ConnectionRegistry::instance().setAlias("Data_Base", connection);
    holder->executeScript("ROLLBACK;");
    EXPECT_EQ(count("kirva_pcp.lote_entrada"), 0);
}

KIRVA_INSTANTIATE_BACKENDS(StalledServerRunTest);

}  // namespace
}  // namespace kirva::engine::test
