#pragma once
// One database session. Threading contract: the session is shared by the
// user-interface thread and the engine's worker threads; every statement runs
// while holding lock() (a SOCI session is not thread-safe). Never hold the lock
// across a modal dialog. An adopted connection is never closed by the library.

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "db/Dialect.h"
#include "db/Value.h"

namespace soci {
class session;
}

namespace kirva::db {

// Connection parameters as "KEY=value" pairs (keys matched without case).
class ParameterList {
public:
    ParameterList() = default;
    static ParameterList fromLines(const std::string& text);  // "KEY=value" per line
    std::string value(const std::string& key, const std::string& fallback = {}) const;
    bool contains(const std::string& key) const;
    void set(const std::string& key, const std::string& value);
    const std::vector<std::pair<std::string, std::string>>& items() const { return items_; }
    std::string toLines() const;

private:
    std::vector<std::pair<std::string, std::string>> items_;
};

class StatementWatchdog;
class StatementCache;

// How a session is opened. The bounds keep a stalled server or a database
// another process holds from hanging a workstation; each is clamped to a sane
// range (the callers take them from the workstation's settings).
struct ConnectOptions {
    std::string user;               // session user (USER); see setSessionUser
    double clockOffsetSeconds = 0;  // SYSDATE offset, for tests
    // SQLite: how long a statement waits, retrying, on a database another
    // session holds before it fails as busy (0 to 10 min).
    std::chrono::milliseconds busyTimeout{5000};
    // PostgreSQL: how long connecting may take (2 s to 5 min; the URL may set its own).
    std::chrono::seconds connectTimeout{10};
    // PostgreSQL: how long one statement may run on the server (0.1 s to 1 h);
    // the client gives up 2 s later when no answer arrives at all.
    std::chrono::milliseconds statementTimeout{60000};
};

class Connection {
public:
    // URL: "sqlite:PATH" or "postgresql://..." (libpq URI) or "postgresql:KEY=VALUE ...".
    static std::shared_ptr<Connection> open(const std::string& url, const ConnectOptions& options = {});
    // A host's open connection: shared, never closed or freed by the library.
    // Throws DbError(Connection) when the handle is not an open connection of
    // this layer (never handed out, or already closed).
    static std::shared_ptr<Connection> adopt(Connection* hostConnection);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    Backend backend() const { return backend_; }
    const Dialect& dialect() const { return *dialect_; }
    const std::string& url() const { return url_; }

    // The lock every statement holds while it runs; recursive so a routine can
    // run a statement while a caller holds it.
    std::recursive_mutex& lock() const { return mutex_; }
    soci::session& session() { return *session_; }

    // Rewritten statements for an Oracle-style text, cached per distinct text.
    std::vector<std::string> rewrite(const std::string& oracleSql) const;

    // What a statement text needs to run, worked out once per distinct text:
    // its parameter names and the backend statements with their parameter tokens.
    struct StatementPlan {
        std::string text;                  // backend text, :name parameters still in place
        std::vector<std::size_t> starts;   // where each parameter token starts
        std::vector<std::size_t> lengths;  // and how long it is
        std::vector<std::string> names;    // its name
    };
    struct Plan {
        std::vector<StatementPlan> statements;
        bool query = false;  // the text only reads (a SELECT), so Query::open may run it
    };
    std::shared_ptr<const Plan> plan(const std::string& oracleSql) const;
    std::shared_ptr<const std::vector<std::string>> parameterNamesOf(const std::string& oracleSql) const;

    // Runs a whole script in the backend's own dialect (schema files).
    void executeScript(const std::string& nativeSql);

    // Session user as USER reports it. On PostgreSQL USER is the login; only a
    // superuser's session may name another user (others are refused a name
    // other than their login). Empty: the backend's default.
    std::string sessionUser() const;
    void setSessionUser(const std::string& user);

    // The native handle (sqlite3* or PGconn*), for backend-specific work.
    void* nativeHandle() const;

    bool isAlive();  // a cheap round trip

    // The client-side bound of each statement on a server connection; null on SQLite.
    StatementWatchdog* statementWatchdog() const;

    // The statements kept prepared on this session for reuse; use it only
    // while holding lock().
    StatementCache& statements();

    // Closes the session and opens a new one with the same URL and options
    // (the session's own setup and user included). What lived in the old
    // session goes with it: its prepared statements, settings and temporary state.
    void reconnect();

    // Runs after a login the library makes by itself (not for adopted ones).
    using AfterConnect = std::function<void(Connection&)>;
    static std::shared_ptr<Connection> open(const std::string& url, const ConnectOptions& options,
                                            const AfterConnect& afterConnect);

private:
    Connection() = default;
    struct Impl;
    Backend backend_ = Backend::Sqlite;
    std::string url_;
    std::unique_ptr<soci::session> session_;
    std::unique_ptr<Dialect> dialect_;
    std::unique_ptr<Impl> impl_;
    mutable std::recursive_mutex mutex_;
};

// Aliases ("Data_Base", matched without case) resolve to connections. An alias
// may also have an opener: while no connection is published under it, the
// first statement that resolves it calls the opener (a closed database
// component logs in by itself), so every path to a connection goes through here.
class ConnectionRegistry {
public:
    using Opener = std::function<std::shared_ptr<Connection>()>;

    static ConnectionRegistry& instance();
    void setAlias(const std::string& alias, std::shared_ptr<Connection> connection);
    void removeAlias(const std::string& alias);
    // The published connection, else what the alias's opener opens; throws
    // DbError(Connection) when there is neither, and whatever the opener throws.
    std::shared_ptr<Connection> resolve(const std::string& alias) const;
    bool has(const std::string& alias) const;  // a connection is published (an opener does not count)
    void setOpener(const std::string& alias, Opener opener);
    void removeOpener(const std::string& alias);
    void clear();

private:
    mutable std::mutex mutex_;
    std::map<std::string, std::shared_ptr<Connection>> aliases_;  // upper-cased alias
    std::map<std::string, Opener> openers_;                       // upper-cased alias
};

}  // namespace kirva::db
