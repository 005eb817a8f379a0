// The global engine lock admits in ticket order; a ticket never used gives its
// turn away. Named for the ThreadSanitizer run (*Thread*).

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/TFixCriticalSection.h"

namespace kirva::engine {
namespace {

using namespace std::chrono_literals;

TEST(EngineLockThreadTest, AdmitsInTicketOrderWhateverOrderTheThreadsArriveIn) {
    TFixCriticalSection lock;
    auto first = lock.takeTicket();
    std::vector<TFixCriticalSection::Ticket> later;
    for (int i = 0; i < 4; ++i) later.push_back(lock.takeTicket());

    std::mutex mutex;
    std::vector<int> order;
    std::vector<std::thread> threads;
    first.enter();
    // Start the waiters in reverse order of their tickets.
    for (int i = 3; i >= 0; --i) {
        threads.emplace_back([&, i, ticket = std::move(later[static_cast<std::size_t>(i)])]() mutable {
            ticket.enter();
            {
                std::lock_guard<std::mutex> hold(mutex);
                order.push_back(i);
            }
            ticket.leave();
        });
        std::this_thread::sleep_for(5ms);
    }
    {
        std::lock_guard<std::mutex> hold(mutex);
        EXPECT_TRUE(order.empty()) << "a waiter went in while the first ticket held the lock";
    }
    first.leave();
    for (auto& t : threads) t.join();
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(lock.queued(), 0u);
}

TEST(EngineLockThreadTest, ATicketDroppedUnusedGivesItsTurnAway) {
    TFixCriticalSection lock;
    auto holder = lock.takeTicket();
    std::optional<TFixCriticalSection::Ticket> unused(lock.takeTicket());
    auto last = lock.takeTicket();
    holder.enter();
    std::atomic<bool> entered{false};
    std::thread waiter([&] {
        last.enter();
        entered = true;
        last.leave();
    });
    unused.reset();  // before its turn came
    holder.leave();
    waiter.join();
    EXPECT_TRUE(entered);

    // Dropped when its turn has already come: the next one goes in at once.
    auto turnNow = lock.takeTicket();
    auto next = lock.takeTicket();
    { auto moved = std::move(turnNow); }
    next.enter();
    EXPECT_TRUE(next.held());
}

}  // namespace
}  // namespace kirva::engine
