// Statements kept prepared per connection: prepared once and reused with new
// bindings, right after the tables under them change, dropped with their
// session, and bounded. On PostgreSQL the server's own list of the session's
// prepared statements must agree with the cache.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "db/DbError.h"
#include "db/StatementCache.h"
#include "support/DatabaseFixture.h"

using namespace kirva::db;
using kirva::test::DatabaseTest;

namespace {

class StatementCacheTest : public DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        if (IsSkipped()) return;
        exec("create table t_cache (id numeric(5) primary key, nome varchar(20))");
        for (int id = 1; id <= 5; ++id) insert(id, "N" + std::to_string(id));
    }
    StatementCache& cache() { return connection->statements(); }

    void insert(int id, const std::string& nome) {
        Query q(connection);
        q.setSql("insert into t_cache (id, nome) values (:id, :nome)");
        q.bindFloat("id", id).bindString("nome", nome);
        q.execute();
    }
    std::string nomeOf(int id) {
        Query q(connection);
        q.setSql("select nome from t_cache where id = :id");
        q.bindFloat("id", id);
        q.open();
        return q.eof() ? "<none>" : q.field("NOME").asString();
    }
    // Statements the session holds prepared: the server's count on PostgreSQL
    // (read without keeping the reading statement), the cache's on SQLite.
    long long sessionStatements() {
        if (backend() == Backend::Sqlite) return static_cast<long long>(cache().size());
        Query q(connection);
        q.setStatementKept(false);
        q.setSql("select count(*) n from pg_prepared_statements");
        q.open();
        return q.field("N").asInteger();
    }
};

TEST_P(StatementCacheTest, PreparesEachTextOnceAndReusesItWithNewBindings) {
    const auto prepares = cache().prepares();
    for (int id = 6; id <= 25; ++id) insert(id, "N" + std::to_string(id));
    for (int id = 1; id <= 25; ++id) EXPECT_EQ(nomeOf(id), "N" + std::to_string(id));
    EXPECT_EQ(nomeOf(99), "<none>");
    EXPECT_EQ(cache().prepares() - prepares, 1u);  // the select; the insert was kept since SetUp
    EXPECT_EQ(sessionStatements(), static_cast<long long>(cache().size()));

    // A failed run leaves its statement ready for the next one.
    EXPECT_THROW(insert(1, "again"), DbError);
    insert(26, "N26");
    EXPECT_EQ(nomeOf(26), "N26");

    // A text the caller does not keep is never prepared into the cache.
    const auto kept = cache().size();
    for (int i = 0; i < 3; ++i) {
        Query q(connection);
        q.setStatementKept(false);
        q.setSql("select count(*) n from t_cache where id > :id");
        q.bindFloat("id", 20);
        q.open();
        EXPECT_EQ(q.field("N").asInteger(), 6);
    }
    EXPECT_EQ(cache().size(), kept);
}

// The same text after its table changed shape returns the new columns.
struct ShapeChange {
    const char* name;
    std::vector<const char*> statements;
    std::vector<std::string> labels;
    std::string lastValue;  // of the row with id 1
};

TEST_P(StatementCacheTest, SameTextAfterTheTableChangedShape) {
    const std::vector<ShapeChange> changes = {
        {"column added",
         {"alter table t_cache add extra varchar(10)", "update t_cache set extra = 'x' || id"},
         {"ID", "NOME", "EXTRA"},
         "x1"},
        {"table dropped and created with other columns",
         {"drop table t_cache", "create table t_cache (id numeric(5), peso numeric(8,2))",
          "insert into t_cache (id, peso) values (1, 2.5)"},
         {"ID", "PESO"},
         "2.5"},
    };
    const char* select = "select * from t_cache where id = :id";
    for (const auto& change : changes) {
        SCOPED_TRACE(change.name);
        Query before(connection);
        before.setSql(select);
        before.bindFloat("id", 1);
        before.open();
        for (const char* sql : change.statements) exec(sql);
        Query after(connection);
        after.setSql(select);
        after.bindFloat("id", 1);
        ASSERT_NO_THROW(after.open());
        ASSERT_EQ(after.fieldCount(), change.labels.size());
        for (std::size_t i = 0; i < change.labels.size(); ++i)
            EXPECT_EQ(after.fieldLabel(i), change.labels[i]);
        EXPECT_EQ(after.field(change.labels.size() - 1).asString(), change.lastValue);
    }
}

TEST_P(StatementCacheTest, ReconnectStartsWithNoStatements) {
    EXPECT_EQ(nomeOf(2), "N2");
    ASSERT_GT(cache().size(), 0u);
    if (backend() == Backend::PostgreSql) {
        // The server ends the session: its statements die with it, and the
        // connection says so instead of running a statement it no longer has.
        auto other = Connection::open(url);
        Query kill(other);
        kill.setSql(
            "select pg_terminate_backend(pid) from pg_stat_activity where pid <> pg_backend_pid() "
            "and datname = current_database()");
        kill.open();
        try {
            nomeOf(2);
            ADD_FAILURE() << "a statement ran on a session the server ended";
        } catch (const DbError& e) {
            EXPECT_EQ(e.category(), ErrorCategory::Connection) << e.what();
        }
        EXPECT_EQ(cache().size(), 0u);
    }
    connection->reconnect();
    EXPECT_EQ(cache().size(), 0u);
    EXPECT_EQ(sessionStatements(), 0);
    EXPECT_EQ(nomeOf(3), "N3");
    EXPECT_EQ(sessionStatements(), 1);
}

TEST_P(StatementCacheTest, KeepsAtMostItsCapacityLeastRecentlyUsedGoingFirst) {
    cache().setCapacity(3);
    auto countAbove = [&](int k) {
        Query q(connection);
        q.setSql("select count(*) n from t_cache where id > " + std::to_string(k));
        q.open();
        return q.field("N").asInteger();
    };
    for (int k = 0; k < 5; ++k) EXPECT_EQ(countAbove(k), 5 - k);
    EXPECT_EQ(cache().size(), 3u);
    EXPECT_EQ(sessionStatements(), 3);
    const auto prepares = cache().prepares();
    EXPECT_EQ(countAbove(4), 1);  // still kept
    EXPECT_EQ(cache().prepares(), prepares);
    EXPECT_EQ(countAbove(0), 5);  // dropped: prepared again
    EXPECT_EQ(cache().prepares(), prepares + 1);
    EXPECT_EQ(sessionStatements(), 3);
}

KIRVA_INSTANTIATE_BACKENDS(StatementCacheTest);

}  // namespace
