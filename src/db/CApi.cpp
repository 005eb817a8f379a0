/*
 * Offers database connections to a host program through plain C functions. Opening stores the
 * connection in a registry and returns its address as the handle; the execute functions look that
 * handle up before using it, so an unknown one gives an error instead of a bad memory access.
 * Standard exceptions are caught at this border and become a null or -1 result plus a text in
 * lastError. The registry is shared by all threads under its mutex, while the error text belongs
 * to each thread.
 */
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>

#include "db/Connection.h"
#include "db/Query.h"
#include "db/kirva_db.h"

namespace {

// Must be read on the thread whose call failed. The pointer from kirva_db_last_error holds only
// until that thread's next open or execute, which clears the text.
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

// Returns a shared copy, so a connection closed by another thread stays alive until the caller is
// done with it.
std::shared_ptr<kirva::db::Connection> find(void* handle) {
    auto& reg = openConnections();
    std::lock_guard<std::mutex> guard(reg.mutex);
    const auto it = reg.byHandle.find(handle);
    return it == reg.byHandle.end() ? nullptr : it->second;
}

void bindParam(kirva::db::Query& q, const kirva_db_param& p) {
    if (!p.name) throw std::invalid_argument("parâmetro sem nome");
    switch (p.type) {
        case KIRVA_DB_TEXT:
            if (!p.text) throw std::invalid_argument(std::string("parâmetro ") + p.name + " sem texto");
            q.bindString(p.name, p.text);
            return;
        case KIRVA_DB_FLOAT:
            q.bindFloat(p.name, p.number);
            return;
        case KIRVA_DB_NULL_TEXT:
            q.bindNull(p.name, kirva::db::ParamType::String);
            return;
        default:
            throw std::invalid_argument(std::string("parâmetro ") + p.name + " de tipo desconhecido");
    }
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
        // Taken before the move below, which empties the local pointer.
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
        // Zero is an ordinary result here; only -1 reports a failure.
        return static_cast<long>(q.execute());
    } catch (const std::exception& e) {
        lastError = e.what();
        return -1;
    }
}

__attribute__((visibility("default"))) long kirva_db_execute_params(void* connection, const char* sql,
                                                                    const kirva_db_param* params, int count) {
    lastError.clear();
    auto c = find(connection);
    // A null params is accepted when count is 0, for a statement without parameters.
    if (!c || !sql || count < 0 || (count > 0 && !params)) {
        lastError = c ? "comando ou parâmetros nulos" : "conexão inválida";
        return -1;
    }
    try {
        kirva::db::Query q(c);
        q.setSql(sql);
        for (int i = 0; i < count; ++i) bindParam(q, params[i]);
        return static_cast<long>(q.execute());
    } catch (const std::exception& e) {
        lastError = e.what();
        return -1;
    }
}

__attribute__((visibility("default"))) void kirva_db_close(void* connection) {
    // Declared before the lock at the end, so it is destroyed after it: the connection's mutex is
    // released before the connection that owns it can go. The registry's lock ends with the inner
    // block, so waiting for a long statement does not hold up calls on other handles.
    std::shared_ptr<kirva::db::Connection> closing;
    {
        auto& reg = openConnections();
        std::lock_guard<std::mutex> guard(reg.mutex);
        const auto it = reg.byHandle.find(connection);
        // Null, unknown and already closed handles are ignored, and lastError stays as it was.
        if (it == reg.byHandle.end()) return;
        closing = std::move(it->second);
        reg.byHandle.erase(it);
    }
    // Wait for a statement in flight on another thread before the session goes.
    std::lock_guard<std::recursive_mutex> wait(closing->lock());
}

}  // extern "C"
