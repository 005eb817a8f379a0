// The product pre-label screen's own work, on the demo plant with a year of
// pre-label history (about 200 000 pre-labels on the pieces line):
//   - the product list refresh (atualizarProdutos; on the pieces line with its
//     pieces rows), as a ratio to a plain count(*) of the same programme items;
//   - the printing of 100 pre-labels in count mode, screen side only (each
//     recorded, committed and handed to the engine, which runs and prints to
//     a fake TCP printer meanwhile), as a ratio to 100 plain pre-label inserts.
// PostgreSQL runs need KIRVA_TEST_PG_URL (scripts/bench.sh starts a cluster).

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "db/Connection.h"
#include "db/Query.h"
#include "engine/EngineRuns.h"
#include "engine/HeadlessScreen.h"
#include "prelabel/core/ProductPreLabels.h"
#include "routines/Kirva.h"
#include "schema/Schema.h"
#include "support/DatabaseFixture.h"
#include "support/FakeTcpPrinter.h"
#include "support/ScratchDatabase.h"

namespace {

using namespace kirva;

constexpr int kLabels = 100;
constexpr double kPiecesLine = 1;  // the demo plant's pieces-mode line

class SilentPresenter : public engine::MessagePresenter {
public:
    void showStandardMessage(const std::string&, int, bool) override {}
};

class BenchOverview : public prelabel::PreLabelContext {
public:
    prelabel::PreLabelLine linha;
    std::string porta;
    prelabel::PreLabelLine currentLine() const override { return linha; }
    db::Value lineField(const std::string&) const override { return db::Value::null(); }
    std::string printerPort() const override { return porta; }
    void refreshOverview() override {}
};

// A year of history on the pieces line: 550 pre-labels a day over its five
// programmed products of family 10, most of them consumed long ago.
void addHistory(db::Connection& c) {
    if (c.backend() == db::Backend::Sqlite) {
        c.executeScript(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200000) "
            "INSERT INTO kirva_pcp__pre_etiqueta (id_pre_etiqueta, usuario_criacao, data_criacao, "
            "sequencial_produto, id_familia_rendimento, id_linha_producao, pecas, quantidade_pecas) "
            "SELECT 1000000 + i, 'BENCH', datetime('now', '-' || (1 + i % 365) || ' days'), 5 + i % 5, 1, 1, "
            "10, "
            "10 FROM n");
    } else {
        c.executeScript(
            "INSERT INTO kirva_pcp.pre_etiqueta (id_pre_etiqueta, usuario_criacao, data_criacao, "
            "sequencial_produto, id_familia_rendimento, id_linha_producao, pecas, quantidade_pecas) "
            "SELECT 1000000 + i, 'BENCH', localtimestamp(0) - ((1 + i % 365) || ' days')::interval, 5 + i % "
            "5, "
            "1, 1, 10, 10 FROM generate_series(1, 200000) i; ANALYZE");
    }
}

std::unique_ptr<test::ScratchDatabase> openDatabase(db::Backend backend) {
    auto database =
        std::make_unique<test::ScratchDatabase>(backend, test::ScratchDatabase::Content::DemoPlant);
    addHistory(*database->connection());
    db::ConnectionRegistry::instance().setAlias("Data_Base", database->connection());
    db::Query company(database->connection());
    company.setSql("BEGIN KIRVA.PKG_KIRVA.SET_EMPRESA(1); END;");
    company.execute();
    return database;
}

bool skipWithoutServer(benchmark::State& state, db::Backend backend) {
    if (backend == db::Backend::PostgreSql && !test::postgresConfigured()) {
        state.SkipWithError("KIRVA_TEST_PG_URL not set");
        return true;
    }
    return false;
}

template <typename F>
double secondsOf(F&& f) {
    const auto begin = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
}

// This thread's processor time: on SQLite (in-process) the figure that a busy machine does not blur.
double threadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// pieces: the pieces line with its pieces rows reloaded (four statements in
// all); otherwise the product list statement alone (count mode).
void productList(benchmark::State& state, db::Backend backend, bool pieces) {
    if (skipWithoutServer(state, backend)) return;
    auto database = openDatabase(backend);
    BenchOverview overview;
    overview.linha.idLinhaProducao = kPiecesLine;
    overview.linha.preEtiquetaQtdProdutos = pieces;
    prelabel::ProductPreLabels screen(overview);
    screen.setLinhaProducao(kPiecesLine);
    screen.programmingDate = routines::DataHoraServidor();
    db::Query floor(database->connection());
    floor.setSql(
        "select count(*) from kirva_pcp.tabela_pcp t, kirva_pcp.item_tabela_pcp i "
        "where t.id_linha_producao = :l and t.data_programacao = trunc(:d) and i.id_tabela_pcp = "
        "t.id_tabela_pcp");
    floor.bindFloat("l", kPiecesLine).bindDateTime("d", screen.programmingDate);
    double listSeconds = 0, floorSeconds = 0, listCpu = 0, floorCpu = 0;
    for (auto _ : state) {
        double cpu = threadCpuSeconds();
        const double list = secondsOf([&] { screen.atualizarProdutos(10); });
        listCpu += threadCpuSeconds() - cpu;
        cpu = threadCpuSeconds();
        floorSeconds += secondsOf([&] { floor.open(); });
        floorCpu += threadCpuSeconds() - cpu;
        listSeconds += list;
        state.SetIterationTime(list);
    }
    state.counters["cpu_ratio_to_count"] = listCpu / floorCpu;
    state.counters["rows"] = static_cast<double>(screen.MainTable.recordCount());
    state.counters["floor_ms"] = floorSeconds * 1000 / static_cast<double>(state.iterations());
    state.counters["ratio_to_count"] = listSeconds / floorSeconds;
}

// withEngine false: the requests are dropped instead of handed over, so the
// screen's own statements run without engine runs sharing the session.
void printing(benchmark::State& state, db::Backend backend, bool withEngine) {
    if (skipWithoutServer(state, backend)) return;
    auto database = openDatabase(backend);
    test::FakeTcpPrinter printer;
    BenchOverview overview;
    overview.linha.idLinhaProducao = kPiecesLine;
    overview.linha.idLayoutPreEtqProduto = 1.0;  // the demo plant's product template
    overview.porta = printer.portString();
    prelabel::ProductPreLabels screen(overview);
    screen.setLinhaProducao(kPiecesLine);
    screen.programmingDate = routines::DataHoraServidor();
    screen.engineServices.screen = std::make_shared<engine::HeadlessScreen>();
    screen.engineServices.presenter = std::make_shared<SilentPresenter>();
    screen.engineServices.confirmationPause = std::chrono::milliseconds(0);
    if (!withEngine) screen.handOver = [](const engine::TEtiqueta&) {};
    db::Query insert(database->connection());
    insert.setSql(
        "insert into kirva_pcp.pre_etiqueta (id_pre_etiqueta, usuario_criacao, data_criacao, "
        "sequencial_produto, "
        "id_familia_rendimento, id_linha_producao) values (:id, 'BENCH', sysdate, 5, 1, 1)");
    double printSeconds = 0, floorSeconds = 0, floorId = 5000000;
    for (auto _ : state) {
        state.PauseTiming();
        screen.atualizarProdutos(10);
        screen.MainTable.setValue("SEL", 1.0);
        screen.MainTable.setValue("GERAR", static_cast<double>(kLabels));
        screen.MainTable.post();
        state.ResumeTiming();
        const double sent = secondsOf([&] { screen.sendChecked(); });
        engine::EngineRuns::waitAll(std::chrono::seconds(120));
        floorSeconds += secondsOf([&] {
            for (int i = 0; i < kLabels; ++i) insert.bindFloat("id", ++floorId).execute();
        });
        printSeconds += sent;
        state.SetIterationTime(sent);
    }
    state.counters["ms_per_label"] = printSeconds * 1000 / static_cast<double>(state.iterations() * kLabels);
    state.counters["floor_ms_per_label"] =
        floorSeconds * 1000 / static_cast<double>(state.iterations() * kLabels);
    state.counters["ratio_to_inserts"] = printSeconds / floorSeconds;
    state.counters["labels_printed"] = static_cast<double>(printer.connections());
}

void BM_ProductList_Sqlite(benchmark::State& s) { productList(s, db::Backend::Sqlite, false); }
void BM_ProductList_PostgreSql(benchmark::State& s) { productList(s, db::Backend::PostgreSql, false); }
void BM_ProductListPieces_Sqlite(benchmark::State& s) { productList(s, db::Backend::Sqlite, true); }
void BM_ProductListPieces_PostgreSql(benchmark::State& s) { productList(s, db::Backend::PostgreSql, true); }
void BM_Print100PreLabels_Sqlite(benchmark::State& s) { printing(s, db::Backend::Sqlite, true); }
void BM_Print100PreLabels_PostgreSql(benchmark::State& s) { printing(s, db::Backend::PostgreSql, true); }
void BM_Record100PreLabels_Sqlite(benchmark::State& s) { printing(s, db::Backend::Sqlite, false); }
void BM_Record100PreLabels_PostgreSql(benchmark::State& s) { printing(s, db::Backend::PostgreSql, false); }

BENCHMARK(BM_ProductList_Sqlite)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_ProductList_PostgreSql)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_ProductListPieces_Sqlite)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_ProductListPieces_PostgreSql)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_Print100PreLabels_Sqlite)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Print100PreLabels_PostgreSql)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Record100PreLabels_Sqlite)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Record100PreLabels_PostgreSql)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
