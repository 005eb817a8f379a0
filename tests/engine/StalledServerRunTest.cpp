// A run whose server stops answering (a local proxy that freezes in front of
// the test server) ends within the statement bound, says why, and records nothing.

#include <gmock/gmock.h>

#include <chrono>

#include "EngineTestSupport.h"
#include "support/FreezingProxy.h"

namespace kirva::engine::test {
namespace {

using namespace std::chrono_literals;

class StalledServerRunTest : public EngineDatabaseTest {};

TEST_P(StalledServerRunTest, AFrozenLinkEndsTheRunWithinItsBoundAndNothingIsRecorded) {
    if (backend() == db::Backend::Sqlite) GTEST_SKIP() << "SQLite has no link to freeze";
    std::string host;
    std::uint16_t port = 0;
    ASSERT_TRUE(kirva::test::hostAndPort(url, host, port));
    kirva::test::FreezingProxy link(host, port);
    db::ConnectOptions bounds;
    bounds.statementTimeout = 500ms;
    auto proxied = db::Connection::open(link.through(url), bounds);
    db::ConnectionRegistry::instance().setAlias("Data_Base", proxied);

    TEtiqueta e = request();
    e.qtdEtiquetas = 3;
    e.geraLoteEntrada = true;
    e.imprimeTesteira = true;
    link.freeze();
    const auto start = std::chrono::steady_clock::now();
    const RunReport report = run(e);
    const auto took = std::chrono::steady_clock::now() - start;
    db::ConnectionRegistry::instance().setAlias("Data_Base", connection);

    EXPECT_FALSE(report.valid);
    EXPECT_EQ(report.printedLabels, 0);
    EXPECT_TRUE(report.lotEntryIds.empty());
    EXPECT_LT(took, 10s);  // the first statement is cut after 0.5 s + 2 s, the rest fail at once
    std::string said = report.error;
    for (const auto& shown : presenter->shown()) said += " | " + shown.text;
    for (const auto& label : report.labels) said += " | " + label.reason;
    EXPECT_THAT(said, ::testing::HasSubstr("não respondeu"));
    EXPECT_TRUE(printJob->calls().empty());
    EXPECT_EQ(count("kirva_pcp.lote_entrada"), 0);
}

KIRVA_INSTANTIATE_BACKENDS(StalledServerRunTest);

}  // namespace
}  // namespace kirva::engine::test
