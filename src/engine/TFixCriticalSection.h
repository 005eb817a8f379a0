#pragma once
// The global engine lock: one run that prints directly to a port at a time, so
// that labels come out of the printer in the order they were requested. A run
// takes a ticket when it is created and is admitted when its ticket comes up;
// a run that ends without ever entering gives its turn away, so the runs after
// it are never held up by it. Spooled runs take no ticket.

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <set>

namespace kirva::engine {

class TFixCriticalSection {
public:
    // The process-wide lock; it lives as long as the library.
    static TFixCriticalSection& instance();

    // A place in the queue. Entering waits for the turn; the destructor leaves
    // (or, never having entered, gives the turn away).
    class Ticket {
    public:
        Ticket(Ticket&& other) noexcept;
        Ticket& operator=(Ticket&&) = delete;
        Ticket(const Ticket&) = delete;
        ~Ticket();
        void enter();
        void leave();
        bool held() const { return state_ == State::Held; }

    private:
        friend class TFixCriticalSection;
        enum class State { Waiting, Held, Done };
        Ticket(TFixCriticalSection& lock, std::uint64_t number) : lock_(&lock), number_(number) {}
        TFixCriticalSection* lock_;
        std::uint64_t number_;
        State state_ = State::Waiting;
    };

    Ticket takeTicket();
    // Tickets not yet served (waiting or holding); for tests and diagnostics.
    std::uint64_t queued() const;

    TFixCriticalSection() = default;
    TFixCriticalSection(const TFixCriticalSection&) = delete;
    TFixCriticalSection& operator=(const TFixCriticalSection&) = delete;

private:
    void enter(std::uint64_t number);
    void leave(std::uint64_t number);
    void giveAway(std::uint64_t number);
    void skipGivenAway();  // with mutex_ held

    mutable std::mutex mutex_;
    std::condition_variable turnChanged_;
    std::uint64_t nextTicket_ = 0;
    std::uint64_t serving_ = 0;
    std::set<std::uint64_t> givenAway_;
};

}  // namespace kirva::engine
