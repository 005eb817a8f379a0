/*
 * Holds one optional callback behind a mutex and mirrors its presence in an atomic flag, so that
 * statements skip the lock when none is set.
 */
#include "db/StatementProbe.h"

#include <atomic>
#include <memory>
#include <mutex>

namespace kirva::db {

namespace {

std::atomic<bool> probing{false};
std::mutex probeMutex;
std::shared_ptr<const StatementProbe> currentProbe;

}  // namespace

void setStatementProbe(StatementProbe probe) {
    std::lock_guard<std::mutex> hold(probeMutex);
    currentProbe = probe ? std::make_shared<const StatementProbe>(std::move(probe)) : nullptr;
    probing.store(currentProbe != nullptr);
}

void probeStatement(Connection& connection, const std::string& sql) {
    if (!probing.load(std::memory_order_relaxed)) return;
    std::shared_ptr<const StatementProbe> probe;
    {
        std::lock_guard<std::mutex> hold(probeMutex);
        // The copy keeps the callback alive while it runs outside the mutex.
        probe = currentProbe;
    }
    if (probe) (*probe)(connection, sql);
}

}  // namespace kirva::db
