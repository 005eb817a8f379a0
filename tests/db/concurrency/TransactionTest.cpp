// Transactions on a shared connection: all or nothing, and no other thread's
// statement inside one.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "db/DbError.h"
#include "db/Transaction.h"
#include "support/DatabaseFixture.h"

using namespace kirva::db;
using kirva::test::DatabaseTest;

namespace {

class TransactionTest : public DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        if (IsSkipped()) return;
        exec("create table t_tx (n numeric(8) primary key)");
    }
    void insert(int n) {
        Query q(connection);
        q.setSql("insert into t_tx (n) values (:n)");
        q.bindFloat("n", n);
        q.execute();
    }
    long long rows() { return scalar("select count(*) from t_tx").asInteger(); }
};

TEST_P(TransactionTest, CommittedWorkStaysAndAnythingElseIsRolledBack) {
    {
        Transaction tx(connection);
        insert(1);
        insert(2);
        tx.commit();
    }
    EXPECT_EQ(rows(), 2);
    {
        Transaction tx(connection);
        insert(3);
    }
    EXPECT_EQ(rows(), 2);
    try {
        Transaction tx(connection);
        insert(4);
        insert(1);  // duplicate key: the statement fails half-way through the unit
        tx.commit();
        ADD_FAILURE() << "the duplicate was accepted";
    } catch (const DbError&) {
    }
    EXPECT_EQ(rows(), 2);
    // The session is usable again at once.
    insert(5);
    EXPECT_EQ(rows(), 3);
}

// A commit after a failed statement that someone swallowed must not report success.
TEST_P(TransactionTest, ACommitAfterASwallowedFailureKeepsNothing) {
    Transaction tx(connection);
    insert(1);
    EXPECT_THROW(insert(1), DbError);
    if (backend() == Backend::PostgreSql)
        EXPECT_THROW(tx.commit(), DbError);
    else
        tx.commit();  // SQLite undoes the failed statement only: the first row is whole and stays
    EXPECT_EQ(rows(), backend() == Backend::PostgreSql ? 0 : 1);
}

TEST_P(TransactionTest, AnotherThreadWaitsForTheWholeTransaction) {
    std::atomic<bool> otherDone{false};
    std::thread other;
    {
        Transaction tx(connection);
        insert(1);
        other = std::thread([&] {
            insert(2);
            otherDone = true;
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        EXPECT_FALSE(otherDone.load());
        // Rolled back: the other thread's row must not have been part of it.
    }
    other.join();
    EXPECT_TRUE(otherDone.load());
    EXPECT_EQ(scalar("select count(*) from t_tx where n = 2").asInteger(), 1);
    EXPECT_EQ(scalar("select count(*) from t_tx where n = 1").asInteger(), 0);
}

TEST_P(TransactionTest, AnInnerTransactionJoinsTheOuterOne) {
    {
        Transaction outer(connection);
        insert(1);
        {
            Transaction inner(connection);
            EXPECT_TRUE(inner.joined());
            insert(2);
            inner.commit();
        }
        // The outer one decides: rolled back with everything inside it.
    }
    EXPECT_EQ(rows(), 0);
}

KIRVA_INSTANTIATE_BACKENDS(TransactionTest);

}  // namespace
