/*
 * Hands a worker's step to the receiver's thread and blocks the worker until the step has run or
 * been dropped. The worker and the queued event share a Call, whose state moves under the mutex
 * from Pending to Running to Done, or from Pending to Dropped. Shutdown wakes the waiting workers,
 * but one whose step is already running stays until it ends. An exception thrown by the step is
 * carried back and rethrown in the worker.
 */
#include "engine/qt/QtEngineScreen.h"

#include <QMetaObject>
#include <QObject>
#include <QThread>
#include <exception>

namespace kirva::engine {

namespace {

enum class CallState { Pending, Running, Done, Dropped };

// One step handed to the user-interface thread.
struct Call {
    // Points at the caller's own function, which stays valid because synchronize does not return
    // while the step is running.
    const std::function<void()>* step = nullptr;
    CallState state = CallState::Pending;
    std::exception_ptr error;
};

// Travels with the queued event. Destroyed without having run (receiver gone,
// event queue discarded), it lets the waiting worker go.
class CallTicket {
public:
    CallTicket(std::shared_ptr<Call> call, std::shared_ptr<QtEngineScreen::Shared> shared)
        : call_(std::move(call)), shared_(std::move(shared)) {}
    ~CallTicket() { finish(CallState::Dropped, /*onlyIfPending=*/true); }

    void run() {
        {
            std::lock_guard<std::mutex> hold(shared_->mutex);
            if (call_->state != CallState::Pending) return;
            call_->state = CallState::Running;
        }
        try {
            (*call_->step)();
        } catch (...) {
            // Stored before finish takes the mutex, so the worker that sees Done also sees the
            // error.
            call_->error = std::current_exception();
        }
        finish(CallState::Done, false);
    }

private:
    void finish(CallState state, bool onlyIfPending) {
        {
            std::lock_guard<std::mutex> hold(shared_->mutex);
            if (onlyIfPending && call_->state != CallState::Pending) return;
            call_->state = state;
        }
        shared_->changed.notify_all();
    }
    std::shared_ptr<Call> call_;
    std::shared_ptr<QtEngineScreen::Shared> shared_;
};

}  // namespace

QtEngineScreen::QtEngineScreen()
    : receiver_(std::make_unique<QObject>()), shared_(std::make_shared<Shared>()) {}

QtEngineScreen::~QtEngineScreen() {
    shutDown();
    receiver_.reset();
}

void QtEngineScreen::shutDown() {
    {
        std::lock_guard<std::mutex> hold(shared_->mutex);
        shared_->shuttingDown = true;
    }
    shared_->changed.notify_all();
}

void QtEngineScreen::synchronize(const std::function<void()>& step) {
    if (QThread::currentThread() == receiver_->thread()) {
        step();
        return;
    }
    // A local copy keeps the mutex and condition variable alive for this worker even if the screen
    // object is destroyed during the wait.
    const std::shared_ptr<Shared> shared = shared_;
    auto call = std::make_shared<Call>();
    call->step = &step;
    {
        std::lock_guard<std::mutex> hold(shared->mutex);
        if (shared->shuttingDown) return;
    }
    auto ticket = std::make_shared<CallTicket>(call, shared);
    QMetaObject::invokeMethod(
        receiver_.get(), [ticket] { ticket->run(); }, Qt::QueuedConnection);
    // Leaves the queued event as the ticket's owner; with this reference still held, a discarded
    // event would not run the destructor and the worker would keep waiting.
    ticket.reset();
    std::unique_lock<std::mutex> hold(shared->mutex);
    shared->changed.wait(hold, [&] {
        return call->state == CallState::Done || call->state == CallState::Dropped ||
               (call->state == CallState::Pending && shared->shuttingDown);
    });
    // A step still pending is cancelled here, under the lock, so it can no longer start.
    if (call->state == CallState::Pending) call->state = CallState::Dropped;
    hold.unlock();
    if (call->error) std::rethrow_exception(call->error);
}

}  // namespace kirva::engine
