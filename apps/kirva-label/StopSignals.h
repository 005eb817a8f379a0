#pragma once
// SIGTERM and SIGINT while a run is on: the run is asked to stop before its
// next label (a label under way is finished, recorded and printed or undone),
// so the tool still writes its summary and exits with its code. The handlers
// are installed for the scope's life and the previous ones put back after.

#include <signal.h>

#include <atomic>
#include <functional>
#include <thread>

namespace kirva::tools {

class StopSignals {
public:
    // `stop` runs on a thread of this object's, once, when a signal arrives.
    explicit StopSignals(std::function<void()> stop);
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // Whether a signal arrived.
    bool received() const;

private:
    std::function<void()> stop_;
    std::atomic<bool> done_{false};
    struct sigaction previousTerm_ {};
    struct sigaction previousInt_ {};
    std::thread watcher_;
};

}  // namespace kirva::tools
