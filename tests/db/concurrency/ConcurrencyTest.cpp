#include <gtest/gtest.h>

#include <thread>

#include "db/DbError.h"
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
                if (read.field("C").asInteger() != i + 1) ++failures;
            } catch (const std::exception&) {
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

KIRVA_INSTANTIATE_BACKENDS(SharedConnectionConcurrency);

}  // namespace
