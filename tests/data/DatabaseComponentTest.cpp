/*
 * Pins down the life of a DatabaseComponent: it either adopts a connection the host owns or opens
 * its own from its parameters, and serves it under a registry alias. A closed component logs in
 * when something first asks the alias for a connection, and then runs its after-connect step. The
 * parameterised tests work on the fixture's database; the two login tests at the end need just a
 * parameter list and check how the login URL is built and what a failed login reveals.
 */
#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "data/DataBase.h"
#include "data/DatabaseComponent.h"
#include "db/Dataset.h"
#include "db/DbError.h"
#include "db/Transaction.h"
#include "routines/Kirva.h"
#include "support/DatabaseFixture.h"

namespace kirva::data {
namespace {

class DatabaseComponentTest : public test::DatabaseTest {
protected:
    db::ConnectionRegistry& registry() { return db::ConnectionRegistry::instance(); }
    // The server alone is enough for a component to log in to the fixture's database, so no user
    // or password is set.
    db::ParameterList loginTo(const std::string& server) {
        db::ParameterList params;
        params.set("SERVER NAME", server);
        return params;
    }
};

TEST_P(DatabaseComponentTest, AnAdoptedConnectionServesTheAliasAndIsOnlyForgottenOnClose) {
    DatabaseComponent database("Data_Base");
    database.adopt(connection.get());
    int closed = 0;
    database.addCloseListener([&] { ++closed; });
    EXPECT_TRUE(database.adopted());
    // Aliases are matched without regard to case: the component is named "Data_Base" and is found
    // as "DATA_BASE" and as "data_base".
    EXPECT_EQ(registry().resolve("DATA_BASE").get(), connection.get());
    EXPECT_EQ(connectionFor("data_base").get(), connection.get());

    database.close();
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(database.connected());
    EXPECT_FALSE(registry().has("Data_Base"));
    EXPECT_TRUE(connection->isAlive());  // the host's connection is never closed
}

TEST_P(DatabaseComponentTest, ANullHandleAdoptsNothing) {
    DatabaseComponent database("Data_Base");
    database.adopt(nullptr);
    EXPECT_FALSE(database.connected());
}

TEST_P(DatabaseComponentTest, AClosedComponentLogsInByItselfAndRunsItsAfterConnectStep) {
    DatabaseComponent database("Data_Base");
    database.close();
    database.setParams(loginTo(url));
    int afterConnect = 0;
    database.setAfterConnect([&](const std::shared_ptr<db::Connection>& c) {
        ++afterConnect;
        // The step is handed the component's own new connection, not the fixture's.
        EXPECT_NE(c.get(), connection.get());
    });
    auto own = connectionFor("Data_Base");  // the first query logs in
    EXPECT_EQ(afterConnect, 1);
    EXPECT_FALSE(database.adopted());
    EXPECT_NE(own.get(), connection.get());
    EXPECT_EQ(registry().resolve("Data_Base").get(), own.get());
    // The component is connected by now, so this request reuses its connection and the count stays
    // at 1.
    connectionFor("Data_Base");
    EXPECT_EQ(afterConnect, 1);  // once per login
}

TEST_P(DatabaseComponentTest, AFailingAfterConnectStepPropagatesButTheConnectionStaysOpen) {
    DatabaseComponent database("Data_Base");
    database.setParams(loginTo(url));
    // The step fails after the login itself has succeeded, which is why the component still counts
    // as connected below.
    database.setAfterConnect([](const std::shared_ptr<db::Connection>&) {
        throw db::DbError(db::ErrorCategory::Other, "papel recusado");
    });
    EXPECT_THROW(database.connection(), db::DbError);
    EXPECT_TRUE(database.connected());
}

TEST_P(DatabaseComponentTest, TheParameterListChangesOnlyWhileClosed) {
    DatabaseComponent database("Data_Base");
    database.adopt(connection.get());
    // An adopted connection counts as open too, so the change is refused until close().
    EXPECT_THROW(database.setParams(loginTo(url)), db::DbError);
    database.close();
    EXPECT_NO_THROW(database.setParams(loginTo(url)));
}

// Whatever reaches the alias first makes a closed component log in: a
// routine, a query or dataset on the alias (also one made while it was still
// connected), a transaction, another thread (the engine's).
TEST_P(DatabaseComponentTest, EveryPathToAClosedComponentLogsIn) {
    DatabaseComponent database("Data_Base");
    database.close();
    database.setParams(loginTo(url));
    int logins = 0;
    database.setAfterConnect([&](const std::shared_ptr<db::Connection>&) { ++logins; });
    // This query lives through the logins and closes of the loop, so opening it must reach the
    // component's current connection and not one from an earlier round.
    db::Query madeEarlier("data_base");
    madeEarlier.setSql("select 1 n from dual");
    const std::pair<const char*, std::function<void()>> paths[] = {
        {"routine", [] { routines::DataHoraServidor(); }},
        {"query",
         [] {
             db::Query q("DATA_BASE");
             q.setSql("select 1 n from dual");
             q.open();
         }},
        {"query made before the close", [&] { madeEarlier.open(); }},
        {"dataset",
         [] {
             db::Dataset d("Data_Base");
             d.query().setSql("select 1 n from dual");
             d.open();
         }},
        {"transaction", [] { db::Transaction("Data_Base").commit(); }},
        {"another thread",
         [] {
             // An exception leaving a thread's function would end the process, so it is carried
             // out and rethrown after join(), where EXPECT_NO_THROW can see it.
             std::exception_ptr failure;
             std::thread([&] {
                 try {
                     routines::DataHoraServidor();
                 } catch (...) {
                     failure = std::current_exception();
                 }
             }).join();
             if (failure) std::rethrow_exception(failure);
         }},
    };
    for (const auto& [name, path] : paths) {
        SCOPED_TRACE(name);
        // Each path gets its own count, and the close at the end of the round makes the next path
        // start from a closed component.
        logins = 0;
        EXPECT_NO_THROW(path());
        EXPECT_EQ(logins, 1);
        EXPECT_TRUE(database.connected());
        EXPECT_FALSE(database.adopted());
        database.close();
    }
}

KIRVA_INSTANTIATE_BACKENDS(DatabaseComponentTest);

TEST(DatabaseComponentLogin, TheUrlCarriesUserAndPasswordForPostgreSql) {
    db::ParameterList params;
    params.set("SERVER NAME", "postgresql://127.0.0.1:5432/kirva");
    params.set("USER NAME", "operador");
    // The password is percent-encoded for the URL: "@" becomes %40 and the space %20.
    params.set("PASSWORD", "p@ss word");
    EXPECT_EQ(DatabaseComponent::loginUrl(params),
              "postgresql://127.0.0.1:5432/kirva?user=operador&password=p%40ss%20word");
    // The user and password are still in the list here, but a SQLite URL is returned without them.
    params.set("SERVER NAME", "sqlite:/tmp/x.db");
    EXPECT_EQ(DatabaseComponent::loginUrl(params), "sqlite:/tmp/x.db");
    // Without a server there is nothing to log in to, so an error is raised instead of a partial
    // URL returned.
    params.set("SERVER NAME", "");
    EXPECT_THROW(DatabaseComponent::loginUrl(params), db::DbError);
}

TEST(DatabaseComponentLogin, AFailedLoginNeverShowsThePassword) {
    const std::string secret = "S3cr3t-Pw";
    // Two ways to fail: a server that cannot be reached, and a server text that itself contains
    // the password. The second shows that the error may not quote SERVER NAME unfiltered either.
    for (const std::string& server : {std::string("postgresql://127.0.0.1:1/kirva"), "oracle:" + secret}) {
        DatabaseComponent database("Data_Base");
        db::ParameterList params;
        params.set("SERVER NAME", server);
        params.set("PASSWORD", secret);
        database.setParams(params);
        try {
            database.connection();
            // Without this, a login that succeeded would let the test pass with nothing checked.
            ADD_FAILURE() << "login should fail for " << server;
        } catch (const db::DbError& e) {
            // The error carries text in two places, its message and its context, so both are
            // searched.
            EXPECT_EQ(std::string(e.what()).find(secret), std::string::npos) << e.what();
            EXPECT_EQ(e.context().find(secret), std::string::npos) << e.context();
        }
    }
}

}  // namespace
}  // namespace kirva::data
