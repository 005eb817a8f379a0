#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "db/Connection.h"
#include "db/Query.h"
#include "db/kirva_db.h"

namespace {

thread_local std::string lastError;

// Owns the connections handed out; the raw pointer is the host's handle.
struct OpenConnections {
    std::mutex mutex;
    std::map<void*, std::shared_ptr<kirva::db::Connection>> byHandle;
};

OpenConnections& openConnections() {
    static OpenConnections registry;
    return registry;
}

std::shared_ptr<kirva::db::Connection> find(void* handle) {
    auto& reg = openConnections();
    std::lock_guard<std::mutex> guard(reg.mutex);
    const auto it = reg.byHandle.find(handle);
    return it == reg.byHandle.end() ? nullptr : it->second;
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) void* kirva_db_open(const char* url) {
    lastError.clear();
    if (!url) {
        lastError = "URL nula";
        return nullptr;
    }
    try {
        auto connection = kirva::db::Connection::open(url);
        void* handle = connection.get();
        auto& reg = openConnections();
        std::lock_guard<std::mutex> guard(reg.mutex);
        reg.byHandle[handle] = std::move(connection);
        return handle;
    } catch (const std::exception& e) {
        lastError = e.what();
        return nullptr;
    }
}

__attribute__((visibility("default"))) const char* kirva_db_last_error(void) { return lastError.c_str(); }

__attribute__((visibility("default"))) long kirva_db_execute(void* connection, const char* sql) {
    lastError.clear();
    auto c = find(connection);
    if (!c || !sql) {
        lastError = c ? "comando nulo" : "conexão inválida";
        return -1;
    }
    try {
        kirva::db::Query q(c);
        q.setSql(sql);
        return static_cast<long>(q.execute());
    } catch (const std::exception& e) {
        lastError = e.what();
        return -1;
    }
}

__attribute__((visibility("default"))) void kirva_db_close(void* connection) {
    std::shared_ptr<kirva::db::Connection> closing;
    {
        auto& reg = openConnections();
        std::lock_guard<std::mutex> guard(reg.mutex);
        const auto it = reg.byHandle.find(connection);
        if (it == reg.byHandle.end()) return;
        closing = std::move(it->second);
        reg.byHandle.erase(it);
    }
    // Wait for a statement in flight on another thread before the session goes.
    std::lock_guard<std::recursive_mutex> wait(closing->lock());
}

}  // extern "C"
