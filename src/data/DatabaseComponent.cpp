/*
 * Keeps one database connection per alias and makes the registry agree with it. A request through
 * connection() logs in when nothing is open: loginUrl() turns the parameters into a URL, login()
 * opens it, publishes it under the alias and then runs the after-connect step. adopt() publishes a
 * host's connection instead, without that step. close() undoes either, telling the listeners
 * first. The lock is recursive because these methods call each other while holding it.
 */
#include "data/DatabaseComponent.h"

#include <QString>
#include <QUrl>
#include <mutex>
#include <vector>

#include "data/LibrarySettings.h"
#include "db/DbError.h"
#include "text/UnicodeText.h"

namespace kirva::data {

namespace {

// Live components by upper-cased alias (the user-interface thread creates and destroys them).
std::map<std::string, DatabaseComponent*>& components() {
    static std::map<std::string, DatabaseComponent*> byAlias;
    return byAlias;
}

// Masks each copy of the secret with four asterisks. An empty secret returns early, since an empty
// search string matches at every position and the loop would not end.
std::string withoutSecret(std::string text, const std::string& secret) {
    if (secret.empty()) return text;
    // The search resumes after the mask, so a secret that itself consists of asterisks is not
    // found again inside it.
    for (auto at = text.find(secret); at != std::string::npos; at = text.find(secret, at + 4))
        text.replace(at, secret.size(), "****");
    return text;
}

// Keeps characters such as & or = in a value from being read as URL syntax: a&b becomes a%26b.
std::string percentEncoded(const std::string& text) {
    return QString::fromUtf8(QUrl::toPercentEncoding(QString::fromStdString(text))).toStdString();
}

// Quotes a value for a keyword=value connection string, with a backslash before each quote or
// backslash, so o'x becomes 'o\'x' and spaces stay inside the value.
std::string quotedKeyword(const std::string& text) {
    std::string out = "'";
    for (char c : text) {
        if (c == '\\' || c == '\'') out += '\\';
        out += c;
    }
    return out + "'";
}

}  // namespace

// Every statement on the alias (routines, queries, datasets, the engine's
// threads) resolves it through the registry; while the component is closed the
// registry asks it to log in.
DatabaseComponent::DatabaseComponent(std::string alias) : alias_(std::move(alias)) {
    // A later component with the same alias, in any letter case, takes over this entry.
    components()[text::toUpperUnicode(alias_)] = this;
    db::ConnectionRegistry::instance().setOpener(alias_, [this] { return connection(); });
}

DatabaseComponent::~DatabaseComponent() {
    // The opener captures this object, so it goes first; the registry must not call it for a
    // component that is being torn down.
    db::ConnectionRegistry::instance().removeOpener(alias_);
    try {
        close();
    } catch (...) {
        // A listener that fails while the module goes away has nothing left to tell.
    }
    auto it = components().find(text::toUpperUnicode(alias_));
    // Erases the entry only if it is still this component's; a newer one may have replaced it.
    if (it != components().end() && it->second == this) components().erase(it);
}

DatabaseComponent* DatabaseComponent::forAlias(const std::string& alias) {
    auto it = components().find(text::toUpperUnicode(alias));
    return it == components().end() ? nullptr : it->second;
}

// Replaces the whole list, not single keys; the new values take effect at the next login.
void DatabaseComponent::setParams(db::ParameterList params) {
    std::lock_guard<std::recursive_mutex> guard(mutex_);
    if (connection_)
        throw db::DbError(db::ErrorCategory::Other,
                          "Não é possível alterar os parâmetros de " + alias_ + " com a conexão aberta");
    params_ = std::move(params);
}

void DatabaseComponent::publish() { db::ConnectionRegistry::instance().setAlias(alias_, connection_); }

// Whatever was open is closed first, listeners included. A null pointer returns before that and
// leaves the current connection as it is.
void DatabaseComponent::adopt(db::Connection* hostConnection) {
    if (hostConnection == nullptr) return;
    std::lock_guard<std::recursive_mutex> guard(mutex_);
    close();
    connection_ = db::Connection::adopt(hostConnection);
    // Set after close(), which resets the flag.
    adopted_ = true;
    publish();
}

void DatabaseComponent::close() {
    std::lock_guard<std::recursive_mutex> guard(mutex_);
    // Works on a copy, so a listener may remove itself or others without breaking the loop. The
    // listeners run while the connection is still held, before the alias and the handle go.
    std::vector<CloseListener> listeners;
    for (const auto& [id, listener] : closeListeners_) listeners.push_back(listener);
    for (const auto& listener : listeners) listener();
    db::ConnectionRegistry::instance().removeAlias(alias_);
    connection_.reset();
    adopted_ = false;
}

// The check and the login share one lock, so of two threads that find the component closed, the
// second waits and gets the first one's connection.
std::shared_ptr<db::Connection> DatabaseComponent::connection() {
    std::lock_guard<std::recursive_mutex> guard(mutex_);
    if (!connection_) login();
    return connection_;
}

bool DatabaseComponent::connected() const {
    std::lock_guard<std::recursive_mutex> guard(mutex_);
    return static_cast<bool>(connection_);
}

bool DatabaseComponent::adopted() const {
    std::lock_guard<std::recursive_mutex> guard(mutex_);
    return adopted_;
}

// Picks the form by the prefix of SERVER NAME. An sqlite: value is returned unchanged, a
// PostgreSQL URL gets the login as query parameters, and other postgresql: text gets it as
// keywords. Empty user or password values are left out.
std::string DatabaseComponent::loginUrl(const db::ParameterList& params) {
    const std::string server = params.value("SERVER NAME");
    const std::string user = params.value("USER NAME");
    const std::string password = params.value("PASSWORD");
    if (server.rfind("sqlite:", 0) == 0) return server;
    if (server.rfind("postgresql://", 0) == 0 || server.rfind("postgres://", 0) == 0) {
        std::string url = server;
        char separator = server.find('?') == std::string::npos ? '?' : '&';
        if (!user.empty()) {
            url += separator + std::string("user=") + percentEncoded(user);
            separator = '&';
        }
        if (!password.empty()) url += separator + std::string("password=") + percentEncoded(password);
        return url;
    }
    if (server.rfind("postgresql:", 0) == 0) {
        std::string url = server;
        if (!user.empty()) url += " user=" + quotedKeyword(user);
        if (!password.empty()) url += " password=" + quotedKeyword(password);
        return url;
    }
    if (server.empty())
        throw db::DbError(db::ErrorCategory::Connection, "Parâmetro SERVER NAME não informado");
    throw db::DbError(db::ErrorCategory::Connection,
                      "SERVER NAME deve ser sqlite:CAMINHO ou postgresql://... (recebido: " + server + ")");
}

// A login of the component's own. The password never reaches a message: the
// layer redacts URLs, and this removes any copy of it that a driver quoted.
std::shared_ptr<db::Connection> DatabaseComponent::login() {
    const std::string password = params_.value("PASSWORD");
    db::ConnectOptions options = LibrarySettings().connectOptions();
    options.user = params_.value("USER NAME");
    try {
        // The member is assigned only when open() succeeds, so a failed login leaves the component
        // closed and the next request tries again.
        connection_ = db::Connection::open(loginUrl(params_), options);
    } catch (const db::DbError& e) {
        throw db::DbError(e.category(), withoutSecret(e.what(), password),
                          withoutSecret(e.context(), password));
    }
    adopted_ = false;
    publish();
    // Runs last, with the connection already stored, so a step that calls connection() gets this
    // one instead of starting a second login.
    if (afterConnect_) afterConnect_(connection_);
    return connection_;
}

// Returns the id that removeCloseListener() takes; ids count up from 1 and are not reused.
int DatabaseComponent::addCloseListener(CloseListener listener) {
    const int id = nextListener_++;
    closeListeners_[id] = std::move(listener);
    return id;
}

void DatabaseComponent::removeCloseListener(int id) { closeListeners_.erase(id); }

}  // namespace kirva::data
