#pragma once
// The registry of active engine runs. It owns each run's thread and a
// reference to the run while it works, so that the library's exit can ask
// every run to stop and wait for them (bounded) before the code they run is
// unloaded. Finished threads are joined on the next start or wait.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace kirva::engine {

class TGeraEtiquetaTesteira;

class EngineRuns {
public:
    static EngineRuns& instance();

    // Starts the run's thread; the registry keeps the run until it has ended.
    void start(std::shared_ptr<TGeraEtiquetaTesteira> run);

    // For the library's exit: every active run stops before its next label.
    static void requestStopAll();
    // Waits until no run is active or the time is up; true when none is left.
    static bool waitAll(std::chrono::milliseconds timeout);
    std::size_t active() const;

    EngineRuns() = default;
    EngineRuns(const EngineRuns&) = delete;
    EngineRuns& operator=(const EngineRuns&) = delete;

private:
    struct Entry {
        std::shared_ptr<TGeraEtiquetaTesteira> run;
        std::thread thread;
    };
    void finished(std::uint64_t id);
    std::vector<std::thread> takeFinishedThreads();  // with mutex_ held

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::uint64_t nextId_ = 0;
    std::map<std::uint64_t, Entry> active_;
    std::vector<std::thread> finished_;
};

}  // namespace kirva::engine
