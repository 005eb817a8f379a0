// One statement through the layer (rewrite, bind, execute, fetch one row)
// against the same statement through SOCI alone on the same session, on each
// backend. The three run in turn within each iteration (their order rotating),
// so a machine whose speed drifts slows all three alike:
//   layer          a Query built, bound and opened, as the library's code does;
//   soci_prepared  SOCI with the statement prepared once, executed with each key;
//   soci_oneoff    SOCI's one-off statement, prepared afresh each run.
// Reported per statement as medians of wall and thread CPU time, and the
// median of the per-iteration ratios layer / SOCI (wall_ratio_*, cpu_ratio_*):
// the figures the one-statement target is read from.

#include <benchmark/benchmark.h>
#include <soci/soci.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "db/Connection.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "support/DatabaseFixture.h"
#include "support/ScratchDatabase.h"

namespace {

using kirva::db::Backend;

const char* kSelect = "select nome, peso from t_bench where id = :id";
constexpr int kRows = 1000;

// A database of this run's own per backend, made the way the tests make one,
// with the table filled once (one transaction); null for PostgreSQL when
// KIRVA_TEST_PG_URL names no server.
std::shared_ptr<kirva::db::Connection> connectionFor(Backend backend) {
    using kirva::test::ScratchDatabase;
    if (backend == Backend::PostgreSql && !kirva::test::postgresConfigured()) return nullptr;
    static std::unique_ptr<ScratchDatabase> databases[2];
    static std::shared_ptr<kirva::db::Connection> connections[2];
    const int k = backend == Backend::Sqlite ? 0 : 1;
    if (connections[k]) return connections[k];
    databases[k] = std::make_unique<ScratchDatabase>(backend, ScratchDatabase::Content::Schema);
    auto c = kirva::db::Connection::open(databases[k]->url());
    kirva::db::Query q(c);
    q.setSql("create table t_bench (id numeric(10) primary key, nome varchar(60), peso numeric(12,3))");
    q.execute();
    kirva::db::Transaction fill(c);
    q.setSql("insert into t_bench values (:id, :nome, :peso)");
    for (int i = 1; i <= kRows; ++i) {
        q.bindFloat("id", i).bindString("nome", "Produto " + std::to_string(i)).bindFloat("peso", i * 0.5);
        q.execute();
    }
    fill.commit();
    connections[k] = c;
    return c;
}

struct Sample {
    double wall = 0;  // microseconds
    double cpu = 0;
};

double threadCpuMicros() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

template <typename Run>
Sample timed(Run&& run) {
    const auto wall = std::chrono::steady_clock::now();
    const double cpu = threadCpuMicros();
    run();
    return {std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - wall).count(),
            threadCpuMicros() - cpu};
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

void layerVsSoci(benchmark::State& state, Backend backend) {
    auto c = connectionFor(backend);
    if (!c) {
        state.SkipWithError("KIRVA_TEST_PG_URL not set");
        return;
    }
    soci::session& sql = c->session();  // the same session, used through SOCI directly
    double key = 0;
    std::string nome;
    double peso = 0;
    soci::statement kept = (sql.prepare << kSelect, soci::use(key, "id"), soci::into(nome), soci::into(peso));

    const auto layer = [&] {
        kirva::db::Query q(c);
        q.setSql(kSelect);
        q.bindFloat("id", key);
        q.open();
        benchmark::DoNotOptimize(q.field("PESO").asDouble());
    };
    const auto prepared = [&] {
        kept.execute(true);
        benchmark::DoNotOptimize(peso);
        // To the end of the rows, as the layer reads them: on SQLite the
        // statement then ends its read (left open, it would hold the file's
        // shared lock for the other two to run under).
        while (kept.fetch()) {
        }
    };
    const auto oneOff = [&] {
        std::string n;
        double p = 0;
        sql << kSelect, soci::use(key, "id"), soci::into(n), soci::into(p);
        benchmark::DoNotOptimize(p);
    };
    for (int i = 0; i < 20; ++i) {  // warm: the layer's plan and kept statement exist from here on
        key = 1 + i;
        layer();
        prepared();
        oneOff();
    }

    std::vector<Sample> samples[3];
    long n = 0;
    for (auto _ : state) {
        key = 1 + static_cast<double>(n % kRows);
        for (int j = 0; j < 3; ++j) {
            const int which = static_cast<int>((n + j) % 3);
            samples[which].push_back(which == 0   ? timed(layer)
                                     : which == 1 ? timed(prepared)
                                                  : timed(oneOff));
        }
        ++n;
    }

    const char* names[3] = {"layer", "soci_prepared", "soci_oneoff"};
    for (int k = 0; k < 3; ++k) {
        std::vector<double> wall, cpu;
        for (const auto& s : samples[k]) {
            wall.push_back(s.wall);
            cpu.push_back(s.cpu);
        }
        state.counters[std::string("wall_us_") + names[k]] = median(wall);
        state.counters[std::string("cpu_us_") + names[k]] = median(cpu);
    }
    for (int k = 1; k < 3; ++k) {
        std::vector<double> wall, cpu;
        for (std::size_t i = 0; i < samples[0].size(); ++i) {
            wall.push_back(samples[0][i].wall / samples[k][i].wall);
            if (samples[k][i].cpu > 0) cpu.push_back(samples[0][i].cpu / samples[k][i].cpu);
        }
        state.counters[std::string("wall_ratio_") + names[k]] = median(wall);
        state.counters[std::string("cpu_ratio_") + names[k]] = median(cpu);
    }
}

void BM_Sqlite_LayerVsSoci(benchmark::State& s) { layerVsSoci(s, Backend::Sqlite); }
void BM_PostgreSql_LayerVsSoci(benchmark::State& s) { layerVsSoci(s, Backend::PostgreSql); }

BENCHMARK(BM_Sqlite_LayerVsSoci)->Iterations(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PostgreSql_LayerVsSoci)->Iterations(3000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
