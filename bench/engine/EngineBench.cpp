// The engine's own time per label: runs of 100 labels with numbering, lot
// entries and printing through the demo plant's template layout to a fake TCP
// printer on 127.0.0.1, confirmation pause 0. Reported per label and as a
// fraction of the 800 ms confirmation pause every printed label holds anyway
// (target: at most 1%, 8 ms), with the statements and the durable commits each label runs
// (SQLite's own trace and commit hooks; on both backends the data layer's statement probe).
// PostgreSQL runs need KIRVA_TEST_PG_URL (scripts/bench.sh starts a cluster).

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <future>
#include <map>
#include <mutex>

#include "db/Connection.h"
#include "db/Query.h"
#include "db/StatementProbe.h"
#include "engine/EngineRuns.h"
#include "engine/HeadlessScreen.h"
#include "engine/TGeraEtiquetaTesteira.h"
#include "schema/Schema.h"
#include "support/DatabaseFixture.h"
#include "support/DemoPlantRequest.h"
#include "support/FakeTcpPrinter.h"
#include "support/ScratchDatabase.h"

namespace {

using namespace kirva;

constexpr int kLabels = 100;
constexpr double kConfirmationPauseMs = 800;

class SilentPresenter : public engine::MessagePresenter {
public:
    void showStandardMessage(const std::string&, int, bool) override { ++shown; }
    std::atomic<int> shown{0};
};

// A database with the schema and the demo plant, dropped at the end (PostgreSQL).
std::unique_ptr<test::ScratchDatabase> openDatabase(db::Backend backend) {
    auto database =
        std::make_unique<test::ScratchDatabase>(backend, test::ScratchDatabase::Content::DemoPlant);
    return database;
}

// Statements run: SQLite traces each one (trigger bodies excluded).
int traceStatement(unsigned, void* counter, void*, void* sql) {
    const char* text = static_cast<const char*>(sql);
    if (text == nullptr || std::strncmp(text, "--", 2) != 0) ++*static_cast<std::atomic<long>*>(counter);
    return 0;
}

// Durable commits: SQLite calls this for every transaction that wrote, implicit or explicit.
int countCommit(void* counter) {
    ++*static_cast<std::atomic<long>*>(counter);
    return 0;
}

// What the data layer runs, seen through its statement probe on either backend:
// statements (transaction control apart) and commits, that is explicit COMMITs
// plus the writing statements that ran outside a transaction (on SQLite a
// sequence's next value is a write: the sequences are rows of a table).
struct LayerCounts {
    std::atomic<long> statements{0};
    std::atomic<long> commits{0};
    std::mutex mutex;
    std::map<const db::Connection*, bool> inside;

    void see(db::Connection& connection, const std::string& sql) {
        std::lock_guard<std::mutex> hold(mutex);
        bool& open = inside[&connection];
        if (sql == "BEGIN" || sql == "BEGIN IMMEDIATE") {
            open = true;
            return;
        }
        if (sql == "COMMIT" || sql == "ROLLBACK") {
            if (sql == "COMMIT") ++commits;
            open = false;
            return;
        }
        ++statements;
        if (!open && (writes(sql) || (connection.backend() == db::Backend::Sqlite && drawsSequence(sql))))
            ++commits;
    }

    static bool drawsSequence(const std::string& sql) {
        std::string lower;
        for (char c : sql) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return lower.find(".nextval") != std::string::npos;
    }

    static bool writes(const std::string& sql) {
        std::size_t at = sql.find_first_not_of(" \t\r\n");
        if (at == std::string::npos) return false;
        std::string word;
        for (; at < sql.size() && std::isalpha(static_cast<unsigned char>(sql[at])); ++at)
            word += static_cast<char>(std::tolower(static_cast<unsigned char>(sql[at])));
        return word == "insert" || word == "update" || word == "delete" || word == "begin" || word == "merge";
    }
};

engine::TEtiqueta benchRequest(const std::string& port) {
    engine::TEtiqueta e = test::demoPlantRequest(port, 2, kLabels);
    e.dataImpressa = e.dataProducao;
    e.dataValidade = db::TDateTime::fromParts(2026, 6, 14);
    e.nomeTerminal = "BENCH";
    return e;
}

void labelRun(benchmark::State& state, db::Backend backend) {
    if (backend == db::Backend::PostgreSql && !test::postgresConfigured()) {
        state.SkipWithError("KIRVA_TEST_PG_URL not set");
        return;
    }
    auto database = openDatabase(backend);
    db::ConnectionRegistry::instance().setAlias("Data_Base", database->connection());
    std::atomic<long> statements{0};
    std::atomic<long> commits{0};
    auto layer = std::make_shared<LayerCounts>();
    db::setStatementProbe([layer](db::Connection& c, const std::string& sql) { layer->see(c, sql); });
    if (backend == db::Backend::Sqlite) {
        auto* handle = static_cast<sqlite3*>(database->connection()->nativeHandle());
        sqlite3_trace_v2(handle, SQLITE_TRACE_STMT, traceStatement, &statements);
        sqlite3_commit_hook(handle, countCommit, &commits);
    }
    test::FakeTcpPrinter printer;
    auto presenter = std::make_shared<SilentPresenter>();
    engine::EngineServices services;
    services.screen = std::make_shared<engine::HeadlessScreen>();
    services.presenter = presenter;
    services.confirmationPause = std::chrono::milliseconds(0);

    long labels = 0;
    double seconds = 0;
    bool allPrinted = true;
    for (auto _ : state) {
        auto done = std::make_shared<std::promise<engine::RunReport>>();
        services.onFinished = [done](const engine::RunReport& r) { done->set_value(r); };
        const auto begin = std::chrono::steady_clock::now();
        engine::TGeraEtiquetaTesteira::CriarEtq(benchRequest(printer.portString()), false, services);
        const engine::RunReport report = done->get_future().get();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        engine::EngineRuns::waitAll(std::chrono::seconds(10));
        labels += report.iterations;
        allPrinted = allPrinted && !report.aborted && report.printed;
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count());
    }
    const double msPerLabel = labels ? seconds * 1000 / static_cast<double>(labels) : 0;
    state.counters["ms_per_label"] = msPerLabel;
    state.counters["pct_of_800ms"] = msPerLabel / kConfirmationPauseMs * 100;
    db::setStatementProbe({});
    const auto perLabel = [labels](double n) { return labels ? n / static_cast<double>(labels) : 0; };
    state.counters["layer_statements_per_label"] = perLabel(static_cast<double>(layer->statements));
    state.counters["layer_commits_per_label"] = perLabel(static_cast<double>(layer->commits));
    if (backend == db::Backend::Sqlite) {
        state.counters["statements_per_label"] =
            labels ? static_cast<double>(statements) / static_cast<double>(labels) : 0;
        state.counters["commits_per_label"] =
            labels ? static_cast<double>(commits) / static_cast<double>(labels) : 0;
    }
    state.counters["labels_printed"] = static_cast<double>(printer.jobs().size());
    if (!allPrinted || presenter->shown > 0) state.SkipWithError("a run did not print every label");
    if (backend == db::Backend::Sqlite) {
        auto* handle = static_cast<sqlite3*>(database->connection()->nativeHandle());
        sqlite3_trace_v2(handle, 0, nullptr, nullptr);
        sqlite3_commit_hook(handle, nullptr, nullptr);
    }
    db::ConnectionRegistry::instance().removeAlias("Data_Base");
}

void BM_EngineRun100Labels_Sqlite(benchmark::State& state) { labelRun(state, db::Backend::Sqlite); }
void BM_EngineRun100Labels_PostgreSql(benchmark::State& state) { labelRun(state, db::Backend::PostgreSql); }

BENCHMARK(BM_EngineRun100Labels_Sqlite)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_EngineRun100Labels_PostgreSql)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
