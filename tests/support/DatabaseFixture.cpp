/*
 * Gives each test its own database by copying a template that already has the schema, instead of
 * installing the schema every time. SetUp gets a URL from freshDatabaseUrl, connects and registers
 * the alias; TearDown lets go of both and drops the database. The template of a backend is
 * prepared on first use and kept for later copies. The process id and an atomic counter keep the
 * names of parallel tests apart.
 */
#include "support/DatabaseFixture.h"

#include <libpq-fe.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <mutex>

#include "db/DbError.h"
#include "schema/Schema.h"

namespace kirva::test {

namespace fs = std::filesystem;

namespace {

std::atomic<int> counter{0};

std::string pgAdminUrl() {
    const char* url = std::getenv("KIRVA_TEST_PG_URL");
    return url ? url : "";
}

// The admin URL with its database name replaced.
std::string pgUrlFor(const std::string& database) {
    std::string url = pgAdminUrl();
    const auto scheme = url.find("://");
    const auto slash = url.find('/', scheme == std::string::npos ? 0 : scheme + 3);
    const auto query = url.find('?');
    const std::string tail = query == std::string::npos ? "" : url.substr(query);
    if (slash == std::string::npos) return url + "/" + database + tail;
    return url.substr(0, slash) + "/" + database + tail;
}

void pgAdmin(const std::string& sql) {
    PGconn* conn = PQconnectdb(pgAdminUrl().c_str());
    if (PQstatus(conn) != CONNECTION_OK) {
        std::string message = PQerrorMessage(conn);
        PQfinish(conn);
        throw db::DbError(db::ErrorCategory::Connection, message, "test fixture");
    }
    PGresult* r = PQexec(conn, sql.c_str());
    // Only statements that return no rows count as successful here; a SELECT would end in the
    // throw.
    const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
    // Copied before PQclear and PQfinish, which free the text behind it.
    std::string message = PQresultErrorMessage(r);
    PQclear(r);
    PQfinish(conn);
    if (!ok) throw db::DbError(db::ErrorCategory::Other, message, sql);
}

// One schema-installed template per backend and process; tests copy it.
std::string pgTemplate() {
    static std::once_flag once;
    static std::string name;
    std::call_once(once, [] {
        // A template named from outside is used as it stands, so it must already contain the
        // schema. An empty value counts as unset.
        if (const char* shared = std::getenv("KIRVA_TEST_PG_TEMPLATE"); shared && *shared) {
            name = shared;
            return;
        }
        name = "kirva_tpl_" + std::to_string(getpid());
        pgAdmin("DROP DATABASE IF EXISTS " + name);
        pgAdmin("CREATE DATABASE " + name);
        // Kept local to this lambda because PostgreSQL refuses to copy a template while other
        // sessions are connected to it.
        auto c = db::Connection::open(pgUrlFor(name));
        schema::installSchema(*c, false);
    });
    return name;
}

fs::path testFolder() {
    static const fs::path folder = [] {
        fs::path p = fs::temp_directory_path() / ("kirva-tests-" + std::to_string(getpid()));
        fs::create_directories(p);
        return p;
    }();
    return folder;
}

std::string sqliteTemplate() {
    static std::once_flag once;
    static std::string path;
    std::call_once(once, [] {
        path = (testFolder() / "template.db").string();
        fs::remove(path);
        auto c = db::Connection::open("sqlite:" + path);
        schema::installSchema(*c, false);
        // Only the main file is copied later, so the content of the write-ahead log has to be
        // moved into it first. Leaving WAL mode also removes the -wal and -shm files.
        c->executeScript("PRAGMA wal_checkpoint(TRUNCATE); PRAGMA journal_mode = DELETE;");
    });
    return path;
}

}  // namespace

bool postgresConfigured() { return !pgAdminUrl().empty(); }

// Becomes part of the test names, where gtest allows no spaces or hyphens; the filter suggested in
// SetUp relies on "SQLite".
std::string backendName(const ::testing::TestParamInfo<db::Backend>& info) {
    return info.param == db::Backend::Sqlite ? "SQLite" : "PostgreSQL";
}

std::string freshDatabaseUrl(db::Backend backend, std::string* dropName) {
    // The atomic increment gives every call its own number, even from several threads.
    const int n = counter++;
    if (backend == db::Backend::Sqlite) {
        const fs::path path = testFolder() / ("test-" + std::to_string(n) + ".db");
        // copy_file fails on an existing target, such as one left by an earlier process with the
        // same id.
        fs::remove(path);
        fs::copy_file(sqliteTemplate(), path);
        if (dropName) *dropName = path.string();
        return "sqlite:" + path.string();
    }
    const std::string tpl = pgTemplate();
    const std::string name = "kirva_t_" + std::to_string(getpid()) + "_" + std::to_string(n);
    // Attempts 0 to 19 are each followed by a pause of 100 ms and attempt 20 rethrows, so a
    // lasting error surfaces after 21 tries and about two seconds of waiting.
    for (int attempt = 0;; ++attempt) {
        try {
            pgAdmin("CREATE DATABASE " + name + " TEMPLATE " + tpl);
            break;
        } catch (const db::DbError&) {
            // Another test process may be copying the same template this instant.
            if (attempt == 20) throw;
            usleep(100000);
        }
    }
    if (dropName) *dropName = name;
    return pgUrlFor(name);
}

void dropDatabase(const std::string& dropName) {
    if (dropName.empty()) return;
    // A slash marks a SQLite path, as built by freshDatabaseUrl; a PostgreSQL name such as
    // kirva_t_812_0 has none.
    if (dropName.find('/') != std::string::npos) {
        std::error_code ignored;
        fs::remove(dropName, ignored);
        fs::remove(dropName + "-wal", ignored);
        fs::remove(dropName + "-shm", ignored);
        fs::remove(dropName + "-journal", ignored);
        return;
    }
    try {
        // FORCE ends sessions a test left open, which would otherwise block the drop.
        pgAdmin("DROP DATABASE IF EXISTS " + dropName + " WITH (FORCE)");
    } catch (const std::exception&) {
        // A leftover database in a throwaway cluster harms nothing.
    }
}

void DatabaseTest::SetUp() {
    // The failure returns from SetUp before a database exists. gtest still calls TearDown, where
    // the empty dropName_ makes dropDatabase return at once.
    if (backend() == db::Backend::PostgreSql && pgAdminUrl().empty())
        GTEST_FAIL() << "KIRVA_TEST_PG_URL is not set: no PostgreSQL server for this test "
                        "(run only the SQLite cases with --gtest_filter='*SQLite*')";
    url = freshDatabaseUrl(backend(), &dropName_);
    connection = db::Connection::open(url);
    db::ConnectionRegistry::instance().setAlias("Data_Base", connection);
}

void DatabaseTest::TearDown() {
    // The alias and the connection are let go before the drop, so the fixture does not hold a
    // session on the database being removed.
    db::ConnectionRegistry::instance().removeAlias("Data_Base");
    connection.reset();
    dropDatabase(dropName_);
}

BackendTraits DatabaseTest::traits() const {
    return BackendTraits{backend(), backend() == db::Backend::PostgreSql};
}

db::Query DatabaseTest::query(const std::string& sql) {
    db::Query q(connection);
    q.setSql(sql);
    return q;
}

long long DatabaseTest::exec(const std::string& sql) {
    auto q = query(sql);
    return q.execute();
}

db::Value DatabaseTest::scalar(const std::string& sql) {
    auto q = query(sql);
    q.open();
    // An empty result gives null instead of reading a field where there is no row.
    if (q.eof()) return db::Value::null();
    return q.field(std::size_t{0});
}

}  // namespace kirva::test
