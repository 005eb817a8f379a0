/*
 * Puts two threads on the fixture's one connection and counts wrong answers and exceptions in an
 * atomic counter. One test alternates inserts with counts; the other cycles through more query
 * texts than the statement cache may hold, so entries are dropped while the other thread works.
 * The main thread checks the counter and the final state after both joins.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "db/DbError.h"
#include "db/StatementCache.h"
#include "support/DatabaseFixture.h"

using namespace kirva::db;
using kirva::test::DatabaseTest;

namespace {

class SharedConnectionConcurrency : public DatabaseTest {};

// The user-interface thread and an engine thread share one session; the
// connection's lock must keep every statement whole.
TEST_P(SharedConnectionConcurrency, TwoThreadsRunThousandsOfStatements) {
    exec("create table t_log (thread_id numeric(2), n numeric(8))");
    const int perThread = 2000;
    std::atomic<int> failures{0};
    auto worker = [&](int id) {
        for (int i = 0; i < perThread; ++i) {
            try {
                Query ins(connection);
                ins.setSql("insert into t_log (thread_id, n) values (:t, :n)");
                ins.bindFloat("t", id).bindFloat("n", i);
                ins.execute();
                Query read(connection);
                read.setSql("select count(*) c from t_log where thread_id = :t");
                read.bindFloat("t", id);
                read.open();
                // Each thread counts rows under its own id, so after insert i it must see i + 1
                // rows, however far the other thread has come.
                if (read.field("C").asInteger() != i + 1) ++failures;
            } catch (const std::exception&) {
                // An exception that left the thread function would end the whole process, so it is
                // counted as a failure.
                ++failures;
            }
        }
    };
    std::thread a(worker, 1), b(worker, 2);
    a.join();
    b.join();
    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(scalar("select count(*) from t_log").asInteger(), 2 * perThread);
}

// Both threads reuse, prepare and drop kept statements of the one connection
// (a small bound makes every few runs drop one); each run still reads its own row.
TEST_P(SharedConnectionConcurrency, TwoThreadsShareTheConnectionsKeptStatements) {
    exec("create table t_kv (k numeric(4) primary key, v numeric(8))");
    for (int k = 0; k < 10; ++k)
        exec("insert into t_kv (k, v) values (" + std::to_string(k) + ", " + std::to_string(k * 10) + ")");
    connection->statements().setCapacity(2);
    // Four different texts with the same result: the cache sees four statements for two places,
    // yet one check fits them all.
    const char* texts[] = {"select v from t_kv where k = :k", "select v + 0 v from t_kv where k = :k",
                           "select v * 1 v from t_kv where k = :k", "select v - 0 v from t_kv where k = :k"};
    std::atomic<int> failures{0};
    auto worker = [&](int id) {
        for (int i = 0; i < 300; ++i) {
            try {
                Query q(connection);
                // The id shifts the choice, so at the same i the threads are one text apart: at i
                // = 0 they take texts 0 and 1.
                q.setSql(texts[(i + id) % 4]);
                q.bindFloat("k", i % 10);
                q.open();
                // Evaluated from left to right: i = 37 reads key 7 and expects 70, as the loop
                // above stored it.
                if (q.field("V").asInteger() != i % 10 * 10) ++failures;
            } catch (const std::exception&) {
                ++failures;
            }
        }
    };
    std::thread a(worker, 0), b(worker, 1);
    a.join();
    b.join();
    EXPECT_EQ(failures.load(), 0);
    std::lock_guard<std::recursive_mutex> guard(connection->lock());
    EXPECT_LE(connection->statements().size(), 2u);
}

KIRVA_INSTANTIATE_BACKENDS(SharedConnectionConcurrency);

}  // namespace
