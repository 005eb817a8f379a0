#include "StopSignals.h"

#include <chrono>

namespace kirva::tools {

namespace {

// Set by the handler (lock-free, so safe in a signal handler), read by the watcher.
std::atomic<bool> signalled{false};
static_assert(std::atomic<bool>::is_always_lock_free);

extern "C" void onStopSignal(int) { signalled.store(true); }

}  // namespace

StopSignals::StopSignals(std::function<void()> stop) : stop_(std::move(stop)) {
    signalled.store(false);
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, &previousTerm_);
    sigaction(SIGINT, &action, &previousInt_);
    // A short poll keeps the handler trivial; a stop within 50 ms is soon enough between labels.
    watcher_ = std::thread([this] {
        while (!done_.load()) {
            if (signalled.load()) {
                stop_();
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    });
}

StopSignals::~StopSignals() {
    done_.store(true);
    watcher_.join();
    sigaction(SIGTERM, &previousTerm_, nullptr);
    sigaction(SIGINT, &previousInt_, nullptr);
}

bool StopSignals::received() const { return signalled.load(); }

}  // namespace kirva::tools
