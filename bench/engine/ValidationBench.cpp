// Label validation with every switch on, on the demo plant: a pork loin box
// of the traced order (2 pieces left), a return label of a traceable receipt
// item, with every check of the order, the balances and the dates running and
// passing (a passing label runs them all; bench/load/EverySwitchOn.h). Reported per label and as a share
// of the 800 ms confirmation pause each good label holds anyway, with the
// statements each validation sends to the database (on PostgreSQL each is a
// round trip) and, on SQLite, those it runs (counted by SQLite's trace, which
// also sees the statements of database-side routines).
// PostgreSQL runs need KIRVA_TEST_PG_URL (scripts/bench.sh starts a cluster).

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "EverySwitchOn.h"
#include "db/Connection.h"
#include "db/Query.h"
#include "db/StatementProbe.h"
#include "engine/HeadlessScreen.h"
#include "engine/TGeraEtiquetaTesteira.h"
#include "routines/Kirva.h"
#include "schema/Schema.h"
#include "support/DatabaseFixture.h"
#include "support/ScratchDatabase.h"

namespace {

using namespace kirva;

constexpr double kConfirmationPauseMs = 800;

class CountingPresenter : public engine::MessagePresenter {
public:
    void showStandardMessage(const std::string&, int, bool) override { ++shown; }
    std::atomic<int> shown{0};
};

// The engine's validation step, run on the benchmark's thread.
class ValidationProbe : public engine::TGeraEtiquetaTesteira {
public:
    ValidationProbe(const engine::TEtiqueta& etq, engine::EngineServices services)
        : TGeraEtiquetaTesteira(etq, false, std::move(services)) {}
    bool validate() {
        validouEtq = true;
        validarTesteira();
        return validouEtq;
    }
};

// A database with the schema and the demo plant; dropped at the end (PostgreSQL).
std::unique_ptr<test::ScratchDatabase> openDatabase(db::Backend backend) {
    auto database =
        std::make_unique<test::ScratchDatabase>(backend, test::ScratchDatabase::Content::DemoPlant);
    return database;
}

// Statements run: SQLite traces each one as it starts.
int countStatement(unsigned, void* counter, void*, void*) {
    ++*static_cast<long*>(counter);
    return 0;
}

void validation(benchmark::State& state, db::Backend backend) {
    if (backend == db::Backend::PostgreSql && !test::postgresConfigured()) {
        state.SkipWithError("KIRVA_TEST_PG_URL not set");
        return;
    }
    auto database = openDatabase(backend);
    db::ConnectionRegistry::instance().setAlias("Data_Base", database->connection());
    auto presenter = std::make_shared<CountingPresenter>();
    engine::EngineServices services;
    services.screen = std::make_shared<engine::HeadlessScreen>();
    services.presenter = presenter;
    services.confirmationPause = std::chrono::milliseconds(0);
    bench::prepareEverySwitchOn(database->connection());
    ValidationProbe probe(bench::everySwitchOnRequest(database->connection()), services);

    long statements = 0, labels = 0;
    auto* handle = static_cast<sqlite3*>(database->connection()->nativeHandle());
    if (backend == db::Backend::Sqlite)
        sqlite3_trace_v2(handle, SQLITE_TRACE_STMT, countStatement, &statements);
    bool allValid = true;
    std::atomic<long> sent{0};
    db::setStatementProbe([&sent](db::Connection&, const std::string&) { ++sent; });
    const auto begin = std::chrono::steady_clock::now();
    for (auto _ : state) {
        allValid = probe.validate() && allValid;
        ++labels;
    }
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
    db::setStatementProbe({});
    if (backend == db::Backend::Sqlite) sqlite3_trace_v2(handle, 0, nullptr, nullptr);

    const double msPerLabel = labels ? ms / static_cast<double>(labels) : 0;
    state.counters["ms_per_label"] = msPerLabel;
    state.counters["pct_of_800ms"] = msPerLabel / kConfirmationPauseMs * 100;
    if (labels)
        state.counters["layer_statements_per_label"] =
            static_cast<double>(sent) / static_cast<double>(labels);
    if (backend == db::Backend::Sqlite && labels)
        state.counters["statements_per_label"] =
            static_cast<double>(statements) / static_cast<double>(labels);
    if (!allValid || presenter->shown > 0) state.SkipWithError("the label did not pass every check");
    db::ConnectionRegistry::instance().removeAlias("Data_Base");
}

// The floor each statement stands on: one server clock read, the cheapest statement validation runs.
void oneStatement(benchmark::State& state, db::Backend backend) {
    if (backend == db::Backend::PostgreSql && !test::postgresConfigured()) {
        state.SkipWithError("KIRVA_TEST_PG_URL not set");
        return;
    }
    auto database = openDatabase(backend);
    db::ConnectionRegistry::instance().setAlias("Data_Base", database->connection());
    for (auto _ : state) benchmark::DoNotOptimize(routines::DataHoraServidor());
    db::ConnectionRegistry::instance().removeAlias("Data_Base");
}

void BM_ValidationEverySwitchOn_Sqlite(benchmark::State& state) { validation(state, db::Backend::Sqlite); }
void BM_ValidationEverySwitchOn_PostgreSql(benchmark::State& state) {
    validation(state, db::Backend::PostgreSql);
}

BENCHMARK(BM_ValidationEverySwitchOn_Sqlite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ValidationEverySwitchOn_PostgreSql)->Unit(benchmark::kMillisecond);

void BM_OneStatement_Sqlite(benchmark::State& state) { oneStatement(state, db::Backend::Sqlite); }
void BM_OneStatement_PostgreSql(benchmark::State& state) { oneStatement(state, db::Backend::PostgreSql); }

BENCHMARK(BM_OneStatement_Sqlite)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OneStatement_PostgreSql)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
