/*
 * Admits ticket holders one at a time in number order. takeTicket hands out the next number, enter
 * sleeps until serving_ reaches it, and leave or giveAway moves serving_ on and wakes the waiters.
 * The counters and the set of abandoned numbers are touched only under mutex_.
 */
#include "engine/TFixCriticalSection.h"

#include <new>
#include <type_traits>

namespace kirva::engine {

TFixCriticalSection& TFixCriticalSection::instance() {
    // Never destroyed: engine threads still running while the process exits
    // may reach it after static destructors have run.
    static TFixCriticalSection* const lock = [] {
        static std::aligned_storage_t<sizeof(TFixCriticalSection), alignof(TFixCriticalSection)> storage;
        return new (&storage) TFixCriticalSection();
    }();
    return *lock;
}

TFixCriticalSection::Ticket TFixCriticalSection::takeTicket() {
    std::lock_guard<std::mutex> hold(mutex_);
    return Ticket(*this, nextTicket_++);
}

std::uint64_t TFixCriticalSection::queued() const {
    std::lock_guard<std::mutex> hold(mutex_);
    return nextTicket_ - serving_;
}

void TFixCriticalSection::enter(std::uint64_t number) {
    std::unique_lock<std::mutex> hold(mutex_);
    turnChanged_.wait(hold, [&] { return serving_ == number; });
}

void TFixCriticalSection::leave(std::uint64_t number) {
    std::lock_guard<std::mutex> hold(mutex_);
    // Only the number being served may advance the queue, so a stray call cannot skip someone's
    // turn.
    if (serving_ != number) return;
    ++serving_;
    skipGivenAway();
    // Waiters each expect a different number, so waking just one could wake the wrong thread and
    // stall the queue.
    turnChanged_.notify_all();
}

void TFixCriticalSection::giveAway(std::uint64_t number) {
    std::lock_guard<std::mutex> hold(mutex_);
    if (number == serving_) {
        ++serving_;
        skipGivenAway();
        turnChanged_.notify_all();
    } else if (number > serving_) {
        // Too early to skip this turn; it is remembered until serving_ gets there.
        givenAway_.insert(number);
    }
}

// If 4 leaves and 5 and 6 were given away, serving_ stops at 7.
void TFixCriticalSection::skipGivenAway() {
    while (givenAway_.erase(serving_) == 1) ++serving_;
}

TFixCriticalSection::Ticket::Ticket(Ticket&& other) noexcept
    : lock_(other.lock_), number_(other.number_), state_(other.state_) {
    // Otherwise the moved-from ticket's destructor would give away the turn its successor holds.
    other.state_ = State::Done;
}

TFixCriticalSection::Ticket::~Ticket() {
    if (state_ == State::Held)
        lock_->leave(number_);
    else if (state_ == State::Waiting)
        lock_->giveAway(number_);
}

void TFixCriticalSection::Ticket::enter() {
    if (state_ != State::Waiting) return;
    lock_->enter(number_);
    state_ = State::Held;
}

void TFixCriticalSection::Ticket::leave() {
    if (state_ == State::Held)
        lock_->leave(number_);
    else if (state_ == State::Waiting)
        lock_->giveAway(number_);
    state_ = State::Done;
}

}  // namespace kirva::engine
