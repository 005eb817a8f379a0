// One statement through the layer (rewrite, bind, execute, fetch one row)
// against the same statement through SOCI alone, side by side on each backend:
// SOCI's one-off statement (prepared afresh each run, as the layer did before
// it kept statements), with a dynamic row, and prepared once.

#include <benchmark/benchmark.h>
#include <soci/soci.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "db/Connection.h"
#include "db/Query.h"
#include "support/DatabaseFixture.h"
#include "support/ScratchDatabase.h"

namespace {

const char* kSelect = "select nome, peso from t_bench where id = :id";

// A database of this run's own per backend, made the way the tests make one;
// empty for PostgreSQL when KIRVA_TEST_PG_URL names no server.
std::string urlOf(kirva::db::Backend backend) {
    using kirva::test::ScratchDatabase;
    if (backend == kirva::db::Backend::PostgreSql && !kirva::test::postgresConfigured()) return "";
    static std::unique_ptr<ScratchDatabase> databases[2];
    auto& database = databases[backend == kirva::db::Backend::Sqlite ? 0 : 1];
    if (!database) database = std::make_unique<ScratchDatabase>(backend, ScratchDatabase::Content::Schema);
    return database->url();
}

std::shared_ptr<kirva::db::Connection> prepared(const std::string& url) {
    auto c = kirva::db::Connection::open(url);
    kirva::db::Query q(c);
    q.setSql("drop table if exists t_bench");
    q.execute();
    q.setSql("create table t_bench (id numeric(10) primary key, nome varchar(60), peso numeric(12,3))");
    q.execute();
    for (int i = 1; i <= 1000; ++i) {
        q.setSql("insert into t_bench values (:id, :nome, :peso)");
        q.bindFloat("id", i).bindString("nome", "Produto " + std::to_string(i)).bindFloat("peso", i * 0.5);
        q.execute();
    }
    return c;
}

void throughLayer(benchmark::State& state, const std::string& url) {
    if (url.empty()) {
        state.SkipWithError("KIRVA_TEST_PG_URL not set");
        return;
    }
    auto c = prepared(url);
    double id = 0;
    for (auto _ : state) {
        kirva::db::Query q(c);
        q.setSql(kSelect);
        q.bindFloat("id", 1 + static_cast<int>(id++) % 1000);
        q.open();
        benchmark::DoNotOptimize(q.field("PESO").asDouble());
    }
}

void throughSoci(benchmark::State& state, const std::string& url) {
    if (url.empty()) {
        state.SkipWithError("KIRVA_TEST_PG_URL not set");
        return;
    }
    auto c = prepared(url);  // the same session, used through SOCI directly
    soci::session& sql = c->session();
    double id = 0;
    for (auto _ : state) {
        std::string nome;
        double peso = 0;
        double key = 1 + static_cast<int>(id++) % 1000;
        sql << kSelect, soci::use(key, "id"), soci::into(nome), soci::into(peso);
        benchmark::DoNotOptimize(peso);
    }
}

// SOCI alone with a dynamic row, as a layer that does not know the result's shape must fetch it.
void throughSociRow(benchmark::State& state, const std::string& url) {
    if (url.empty()) {
        state.SkipWithError("KIRVA_TEST_PG_URL not set");
        return;
    }
    auto c = prepared(url);
    soci::session& sql = c->session();
    double id = 0;
    for (auto _ : state) {
        soci::row row;
        double key = 1 + static_cast<int>(id++) % 1000;
        sql << kSelect, soci::use(key, "id"), soci::into(row);
        benchmark::DoNotOptimize(row.get<double>(1));
    }
}

// SOCI alone at its best: one statement prepared once, executed with each new key.
void throughSociPrepared(benchmark::State& state, const std::string& url) {
    if (url.empty()) {
        state.SkipWithError("KIRVA_TEST_PG_URL not set");
        return;
    }
    auto c = prepared(url);
    soci::session& sql = c->session();
    std::string nome;
    double peso = 0;
    double key = 0;
    soci::statement st = (sql.prepare << kSelect, soci::use(key, "id"), soci::into(nome), soci::into(peso));
    double id = 0;
    for (auto _ : state) {
        key = 1 + static_cast<int>(id++) % 1000;
        st.execute(true);
        benchmark::DoNotOptimize(peso);
    }
}

void BM_Sqlite_SociPrepared(benchmark::State& s) {
    throughSociPrepared(s, urlOf(kirva::db::Backend::Sqlite));
}
void BM_PostgreSql_SociPrepared(benchmark::State& s) {
    throughSociPrepared(s, urlOf(kirva::db::Backend::PostgreSql));
}
void BM_Sqlite_SociRow(benchmark::State& s) { throughSociRow(s, urlOf(kirva::db::Backend::Sqlite)); }
void BM_PostgreSql_SociRow(benchmark::State& s) { throughSociRow(s, urlOf(kirva::db::Backend::PostgreSql)); }
void BM_Sqlite_Soci(benchmark::State& s) { throughSoci(s, urlOf(kirva::db::Backend::Sqlite)); }
void BM_Sqlite_Layer(benchmark::State& s) { throughLayer(s, urlOf(kirva::db::Backend::Sqlite)); }
void BM_PostgreSql_Soci(benchmark::State& s) { throughSoci(s, urlOf(kirva::db::Backend::PostgreSql)); }
void BM_PostgreSql_Layer(benchmark::State& s) { throughLayer(s, urlOf(kirva::db::Backend::PostgreSql)); }

BENCHMARK(BM_Sqlite_Soci)->MinTime(1.0);
BENCHMARK(BM_Sqlite_SociRow)->MinTime(1.0);
BENCHMARK(BM_Sqlite_SociPrepared)->MinTime(1.0);
BENCHMARK(BM_Sqlite_Layer)->MinTime(1.0);
BENCHMARK(BM_PostgreSql_Soci)->MinTime(1.0);
BENCHMARK(BM_PostgreSql_SociRow)->MinTime(1.0);
BENCHMARK(BM_PostgreSql_SociPrepared)->MinTime(1.0);
BENCHMARK(BM_PostgreSql_Layer)->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
