#pragma once
// The statements a connection keeps prepared, for reuse with new bindings:
// each distinct backend text (after the dialect's rewrite, placeholders in
// place) is prepared once per session and then only bound and run again
// (server-side prepared statements on PostgreSQL, kept sqlite3_stmt handles on
// SQLite). Bounded: beyond the capacity the least recently used statement goes.
// Not thread-safe by itself: it belongs to its connection and is used only
// while holding the connection's lock.

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace kirva::db {

// One backend statement kept prepared; frees its backend object when destroyed.
class PreparedStatement {
public:
    virtual ~PreparedStatement() = default;
    // Its session is gone (replaced under the connection): free nothing on it.
    virtual void orphan() = 0;
    bool busy = false;  // running now (a nested use of the same text prepares its own)
};

class StatementCache {
public:
    static constexpr std::size_t kDefaultCapacity = 256;

    StatementCache() = default;
    StatementCache(const StatementCache&) = delete;
    StatementCache& operator=(const StatementCache&) = delete;

    // Whether a backend text is worth keeping: statements that read or change
    // data. Session settings, schema changes and transaction control run once
    // each and go unkept.
    static bool worthKeeping(const std::string& sql);

    // The statement kept for this text, now the most recently used; null when none.
    PreparedStatement* find(const std::string& sql);
    // Keeps a freshly prepared statement (counted as one prepare); the least
    // recently used ones beyond the capacity are dropped.
    PreparedStatement* insert(const std::string& sql, std::unique_ptr<PreparedStatement> statement);
    void erase(const std::string& sql);
    // Drops every statement, freeing each on its session.
    void clear();
    // Drops every statement without touching its session (gone, or closing anyway).
    void forget();

    std::size_t size() const { return entries_.size(); }
    std::size_t capacity() const { return capacity_; }
    void setCapacity(std::size_t capacity);  // at least 1

    // Statements prepared into the cache since the connection opened, and
    // executions that reused one: what the server's or library's work is.
    std::uint64_t prepares() const { return prepares_; }
    std::uint64_t reuses() const { return reuses_; }

    // The session the statements belong to (a handle and, on a server, its
    // process id): when it changes, statements of the old session are forgotten.
    void bindSession(const void* handle, long long serverProcess);

private:
    void trim();
    using Entry = std::pair<std::string, std::unique_ptr<PreparedStatement>>;
    std::list<Entry> entries_;  // most recently used first
    std::unordered_map<std::string_view, std::list<Entry>::iterator> index_;
    std::size_t capacity_ = kDefaultCapacity;
    std::uint64_t prepares_ = 0;
    std::uint64_t reuses_ = 0;
    const void* handle_ = nullptr;
    long long serverProcess_ = 0;
};

}  // namespace kirva::db
