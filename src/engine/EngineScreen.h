#pragma once
// How an engine run reaches the user-interface thread. The engine touches the
// screen objects of a request only inside synchronize(): the Qt implementation
// runs the step on the user-interface thread while the worker waits, the
// headless one runs it inline, one step at a time across all runs, as a single
// user-interface thread would.

#include <functional>

namespace kirva::engine {

class EngineScreen {
public:
    virtual ~EngineScreen() = default;
    // Runs the step on the user-interface thread and returns when it is done.
    // A step the screen can no longer run (the user-interface is shutting down)
    // is dropped; the call then returns without having run it.
    virtual void synchronize(const std::function<void()>& step) = 0;
};

}  // namespace kirva::engine
