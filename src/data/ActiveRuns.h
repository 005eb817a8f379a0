#pragma once
// The label engine's runs that are still going. LibExit asks them to stop and
// waits for them, bounded, before the toolkit and the library go: unloading
// code that a worker thread still runs would crash the host. A run holds a
// Ticket for its whole life and checks stopRequested() between labels.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>

namespace kirva::data {

class ActiveRuns {
public:
    static ActiveRuns& instance();

    class Ticket {
    public:
        explicit Ticket(ActiveRuns& runs);
        ~Ticket();
        Ticket(const Ticket&) = delete;
        Ticket& operator=(const Ticket&) = delete;

    private:
        ActiveRuns& runs_;
    };

    std::size_t count() const;
    bool stopRequested() const { return stop_.load(); }
    void requestStop() { stop_.store(true); }
    void clearStop() { stop_.store(false); }

    // Waits until no run is active or the bound passes; `pump` runs between
    // checks (the user-interface thread keeps serving the runs' synchronised
    // steps while it waits). True when every run ended.
    bool waitIdle(std::chrono::milliseconds bound, const std::function<void()>& pump = {});

private:
    mutable std::mutex mutex_;
    std::condition_variable idle_;
    std::size_t count_ = 0;
    std::atomic<bool> stop_{false};
};

}  // namespace kirva::data
