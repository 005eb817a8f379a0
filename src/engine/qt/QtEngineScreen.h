#pragma once
// The engine-to-screen interface over Qt: a step runs on the user-interface
// thread (the thread that created this object) while the worker waits, or
// directly when the caller is already on that thread. Unlike a plain blocking
// queued call, a waiting worker can be let go: after shutDown() (the library's
// exit, while the user-interface thread waits for the runs) steps not yet
// started are dropped, and so are steps whose receiver is gone.

#include <condition_variable>
#include <memory>
#include <mutex>

#include "engine/EngineScreen.h"

class QObject;

namespace kirva::engine {

class QtEngineScreen : public EngineScreen {
public:
    // Create on the user-interface thread, with a QCoreApplication in place.
    QtEngineScreen();
    ~QtEngineScreen() override;
    QtEngineScreen(const QtEngineScreen&) = delete;
    QtEngineScreen& operator=(const QtEngineScreen&) = delete;

    void synchronize(const std::function<void()>& step) override;
    // Steps not yet started are dropped from now on; waiting workers go on.
    void shutDown();

    struct Shared {
        std::mutex mutex;
        std::condition_variable changed;
        bool shuttingDown = false;
    };

private:
    std::unique_ptr<QObject> receiver_;
    std::shared_ptr<Shared> shared_;
};

}  // namespace kirva::engine
