/*
 * Counts live tickets under one mutex and lets a caller wait, up to a deadline, for the count to
 * reach zero.
 */
#include "data/ActiveRuns.h"

#include <algorithm>

namespace kirva::data {

ActiveRuns& ActiveRuns::instance() {
    static ActiveRuns runs;
    return runs;
}

ActiveRuns::Ticket::Ticket(ActiveRuns& runs) : runs_(runs) {
    std::lock_guard<std::mutex> guard(runs_.mutex_);
    ++runs_.count_;
}

ActiveRuns::Ticket::~Ticket() {
    std::lock_guard<std::mutex> guard(runs_.mutex_);
    --runs_.count_;
    runs_.idle_.notify_all();
}

std::size_t ActiveRuns::count() const {
    std::lock_guard<std::mutex> guard(mutex_);
    return count_;
}

bool ActiveRuns::waitIdle(std::chrono::milliseconds bound, const std::function<void()>& pump) {
    const auto deadline = std::chrono::steady_clock::now() + bound;
    std::unique_lock<std::mutex> lock(mutex_);
    while (count_ > 0) {
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline) return false;
        // Sleeps at most 10 ms at a time so the pump keeps running even when no ticket ends; the
        // last slice is cut to what is left before the deadline.
        idle_.wait_for(lock, std::min<std::chrono::steady_clock::duration>(deadline - now,
                                                                             std::chrono::milliseconds(10)));
        if (pump && count_ > 0) {
            // The pump runs unlocked because a run that ends meanwhile needs this mutex in its
            // ticket's destructor.
            lock.unlock();
            pump();
            lock.lock();
        }
    }
    return true;
}

}  // namespace kirva::data
