/*
 * Gives each engine run its own thread and tracks it from start to join. start() files the run
 * under a fresh id; when the worker ends, finished() moves its thread from active_ to finished_,
 * since a thread cannot join itself, and a later start() or waitAll() joins it. One mutex guards
 * both containers and the id counter. waitAll() only waits, so requestStopAll() has to come first
 * if runs are to end early.
 */
#include "engine/EngineRuns.h"

#include <new>
#include <type_traits>

#include "engine/TGeraEtiquetaTesteira.h"

namespace kirva::engine {

EngineRuns& EngineRuns::instance() {
    // Never destroyed: a run still working when the process exits keeps using it.
    static EngineRuns* const runs = [] {
        static std::aligned_storage_t<sizeof(EngineRuns), alignof(EngineRuns)> storage;
        return new (&storage) EngineRuns();
    }();
    return *runs;
}

void EngineRuns::start(std::shared_ptr<TGeraEtiquetaTesteira> run) {
    std::vector<std::thread> done;
    {
        std::lock_guard<std::mutex> hold(mutex_);
        done = takeFinishedThreads();
        const std::uint64_t id = nextId_++;
        Entry& entry = active_[id];
        entry.run = run;
        try {
            // The lock is still held here, so a very short run blocks in finished() until
            // entry.thread is assigned.
            entry.thread = std::thread([this, id, worker = run.get()] {
                worker->runOnWorker();
                finished(id);
            });
        } catch (...) {
            active_.erase(id);
            throw;
        }
    }
    // Joined without the lock: a finishing thread takes mutex_ once more to notify and could
    // otherwise never end.
    for (auto& thread : done) thread.join();
}

void EngineRuns::finished(std::uint64_t id) {
    std::shared_ptr<TGeraEtiquetaTesteira> last;
    {
        std::lock_guard<std::mutex> hold(mutex_);
        auto it = active_.find(id);
        last = std::move(it->second.run);
        finished_.push_back(std::move(it->second.thread));
        active_.erase(it);
    }
    last.reset();  // the run frees itself here unless its requester still holds it
    std::lock_guard<std::mutex> hold(mutex_);
    changed_.notify_all();
}

std::vector<std::thread> EngineRuns::takeFinishedThreads() {
    std::vector<std::thread> done;
    done.swap(finished_);
    return done;
}

void EngineRuns::requestStopAll() {
    EngineRuns& runs = instance();
    std::lock_guard<std::mutex> hold(runs.mutex_);
    for (auto& [id, entry] : runs.active_) entry.run->Terminate();
}

bool EngineRuns::waitAll(std::chrono::milliseconds timeout) {
    EngineRuns& runs = instance();
    std::vector<std::thread> done;
    bool none;
    {
        std::unique_lock<std::mutex> hold(runs.mutex_);
        // An empty registry returns at once; on time-out the result is false and the active runs
        // keep going.
        none = runs.changed_.wait_for(hold, timeout, [&] { return runs.active_.empty(); });
        done = runs.takeFinishedThreads();
    }
    for (auto& thread : done) thread.join();
    return none;
}

std::size_t EngineRuns::active() const {
    std::lock_guard<std::mutex> hold(mutex_);
    return active_.size();
}

}  // namespace kirva::engine
