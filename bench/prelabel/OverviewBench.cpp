// The pre-label overview's refresh on a plant's history: a year of
// pre-labels (1,000,000 over five lines, 200,000 per line, 95% of the earlier
// days' consumed, half of today's) on the demo plant. Each iteration refreshes
// the main list of one line as the screen does (the statement into a dataset)
// and then counts that line's pre-labels with a plain count(*); the figure is
// the refresh's time as a multiple of the count's, in the same run.
// PostgreSQL runs need KIRVA_TEST_PG_URL (scripts/bench.sh starts a cluster).

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "db/Connection.h"
#include "db/Dataset.h"
#include "db/Query.h"
#include "prelabel/core/OverviewStatements.h"
#include "schema/Schema.h"
#include "support/DatabaseFixture.h"
#include "support/ScratchDatabase.h"

namespace {

using namespace kirva;
using Clock = std::chrono::steady_clock;

constexpr int kPreLabels = 1000000;

// The demo's products with their families, numbered 0..n-1, as a scratch table.
const char* const kProductsSqlite =
    "CREATE TEMP TABLE bench_produto AS SELECT row_number() OVER (ORDER BY sequencial_produto) - 1 k,"
    " sequencial_produto seq, id_familia_rendimento fam FROM (SELECT DISTINCT sequencial_produto,"
    " id_familia_rendimento FROM kirva_pcp__pre_etiqueta)";
const char* const kProductsPostgres =
    "CREATE TEMP TABLE bench_produto AS SELECT (row_number() OVER (ORDER BY sequencial_produto) - 1)::int k,"
    " sequencial_produto seq, id_familia_rendimento fam FROM (SELECT DISTINCT sequencial_produto,"
    " id_familia_rendimento FROM kirva_pcp.pre_etiqueta) d";

// Pre-label i: line 1 + i % 5, (i / 5) % 365 days ago, product (i / 1825) % 4;
// consumed when older than today and (i / 5) % 20 <> 0 (95%), or of today and (i / 5) even.
const char* const kFillSqlite =
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000000)"
    " INSERT INTO kirva_pcp__pre_etiqueta (id_pre_etiqueta, usuario_criacao, data_criacao,"
    " sequencial_produto, id_familia_rendimento, id_linha_producao)"
    " SELECT 1000000 + i, 'KIRVA', datetime(date(kirva_sysdate()), '-' || ((i / 5) % 365) || ' days',"
    " '+' || (i % 3600) || ' seconds'), b.seq, b.fam, 1 + i % 5"
    " FROM n JOIN bench_produto b ON b.k = (i / 1825) % (SELECT count(*) FROM bench_produto);"
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000000)"
    " INSERT INTO kirva_pcp__producao_automatica (id_producao_automatica, id_linha_producao,"
    " id_pre_etiqueta, id_lote_entrada)"
    " SELECT 1000000 + i, 1 + i % 5, 1000000 + i, 1000000 + i FROM n"
    " WHERE ((i / 5) % 365 > 0 AND (i / 5) % 20 <> 0) OR ((i / 5) % 365 = 0 AND (i / 5) % 2 = 0);"
    "ANALYZE;";
const char* const kFillPostgres =
    "INSERT INTO kirva_pcp.pre_etiqueta (id_pre_etiqueta, usuario_criacao, data_criacao,"
    " sequencial_produto, id_familia_rendimento, id_linha_producao)"
    " SELECT 1000000 + i, 'KIRVA', current_date - ((i / 5) % 365) + make_interval(secs => i % 3600),"
    " b.seq, b.fam, 1 + i % 5"
    " FROM generate_series(1, 1000000) i"
    " JOIN bench_produto b ON b.k = (i / 1825) % (SELECT count(*) FROM bench_produto);"
    "INSERT INTO kirva_pcp.producao_automatica (id_producao_automatica, id_linha_producao,"
    " id_pre_etiqueta, id_lote_entrada)"
    " SELECT 1000000 + i, 1 + i % 5, 1000000 + i, 1000000 + i FROM generate_series(1, 1000000) i"
    " WHERE ((i / 5) % 365 > 0 AND (i / 5) % 20 <> 0) OR ((i / 5) % 365 = 0 AND (i / 5) % 2 = 0);";

// The demo plant with a year of pre-labels, dropped at the end (PostgreSQL).
std::unique_ptr<test::ScratchDatabase> openDatabase(db::Backend backend) {
    auto database =
        std::make_unique<test::ScratchDatabase>(backend, test::ScratchDatabase::Content::DemoPlant);
    const bool sqlite = backend == db::Backend::Sqlite;
    // Filling a year takes minutes on a busy server: a session of its own whose
    // statements may run that long (the bench's session keeps the usual bound).
    std::shared_ptr<db::Connection> filler = database->connection();
    if (!sqlite) {
        db::ConnectOptions patient;
        patient.statementTimeout = std::chrono::hours(1);
        filler = db::Connection::open(database->url(), patient);
    }
    filler->executeScript(sqlite ? kProductsSqlite : kProductsPostgres);
    filler->executeScript(sqlite ? kFillSqlite : kFillPostgres);
    if (!sqlite) filler->executeScript("VACUUM ANALYZE");  // outside a transaction
    return database;
}

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

void overviewRefresh(benchmark::State& state, db::Backend backend) {
    if (backend == db::Backend::PostgreSql && !test::postgresConfigured()) {
        state.SkipWithError("KIRVA_TEST_PG_URL not set");
        return;
    }
    const auto database = openDatabase(backend);
    const double line = 1;
    db::Dataset mainTable(database->connection());
    mainTable.query().setSql(prelabel::kPreEtiquetasSql);
    db::Query count(database->connection());
    count.setSql("select count(*) from kirva_pcp.pre_etiqueta where id_linha_producao = :id_linha_producao");

    Clock::duration refreshTime{}, countTime{};
    long long linePreLabels = 0, saldo = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        mainTable.close();
        mainTable.query().bindFloat("id_linha_producao", line);
        mainTable.open();
        const auto refreshed = Clock::now();
        count.bindFloat("id_linha_producao", line);
        count.open();
        linePreLabels = count.field(std::size_t{0}).asInteger();
        count.close();
        refreshTime += refreshed - start;
        countTime += Clock::now() - refreshed;
    }
    saldo = 0;
    for (mainTable.first(); !mainTable.eof(); mainTable.next()) saldo += mainTable.value("SALDO").asInteger();
    const double n = static_cast<double>(state.iterations());
    state.counters["refresh_ms"] = seconds(refreshTime) * 1000 / n;
    state.counters["count_ms"] = seconds(countTime) * 1000 / n;
    state.counters["ratio"] = seconds(refreshTime) / seconds(countTime);
    state.counters["line_prelabels"] = static_cast<double>(linePreLabels);
    state.counters["saldo"] = static_cast<double>(saldo);
    state.counters["rows"] = static_cast<double>(mainTable.recordCount());
}

}  // namespace

BENCHMARK_CAPTURE(overviewRefresh, sqlite, db::Backend::Sqlite)
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(overviewRefresh, postgresql, db::Backend::PostgreSql)
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
