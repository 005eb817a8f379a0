/*
 * Maps each registered connection's address to a weak reference, under one process-wide mutex, so
 * a bare handle can be turned back into shared ownership.
 */
#include "db/LiveConnections.h"

#include <mutex>
#include <unordered_map>

namespace kirva::db {

namespace {

struct Registry {
    std::mutex mutex;
    std::unordered_map<const void*, std::weak_ptr<Connection>> byAddress;
};

Registry& registry() {
    static Registry* live = new Registry();  // outlives every connection closed at exit
    return *live;
}

}  // namespace

void LiveConnections::add(const std::shared_ptr<Connection>& connection) {
    Registry& r = registry();
    std::lock_guard<std::mutex> guard(r.mutex);
    // Assignment replaces an entry left at a reused address, and the weak reference does not keep
    // the connection open.
    r.byAddress[connection.get()] = connection;
}

void LiveConnections::remove(const Connection* connection) noexcept {
    Registry& r = registry();
    std::lock_guard<std::mutex> guard(r.mutex);
    r.byAddress.erase(connection);
}

std::shared_ptr<Connection> LiveConnections::find(const void* handle) {
    if (handle == nullptr) return nullptr;
    Registry& r = registry();
    std::lock_guard<std::mutex> guard(r.mutex);
    const auto it = r.byAddress.find(handle);
    // lock() also gives null when the last owner has gone but the entry is still there.
    return it == r.byAddress.end() ? nullptr : it->second.lock();
}

}  // namespace kirva::db
