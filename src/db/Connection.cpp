#include "db/Connection.h"

#include <soci/postgresql/soci-postgresql.h>
#include <soci/soci.h>
#include <soci/sqlite3/soci-sqlite3.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <optional>
#include <sstream>
#include <string_view>
#include <thread>
#include <unordered_map>

#include "db/DbError.h"
#include "db/ErrorTranslation.h"
#include "db/LiveConnections.h"
#include "db/Query.h"
#include "db/SqlScanner.h"
#include "db/StatementCache.h"
#include "db/dialect/StatementKind.h"
#include "db/postgresql/StatementWatchdog.h"
#include "db/sqlite/SessionState.h"
#include "text/Text.h"

namespace kirva::db {

// SQLite: how long a statement may still wait on a database another session holds.
struct BusyWait {
    std::chrono::milliseconds bound{0};
    std::chrono::steady_clock::time_point since;  // the first refusal of the current wait
};

struct Connection::Impl {
    sqlite::SessionState sqliteState;             // SQLite only: the session's Oracle-side state
    BusyWait sqliteBusyWait;                      // SQLite only: the busy handler's state
    std::string pgUser;                           // PostgreSQL: session user as USER reports it
    std::unique_ptr<StatementWatchdog> watchdog;  // PostgreSQL: the client-side bound of each statement
    mutable std::mutex cacheMutex;
    mutable std::unordered_map<std::string, std::shared_ptr<const Plan>> planCache;
    mutable std::unordered_map<std::string, std::shared_ptr<const std::vector<std::string>>> namesCache;
    StatementCache statements;  // freed before the session closes (declared after it in Connection)
    ConnectOptions options;     // how the session was opened, for reconnect()
    AfterConnect afterConnect;
};

namespace {

// Removes the password from a URL or keyword string before it goes into a message.
std::string redacted(const std::string& url) {
    std::string out = url;
    const auto at = out.find('@');
    const auto scheme = out.find("://");
    if (at != std::string::npos && scheme != std::string::npos) {
        const auto colon = out.find(':', scheme + 3);
        if (colon != std::string::npos && colon < at) out.replace(colon + 1, at - colon - 1, "****");
    }
    const auto pw = out.find("password=");
    if (pw != std::string::npos) {
        const auto end = out.find_first_of(" &", pw);
        out.replace(pw + 9, (end == std::string::npos ? out.size() : end) - pw - 9, "****");
    }
    return out;
}

// TCP keepalives of a server connection: a peer that vanished is noticed
// after about a minute (idle 30 s, then 3 probes 10 s apart).
const std::pair<const char*, const char*> kKeepalives[] = {
    {"keepalives", "1"}, {"keepalives_idle", "30"}, {"keepalives_interval", "10"}, {"keepalives_count", "3"}};

// What a statement on a server connection may take on the client's side: the
// server's own statement timeout plus time for its answer to arrive.
constexpr std::chrono::milliseconds kAnswerGrace{2000};

std::chrono::milliseconds boundedStatementTimeout(const ConnectOptions& o) {
    return std::clamp(o.statementTimeout, std::chrono::milliseconds(100), std::chrono::milliseconds(3600000));
}

std::chrono::milliseconds boundedBusyTimeout(const ConnectOptions& o) {
    return std::clamp(o.busyTimeout, std::chrono::milliseconds(0), std::chrono::milliseconds(600000));
}

// SQLite calls this while another session holds the database: short sleeps (1 ms,
// growing to 5 ms) until the bound has passed since the first refusal; then the
// statement fails as busy. SQLite's own timeout handler sleeps up to 100 ms at a
// time: with several workstations writing one file back to back, a session that
// sleeps that long can find the database taken at each try and run out its whole
// bound (measured: labels waiting 3 to 5 s with 4 processes), where short sleeps
// find it free between two commits.
int waitWhileBusy(void* state, int attempt) {
    auto& wait = *static_cast<BusyWait*>(state);
    const auto now = std::chrono::steady_clock::now();
    if (attempt == 0) wait.since = now;
    const auto waited = now - wait.since;
    if (waited >= wait.bound) return 0;
    const std::chrono::steady_clock::duration pause = std::chrono::milliseconds(attempt < 10   ? 1
                                                                                : attempt < 40 ? 2
                                                                                               : 5);
    std::this_thread::sleep_for(std::min(pause, wait.bound - waited));
    return 1;
}

// Every byte but the unreserved ones as %XX, so a value carries no blank,
// quote, "=" or "&" of its own.
std::string percentEncoded(const char* value) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (const char* v = value; *v; ++v) {
        const auto c = static_cast<unsigned char>(*v);
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// libpq parses the URL (URI or keywords), and the connection goes out as a
// URI whose every value is percent-encoded: SOCI splits its connect string at
// blanks and rebuilds it without quotes, which cut a value with a blank in it
// short and could turn the rest into options of their own; a URI holds no
// blank and no quote for it to split. The URL may set its own connect timeout
// and keepalives; where it does not, ours apply.
std::string libpqConnectUri(const std::string& url, const ConnectOptions& connectOptions) {
    std::string target = url;
    if (url.rfind("postgresql://", 0) != 0 && url.rfind("postgres://", 0) != 0)
        target = url.substr(url.find(':') + 1);  // "postgresql:host=... dbname=..."
    char* error = nullptr;
    PQconninfoOption* options = PQconninfoParse(target.c_str(), &error);
    if (!options) {
        std::string message = error ? error : "URL inválida";
        PQfreemem(error);
        throw DbError(ErrorCategory::Connection, text::trimmed(message), redacted(url));
    }
    std::map<std::string, std::string> defaults(std::begin(kKeepalives), std::end(kKeepalives));
    defaults["connect_timeout"] =
        std::to_string(std::clamp<long long>(connectOptions.connectTimeout.count(), 2, 300));
    std::string uri = "postgresql://";
    char separator = '?';
    const auto add = [&](const std::string& keyword, const char* value) {
        uri += separator + keyword + "=" + percentEncoded(value);
        separator = '&';
    };
    for (PQconninfoOption* o = options; o->keyword; ++o) {
        if (o->val && *o->val)
            add(o->keyword, o->val);
        else if (defaults.count(o->keyword))
            add(o->keyword, defaults[o->keyword].c_str());
    }
    PQconninfoFree(options);
    return uri;
}

// The file path of a "sqlite:PATH" URL. SOCI reads its connect string as
// keyword=value pairs with quoted values and no escapes, so a path holding a
// double quote could end the value and add options of its own: refuse it, and
// any control character. A path that reads as an SQLite URI ("file:...")
// stays a plain file name.
std::string sqlitePath(const std::string& url) {
    std::string path = url.substr(7);
    if (path.empty()) throw DbError(ErrorCategory::Connection, "caminho do banco SQLite vazio", url);
    const bool unsafe = std::any_of(path.begin(), path.end(), [](char c) {
        return c == '"' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f;
    });
    if (unsafe)
        throw DbError(ErrorCategory::Connection,
                      "caminho do banco SQLite inválido (aspas ou caractere de controle)", url);
    // SOCI reads a quoted value that starts with a blank past its end; from
    // the current folder the same file starts with "./".
    if (path.rfind("file:", 0) == 0 || std::isspace(static_cast<unsigned char>(path[0]))) path = "./" + path;
    return path;
}

// Bounds one statement of a server connection (nothing on SQLite).
class BoundedStatement {
public:
    explicit BoundedStatement(const Connection& c)
        : watch_(c.statementWatchdog(),
                 c.statementWatchdog() ? PQsocket(static_cast<PGconn*>(c.nativeHandle())) : -1) {}

private:
    StatementWatchdog::Watch watch_;
};

void runNative(Connection& c, const std::string& sql) {
    BoundedStatement bound(c);
    soci::statement st(c.session());
    st.alloc();
    st.prepare(sql);
    st.define_and_bind();
    st.execute(true);
}

}  // namespace

std::shared_ptr<Connection> Connection::open(const std::string& url, const ConnectOptions& options) {
    return open(url, options, AfterConnect{});
}

std::shared_ptr<Connection> Connection::open(const std::string& url, const ConnectOptions& options,
                                             const AfterConnect& afterConnect) {
    std::shared_ptr<Connection> c(new Connection());
    c->url_ = url;
    c->impl_ = std::make_unique<Impl>();
    c->impl_->options = options;
    c->impl_->afterConnect = afterConnect;
    try {
        if (url.rfind("sqlite:", 0) == 0) {
            const std::string path = sqlitePath(url);
            c->backend_ = Backend::Sqlite;
            c->session_ = std::make_unique<soci::session>(*soci::factory_sqlite3(),
                                                          "db=\"" + path + "\" shared_cache=false");
            auto& state = c->impl_->sqliteState;
            if (!options.user.empty()) state.user = text::toUpper(options.user);
            state.clockOffsetSeconds = options.clockOffsetSeconds;
            // soci-sqlite3.h wraps the SQLite API in its own namespace; the handle is the same object.
            auto* handle = static_cast<::sqlite3*>(c->nativeHandle());
            sqlite::registerOracleFunctions(handle, &state);
            sqlite::registerKirvaRoutines(handle, &state);
            // A database another session holds is waited for, retrying, up to the bound; then "busy".
            c->impl_->sqliteBusyWait.bound = boundedBusyTimeout(options);
            sqlite_api::sqlite3_busy_handler(static_cast<sqlite_api::sqlite3*>(c->nativeHandle()),
                                             waitWhileBusy, &c->impl_->sqliteBusyWait);
            sqlite::createSessionTables(handle);  // reads the file's schema: after the busy wait is set
            runNative(*c, "PRAGMA foreign_keys = ON");
            // The rollback journal, not WAL: WAL's shared index is a memory map of
            // a file beside the database, and a map whose file was cut or can no
            // longer grow ends the process with SIGBUS (on any statement, and in
            // the checkpoint at close). The journal reads and writes through
            // ordinary calls, which fail with an error the layer reports.
            runNative(*c, "PRAGMA journal_mode = DELETE");
        } else if (url.rfind("postgresql:", 0) == 0 || url.rfind("postgres:", 0) == 0) {
            c->backend_ = Backend::PostgreSql;
            c->session_ =
                std::make_unique<soci::session>(*soci::factory_postgresql(), libpqConnectUri(url, options));
            const auto statementTimeout = boundedStatementTimeout(options);
            c->impl_->watchdog = std::make_unique<StatementWatchdog>(statementTimeout + kAnswerGrace);
            // The server ends a statement that runs longer (a lock wait, a runaway query).
            runNative(*c, "SET statement_timeout = " + std::to_string(statementTimeout.count()));
            // orafce's Oracle semantics (substr from 1, date as timestamp) win over pg_catalog;
            // objects created without a schema still go to public.
            runNative(*c, "SET search_path TO public, oracle, pg_catalog");
            runNative(*c, "SET client_min_messages TO warning");
            c->setSessionUser(options.user);
            if (options.clockOffsetSeconds != 0) {
                std::ostringstream sql;
                sql << "SET kirva.clock_offset_seconds = '" << options.clockOffsetSeconds << "'";
                runNative(*c, sql.str());
            }
        } else {
            throw DbError(ErrorCategory::Connection,
                          "URL de banco de dados desconhecida (use sqlite:CAMINHO ou postgresql://...)",
                          redacted(url));
        }
    } catch (const soci::soci_error& e) {
        throw DbError(ErrorCategory::Connection, text::trimmed(e.what()), redacted(url));
    }
    c->dialect_ = Dialect::create(c->backend_);
    LiveConnections::add(c);
    if (afterConnect) afterConnect(*c);
    return c;
}

// The handle is looked up among the open connections before it is touched. The
// adopter shares ownership, so a host that closes its handle while the library
// still runs on it never leaves the library on freed memory; the session ends
// when the last of them lets go.
std::shared_ptr<Connection> Connection::adopt(Connection* hostConnection) {
    if (!hostConnection) throw DbError(ErrorCategory::Connection, "conexão nula");
    std::shared_ptr<Connection> live = LiveConnections::find(hostConnection);
    if (!live)
        throw DbError(
            ErrorCategory::Connection,
            "A conexão recebida não é uma conexão aberta desta biblioteca (inválida ou já fechada)");
    return live;
}

Connection::~Connection() {
    LiveConnections::remove(this);
    // Kept statements belong to the session: SQLite's are freed while it is
    // still open (a handle with live statements does not close); a server frees
    // its own with the session.
    if (!impl_) return;
    if (backend_ == Backend::Sqlite)
        impl_->statements.clear();
    else
        impl_->statements.forget();
}

StatementCache& Connection::statements() { return impl_->statements; }

void Connection::reconnect() {
    std::lock_guard<std::recursive_mutex> guard(mutex_);
    const std::string user = sessionUser();
    std::shared_ptr<Connection> fresh = open(url_, impl_->options, impl_->afterConnect);
    // The old session and its state end with `fresh`, statements first.
    std::swap(session_, fresh->session_);
    std::swap(impl_, fresh->impl_);
    if (sessionUser() != user) setSessionUser(user);
}

std::vector<std::string> Connection::rewrite(const std::string& oracleSql) const {
    std::vector<std::string> out;
    for (const auto& statement : plan(oracleSql)->statements) out.push_back(statement.text);
    return out;
}

namespace {
// Texts are program constants; the bound only guards against a caller that builds texts from data.
constexpr std::size_t kMaxCachedTexts = 4096;
}  // namespace

std::shared_ptr<const Connection::Plan> Connection::plan(const std::string& oracleSql) const {
    {
        std::lock_guard<std::mutex> guard(impl_->cacheMutex);
        const auto it = impl_->planCache.find(oracleSql);
        if (it != impl_->planCache.end()) return it->second;
    }
    auto fresh = std::make_shared<Plan>();
    fresh->query = dialect::isQuery(oracleSql);
    for (auto& text : dialect_->rewrite(oracleSql)) {
        StatementPlan statement;
        for (const auto& token : scanParameters(text)) {
            statement.starts.push_back(token.position);
            statement.lengths.push_back(token.length);
            statement.names.push_back(token.name);
        }
        statement.text = std::move(text);
        fresh->statements.push_back(std::move(statement));
    }
    std::lock_guard<std::mutex> guard(impl_->cacheMutex);
    if (impl_->planCache.size() > kMaxCachedTexts) impl_->planCache.clear();
    impl_->planCache.emplace(oracleSql, fresh);
    return fresh;
}

std::shared_ptr<const std::vector<std::string>> Connection::parameterNamesOf(
    const std::string& oracleSql) const {
    {
        std::lock_guard<std::mutex> guard(impl_->cacheMutex);
        const auto it = impl_->namesCache.find(oracleSql);
        if (it != impl_->namesCache.end()) return it->second;
    }
    auto names = std::make_shared<const std::vector<std::string>>(parameterNames(oracleSql));
    std::lock_guard<std::mutex> guard(impl_->cacheMutex);
    if (impl_->namesCache.size() > kMaxCachedTexts) impl_->namesCache.clear();
    impl_->namesCache.emplace(oracleSql, names);
    return names;
}

void Connection::executeScript(const std::string& nativeSql) {
    std::lock_guard<std::recursive_mutex> guard(mutex_);
    if (backend_ == Backend::Sqlite) {
        char* message = nullptr;
        const int rc = sqlite_api::sqlite3_exec(static_cast<sqlite_api::sqlite3*>(nativeHandle()),
                                                nativeSql.c_str(), nullptr, nullptr, &message);
        if (rc != SQLITE_OK) {
            std::string text = message ? message : "erro no script";
            sqlite_api::sqlite3_free(message);
            const int code =
                sqlite_api::sqlite3_extended_errcode(static_cast<sqlite_api::sqlite3*>(nativeHandle()));
            throw DbError(classifySqliteCode(code, true), text, "script", sqliteCodeText(code));
        }
        return;
    }
    PGconn* conn = static_cast<PGconn*>(nativeHandle());
    PGresult* result = nullptr;
    {
        BoundedStatement bound(*this);
        result = PQexec(conn, nativeSql.c_str());
    }
    const auto status = PQresultStatus(result);
    std::string text = PQresultErrorMessage(result);
    const char* field = PQresultErrorField(result, PG_DIAG_SQLSTATE);
    const std::string state = field ? field : "";
    PQclear(result);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK && status != PGRES_EMPTY_QUERY) {
        const auto category =
            PQstatus(conn) == CONNECTION_OK ? classifySqlState(state) : ErrorCategory::Connection;
        throw DbError(category, text::trimmed(text), "script", state);
    }
}

std::string Connection::sessionUser() const {
    if (backend_ == Backend::Sqlite) return impl_->sqliteState.user;
    return impl_->pgUser;
}

void Connection::setSessionUser(const std::string& user) {
    std::lock_guard<std::recursive_mutex> guard(mutex_);
    if (backend_ == Backend::Sqlite) {
        impl_->sqliteState.user = user.empty() ? "KIRVA" : text::toUpper(user);
        return;
    }
    // USER is the login, which restrictions and permitted companies follow.
    // Only a superuser's session (tools, tests), which may become any user
    // anyway, may name another one; any other session that asks for a name
    // other than its login is refused rather than left reporting its login.
    PGconn* conn = static_cast<PGconn*>(nativeHandle());
    const auto fail = [](PGresult* r) {
        std::string text = PQresultErrorMessage(r);
        PQclear(r);
        throw DbError(ErrorCategory::Connection, text::trimmed(text), "set user");
    };
    BoundedStatement bound(*this);
    PGresult* who = PQexec(conn,
                           "SELECT upper(r.rolname), r.rolsuper FROM pg_catalog.pg_roles r "
                           "WHERE r.rolname = session_user");
    if (PQresultStatus(who) != PGRES_TUPLES_OK || PQntuples(who) != 1) fail(who);
    const std::string login = PQgetvalue(who, 0, 0);
    const bool superuser = std::string_view(PQgetvalue(who, 0, 1)) == "t";
    PQclear(who);
    const std::string wanted = text::toUpper(user);
    if (!superuser) {
        if (!wanted.empty() && wanted != login)
            throw DbError(ErrorCategory::Connection,
                          "o usuário da sessão é o do login (" + login +
                              "); só uma sessão de superusuário pode usar outro usuário",
                          "set user");
        impl_->pgUser = login;
        return;
    }
    const char* values[] = {wanted.c_str()};
    PGresult* r = PQexecParams(conn, "SELECT set_config('kirva.user', $1, false)", 1, nullptr, values,
                               nullptr, nullptr, 0);
    if (PQresultStatus(r) != PGRES_TUPLES_OK) fail(r);
    PQclear(r);
    impl_->pgUser = wanted.empty() ? login : wanted;
}

// SOCI does not export the backends' type information, so the sanitizer's
// dynamic-type check cannot run on these casts.
__attribute__((no_sanitize("vptr"))) void* Connection::nativeHandle() const {
    if (backend_ == Backend::Sqlite)
        return static_cast<soci::sqlite3_session_backend*>(session_->get_backend())->conn_;
    return static_cast<soci::postgresql_session_backend*>(session_->get_backend())->conn_;
}

StatementWatchdog* Connection::statementWatchdog() const { return impl_->watchdog.get(); }

bool Connection::isAlive() {
    std::lock_guard<std::recursive_mutex> guard(mutex_);
    try {
        runNative(*this, "SELECT 1");
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// ---- ParameterList

ParameterList ParameterList::fromLines(const std::string& text) {
    ParameterList list;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const auto eq = line.find('=');
        if (eq == std::string::npos || eq == 0) continue;
        list.items_.emplace_back(line.substr(0, eq), line.substr(eq + 1));
    }
    return list;
}

std::string ParameterList::value(const std::string& key, const std::string& fallback) const {
    const std::string wanted = text::toUpper(key);
    for (const auto& [k, v] : items_)
        if (text::toUpper(k) == wanted) return v;
    return fallback;
}

bool ParameterList::contains(const std::string& key) const {
    const std::string wanted = text::toUpper(key);
    return std::any_of(items_.begin(), items_.end(),
                       [&](const auto& kv) { return text::toUpper(kv.first) == wanted; });
}

void ParameterList::set(const std::string& key, const std::string& value) {
    const std::string wanted = text::toUpper(key);
    for (auto& kv : items_)
        if (text::toUpper(kv.first) == wanted) {
            kv.second = value;
            return;
        }
    items_.emplace_back(key, value);
}

std::string ParameterList::toLines() const {
    std::string out;
    for (const auto& [k, v] : items_) out += k + "=" + v + "\n";
    return out;
}

// ---- ConnectionRegistry

ConnectionRegistry& ConnectionRegistry::instance() {
    static ConnectionRegistry registry;
    return registry;
}

void ConnectionRegistry::setAlias(const std::string& alias, std::shared_ptr<Connection> connection) {
    std::lock_guard<std::mutex> guard(mutex_);
    aliases_[text::toUpper(alias)] = std::move(connection);
}

void ConnectionRegistry::removeAlias(const std::string& alias) {
    std::lock_guard<std::mutex> guard(mutex_);
    aliases_.erase(text::toUpper(alias));
}

std::shared_ptr<Connection> ConnectionRegistry::resolve(const std::string& alias) const {
    const std::string key = text::toUpper(alias);
    Opener opener;
    {
        std::lock_guard<std::mutex> guard(mutex_);
        const auto it = aliases_.find(key);
        if (it != aliases_.end() && it->second) return it->second;
        const auto open = openers_.find(key);
        if (open != openers_.end()) opener = open->second;
    }
    // Outside the lock: the opener logs in and publishes its connection here.
    std::shared_ptr<Connection> opened = opener ? opener() : nullptr;
    if (!opened)
        throw DbError(ErrorCategory::Connection, "Banco de dados '" + alias + "' não está conectado");
    return opened;
}

void ConnectionRegistry::setOpener(const std::string& alias, Opener opener) {
    std::lock_guard<std::mutex> guard(mutex_);
    openers_[text::toUpper(alias)] = std::move(opener);
}

void ConnectionRegistry::removeOpener(const std::string& alias) {
    std::lock_guard<std::mutex> guard(mutex_);
    openers_.erase(text::toUpper(alias));
}

bool ConnectionRegistry::has(const std::string& alias) const {
    std::lock_guard<std::mutex> guard(mutex_);
    return aliases_.count(text::toUpper(alias)) > 0;
}

void ConnectionRegistry::clear() {
    std::lock_guard<std::mutex> guard(mutex_);
    aliases_.clear();
    openers_.clear();
}

}  // namespace kirva::db
