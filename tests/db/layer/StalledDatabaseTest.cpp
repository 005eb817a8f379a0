// A database that does not answer never hangs a workstation: a server that
// stalls or a link that freezes (a local proxy in front of the test server),
// a lock another session holds, a SQLite database another process keeps busy.
// Each case ends within its bound with the reason, on both backends.

#include <gmock/gmock.h>
#include <libpq-fe.h>

#include <chrono>
#include <map>

#include "db/DbError.h"
#include "support/DatabaseFixture.h"
#include "support/FreezingProxy.h"

using namespace kirva::db;
using kirva::test::DatabaseTest;
using kirva::test::FreezingProxy;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

namespace {

class StalledDatabaseTest : public DatabaseTest {
protected:
    ConnectOptions shortBounds() const {
        ConnectOptions o;
        o.busyTimeout = 300ms;
        o.connectTimeout = 2s;
        o.statementTimeout = 500ms;
        return o;
    }
    // Runs `sql` on `c` and returns the failure it must end in, with how long it took.
    static DbError failureOf(Connection& c, const std::string& sql, Clock::duration& took) {
        const auto start = Clock::now();
        try {
            Query q(std::shared_ptr<Connection>(&c, [](Connection*) {}));
            q.setSql(sql);
            q.execute();
        } catch (const DbError& e) {
            took = Clock::now() - start;
            return e;
        }
        took = Clock::now() - start;
        return DbError(ErrorCategory::Other, "no failure");
    }
    std::unique_ptr<FreezingProxy> proxy(FreezingProxy::Mode mode) const {
        std::string host;
        std::uint16_t port = 0;
        if (!kirva::test::hostAndPort(url, host, port)) return nullptr;
        return std::make_unique<FreezingProxy>(host, port, mode);
    }
};

// SQLite: another session writes; PostgreSQL: another session locks the table.
TEST_P(StalledDatabaseTest, ADatabaseAnotherSessionHoldsEndsTheStatementWithinItsBound) {
    auto holder = Connection::open(url);
    if (backend() == Backend::Sqlite)
        holder->executeScript(
            "BEGIN IMMEDIATE; INSERT INTO kirva_pcp__linha_producao (id_linha_producao) VALUES (99);");
    else
        holder->executeScript("BEGIN; LOCK TABLE kirva_pcp.linha_producao IN ACCESS EXCLUSIVE MODE;");
    auto waiting = Connection::open(url, shortBounds());
    Clock::duration took{};
    const DbError e =
        failureOf(*waiting, "insert into kirva_pcp.linha_producao (id_linha_producao) values (1)", took);
    if (backend() == Backend::Sqlite) {
        EXPECT_EQ(e.category(), ErrorCategory::Busy) << e.what();
        EXPECT_THAT(e.what(), ::testing::HasSubstr("database is busy"));
        EXPECT_GE(took, 250ms);  // it waited, retrying, before it gave up
    } else {
        EXPECT_THAT(e.what(), ::testing::HasSubstr("statement timeout"));
    }
    EXPECT_LT(took, 5s);
    holder->executeScript("ROLLBACK;");
    // Once the other session lets go the same connection works again.
    Query again(waiting);
    again.setSql("insert into kirva_pcp.linha_producao (id_linha_producao) values (1)");
    EXPECT_EQ(again.execute(), 1);
}

TEST_P(StalledDatabaseTest, AServerThatNeverAnswersFailsTheLoginWithinTheConnectTimeout) {
    if (backend() == Backend::Sqlite) GTEST_SKIP() << "SQLite has no server to wait for";
    auto silent = proxy(FreezingProxy::Mode::Silent);
    ASSERT_TRUE(silent);
    const auto start = Clock::now();
    try {
        Connection::open(silent->through(url), shortBounds());
        ADD_FAILURE() << "a silent server was logged into";
    } catch (const DbError& e) {
        EXPECT_EQ(e.category(), ErrorCategory::Connection) << e.what();
    }
    EXPECT_LT(Clock::now() - start, 6s);
}

TEST_P(StalledDatabaseTest, ALinkThatFreezesMidRunEndsTheStatementWithinItsBound) {
    if (backend() == Backend::Sqlite) GTEST_SKIP() << "SQLite has no link to freeze";
    auto link = proxy(FreezingProxy::Mode::Forward);
    ASSERT_TRUE(link);
    auto c = Connection::open(link->through(url), shortBounds());
    Query q(c);
    q.setSql("select count(*) n from kirva_pcp.linha_producao");
    q.open();
    EXPECT_EQ(q.field("n").asInteger(), 0);
    link->freeze();
    Clock::duration took{};
    const DbError e =
        failureOf(*c, "insert into kirva_pcp.linha_producao (id_linha_producao) values (1)", took);
    EXPECT_EQ(e.category(), ErrorCategory::Connection);
    EXPECT_THAT(e.what(), ::testing::HasSubstr("não respondeu"));
    EXPECT_LT(took, 5s);  // the statement's 0.5 s plus the 2 s grace
    const DbError next = failureOf(*c, "select 1 from dual", took);
    EXPECT_THAT(next.what(), ::testing::HasSubstr("não respondeu"));
    EXPECT_LT(took, 1s);  // a cut connection fails at once
    EXPECT_EQ(scalar("select count(*) from kirva_pcp.linha_producao").asInteger(), 0);  // never recorded
}

// The bounds are in force on the session itself: libpq's connect timeout and
// keepalives (unless the URL sets its own) and the server's statement timeout.
TEST_P(StalledDatabaseTest, AServerSessionCarriesItsTimeoutsAndKeepalives) {
    if (backend() == Backend::Sqlite) GTEST_SKIP() << "SQLite has no server session";
    const auto inForce = [](Connection& c) {
        std::map<std::string, std::string> options;
        PQconninfoOption* all = PQconninfo(static_cast<PGconn*>(c.nativeHandle()));
        for (PQconninfoOption* o = all; o && o->keyword; ++o)
            if (o->val) options[o->keyword] = o->val;
        PQconninfoFree(all);
        Query q(std::shared_ptr<Connection>(&c, [](Connection*) {}));
        q.setSql("select current_setting('statement_timeout') t from dual");
        q.open();
        options["statement_timeout"] = q.field("t").asString();
        return options;
    };
    auto bounded = Connection::open(url, shortBounds());
    auto options = inForce(*bounded);
    EXPECT_EQ(options["connect_timeout"], "2");
    EXPECT_EQ(options["keepalives"], "1");
    EXPECT_EQ(options["keepalives_idle"], "30");
    EXPECT_EQ(options["keepalives_interval"], "10");
    EXPECT_EQ(options["keepalives_count"], "3");
    EXPECT_EQ(options["statement_timeout"], "500ms");

    const char* separator = url.find('?') == std::string::npos ? "?" : "&";
    auto own = Connection::open(url + separator + "keepalives_idle=7&connect_timeout=4");
    options = inForce(*own);
    EXPECT_EQ(options["keepalives_idle"], "7");
    EXPECT_EQ(options["connect_timeout"], "4");
    EXPECT_EQ(options["statement_timeout"], "1min");  // the default bound
}

KIRVA_INSTANTIATE_BACKENDS(StalledDatabaseTest);

}  // namespace
