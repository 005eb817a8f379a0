// Failures are sorted by the database's own code, never by its message: a
// value quoted in a message, or a message the database words differently,
// cannot change what kind of failure it is.

#include <gmock/gmock.h>

#include <chrono>
#include <vector>

#include "db/DbError.h"
#include "support/DatabaseFixture.h"

using namespace kirva::db;
using kirva::test::DatabaseTest;

namespace {

class ErrorCodeTest : public DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        if (IsSkipped()) return;
        exec(
            "create table t_code (id numeric(10) primary key, nome varchar(20) not null, "
            "peso numeric(10) check (peso >= 0))");
        exec("insert into t_code (id, nome, peso) values (1, 'a', 1)");
    }
    DbError failureOf(const std::function<void()>& run) {
        try {
            run();
        } catch (const DbError& e) {
            return e;
        }
        ADD_FAILURE() << "it ran";
        return DbError(ErrorCategory::Other, "");
    }
    void expectFrom(const DbError& e, ErrorCategory sqlite, ErrorCategory postgres) {
        EXPECT_EQ(e.category(), backend() == Backend::Sqlite ? sqlite : postgres) << e.what();
        if (backend() == Backend::Sqlite)
            EXPECT_THAT(e.serverCode(), ::testing::StartsWith("sqlite:"));
        else
            EXPECT_EQ(e.serverCode().size(), 5u) << e.serverCode();
    }
};

TEST_P(ErrorCodeTest, StatementsAreSortedByTheDatabasesCode) {
    struct Case {
        const char* sql;
        ErrorCategory sqlite;
        ErrorCategory postgres;
    };
    const Case cases[] = {
        {"insert into t_code (id, nome, peso) values (1, 'b', 1)", ErrorCategory::Constraint,
         ErrorCategory::Constraint},  // primary key
        {"insert into t_code (id, peso) values (2, 1)", ErrorCategory::Constraint,
         ErrorCategory::Constraint},  // not null
        {"insert into t_code (id, nome, peso) values (3, 'c', -1)", ErrorCategory::Constraint,
         ErrorCategory::Constraint},  // check
        {"select nada from t_code", ErrorCategory::Syntax, ErrorCategory::Syntax},
        {"select * from t_nenhuma", ErrorCategory::Syntax, ErrorCategory::Syntax},
        // A date that does not read: a routine's error on SQLite, a data exception on PostgreSQL.
        {"select to_date('31/02/violates', 'dd/mm/yyyy') d from dual", ErrorCategory::Other,
         ErrorCategory::Conversion},
    };
    std::vector<Case> all(std::begin(cases), std::end(cases));
    // The value 'violates' quoted in the server's message is no constraint.
    if (backend() == Backend::PostgreSql)
        all.push_back(
            {"select to_number('violates') n from dual", ErrorCategory::Other, ErrorCategory::Conversion});
    for (const Case& c : all) {
        SCOPED_TRACE(c.sql);
        expectFrom(failureOf([&] { query(c.sql).execute(); }), c.sqlite, c.postgres);
    }
    // Scripts run in the backend's own dialect are sorted the same way.
    expectFrom(failureOf([&] { connection->executeScript("create table t_code (x integer);"); }),
               ErrorCategory::Syntax, ErrorCategory::Syntax);
}

// A lock another session holds is a busy database, whichever way the wait
// ends: SQLite's busy wait running out, PostgreSQL's lock timeout (55P03).
TEST_P(ErrorCodeTest, ALockAnotherSessionHoldsIsBusy) {
    const bool sqlite = backend() == Backend::Sqlite;
    auto holder = Connection::open(url);
    holder->executeScript(sqlite ? "BEGIN IMMEDIATE;" : "BEGIN; LOCK TABLE t_code IN ACCESS EXCLUSIVE MODE;");
    ConnectOptions bounds;
    bounds.busyTimeout = std::chrono::milliseconds(100);
    auto waiting = Connection::open(url, bounds);
    if (!sqlite) waiting->executeScript("SET lock_timeout = 100;");
    Query q(waiting);
    q.setSql("update t_code set peso = 2 where id = 1");
    const DbError e = failureOf([&] { q.execute(); });
    holder->executeScript("ROLLBACK;");
    EXPECT_EQ(e.category(), ErrorCategory::Busy) << e.what();
    EXPECT_EQ(e.serverCode(), sqlite ? "sqlite:5" : "55P03");
}

KIRVA_INSTANTIATE_BACKENDS(ErrorCodeTest);

}  // namespace
