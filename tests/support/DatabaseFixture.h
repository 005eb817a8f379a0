#pragma once
// The database fixture every database test uses: parameterised over SQLite and
// PostgreSQL, each test on a fresh database with the whole schema installed
// (no demo data). PostgreSQL cases fail when KIRVA_TEST_PG_URL is not set
// (a libpq URI of a server where the fixture may create databases); ./test
// always sets it. Backend quirks the tests must know are declared in
// BackendTraits, in one place.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "db/Connection.h"
#include "db/Query.h"

namespace kirva::test {

struct BackendTraits {
    db::Backend backend;
    // SQLite binds an unset parameter as NULL silently; the layer checks it on both.
    bool realSchemas;  // PostgreSQL has schemas; SQLite maps schema.object to schema__object
};

class DatabaseTest : public ::testing::TestWithParam<db::Backend> {
protected:
    void SetUp() override;
    void TearDown() override;

    db::Backend backend() const { return GetParam(); }
    BackendTraits traits() const;
    // The connection of this test, also registered under the alias "Data_Base".
    std::shared_ptr<db::Connection> connection;
    // A URL that opens another session on this test's database.
    std::string url;

    // Helpers for terse tests: run one Oracle-style statement.
    db::Query query(const std::string& sql);
    long long exec(const std::string& sql);
    db::Value scalar(const std::string& sql);  // first column of first row

private:
    std::string dropName_;  // PostgreSQL database to drop at tear-down
    std::string sqlitePath_;
};

std::string backendName(const ::testing::TestParamInfo<db::Backend>& info);

// Whether KIRVA_TEST_PG_URL names a server to make PostgreSQL databases in.
bool postgresConfigured();

// A fresh database URL with the schema installed (for tests that open their own sessions).
std::string freshDatabaseUrl(db::Backend backend, std::string* dropName = nullptr);
void dropDatabase(const std::string& dropName);

}  // namespace kirva::test

namespace kirva::db {
// Parameterised tests show the backend by name, not as raw bytes.
inline void PrintTo(Backend backend, std::ostream* out) {
    *out << (backend == Backend::Sqlite ? "SQLite" : "PostgreSQL");
}
}  // namespace kirva::db

#define KIRVA_INSTANTIATE_BACKENDS(Suite)                                                                   \
    INSTANTIATE_TEST_SUITE_P(                                                                               \
        Backends, Suite, ::testing::Values(::kirva::db::Backend::Sqlite, ::kirva::db::Backend::PostgreSql), \
        ::kirva::test::backendName)
