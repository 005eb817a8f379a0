// The Qt engine-to-screen interface: steps run on the user-interface thread;
// at the library's exit a waiting worker is let go without its step running.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "engine/qt/QtEngineScreen.h"

namespace kirva::engine {
namespace {

using namespace std::chrono_literals;

// Drives the screen's synchronize and shutDown from worker threads, while the test's own thread
// plays the user-interface thread. The suite shares a single QCoreApplication, because a step
// handed over by a worker runs only when this thread processes events. Tests that expect such a
// step start the worker, pump events until it flags its return, and only then join. Joining first
// would deadlock, with each thread waiting for the other.
class QtEngineScreenTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Qt allows one application object per process, so an existing one is left alone; app_
        // then stays empty and TearDownTestSuite destroys nothing.
        if (QCoreApplication::instance() == nullptr) app_ = std::make_unique<QCoreApplication>(argc_, argv_);
    }
    static void TearDownTestSuite() { app_.reset(); }

    // Runs the user-interface thread's events until done is set (bounded).
    static void processEventsUntil(const std::atomic<bool>& done) {
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (!done && std::chrono::steady_clock::now() < deadline) {
            QCoreApplication::processEvents();
            std::this_thread::sleep_for(1ms);
        }
    }

private:
    // QCoreApplication keeps referring to argc and argv after construction, so they need static
    // storage and must outlive app_.
    inline static int argc_ = 1;
    inline static char name_[] = "kirva-engine-tests";
    inline static char* argv_[] = {name_, nullptr};
    inline static std::unique_ptr<QCoreApplication> app_;
};

TEST_F(QtEngineScreenTest, AWorkersStepRunsOnTheUserInterfaceThreadWhileTheWorkerWaits) {
    QtEngineScreen screen;
    // A plain pointer is enough: join() orders the write before the read, whichever thread ran the
    // step.
    QThread* stepThread = nullptr;
    std::atomic<bool> returned{false};
    std::thread worker([&] {
        screen.synchronize([&] { stepThread = QThread::currentThread(); });
        returned = true;
    });
    processEventsUntil(returned);
    worker.join();
    EXPECT_TRUE(returned);
    EXPECT_EQ(stepThread, QThread::currentThread());
}

TEST_F(QtEngineScreenTest, OnTheUserInterfaceThreadTheStepRunsDirectly) {
    QtEngineScreen screen;
    bool ran = false;
    // No events are processed here, so a step that was queued and waited for would hang this test.
    screen.synchronize([&] { ran = true; });
    EXPECT_TRUE(ran);
}

TEST_F(QtEngineScreenTest, AStepThatThrowsReachesTheWorker) {
    QtEngineScreen screen;
    std::atomic<bool> returned{false};
    bool caught = false;
    std::thread worker([&] {
        try {
            screen.synchronize([] { throw std::runtime_error("tela fechada"); });
        } catch (const std::runtime_error&) {
            caught = true;
        }
        returned = true;
    });
    processEventsUntil(returned);
    worker.join();
    EXPECT_TRUE(caught);
}

TEST_F(QtEngineScreenTest, ShutDownLetsAWaitingWorkerGoAndTheStepNeverRuns) {
    QtEngineScreen screen;
    std::atomic<bool> ran{false};
    std::atomic<bool> returned{false};
    std::thread worker([&] {
        screen.synchronize([&] { ran = true; });
        returned = true;
    });
    std::this_thread::sleep_for(50ms);  // the user-interface thread is busy: nothing is processed
    // The worker is still blocked inside synchronize, which shows that the step was not simply
    // dropped before the shutdown.
    EXPECT_FALSE(returned);
    screen.shutDown();
    worker.join();
    // Gives a step left in the queue its chance to run; without this, ran would be false for lack
    // of event processing.
    QCoreApplication::processEvents();
    EXPECT_FALSE(ran);

    // Later steps are dropped at once.
    std::thread late([&] { screen.synchronize([&] { ran = true; }); });
    // Returns without events being processed, so synchronize no longer waits after shutDown.
    late.join();
    QCoreApplication::processEvents();
    EXPECT_FALSE(ran);
}

}  // namespace
}  // namespace kirva::engine
