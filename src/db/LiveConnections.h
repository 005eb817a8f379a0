#pragma once
// The connections of this process that are open right now, by address. A host
// hands the library a bare handle; before the library touches it, the handle
// is looked up here, so a pointer the layer never handed out, or one whose
// connection has been closed, is refused instead of being used. Thread-safe.

#include <memory>

namespace kirva::db {

class Connection;

class LiveConnections {
public:
    // Called by the layer when a connection has opened and when it goes away.
    static void add(const std::shared_ptr<Connection>& connection);
    static void remove(const Connection* connection) noexcept;

    // The open connection at that address, sharing its ownership; null when
    // there is none (never handed out, closed, or null). The handle is only
    // compared, never dereferenced.
    static std::shared_ptr<Connection> find(const void* handle);
};

}  // namespace kirva::db
