#pragma once
// Database1: the library's database component behind an alias ("Data_Base").
// Either it adopts a host's open connection (never closed by the library; no
// after-connect steps) or it logs in by itself with its parameter list
// (SERVER NAME, USER NAME, PASSWORD) and runs its after-connect step. While it
// holds a connection the alias resolves to it in the layer's registry.
// The parameter list may change only while the component is closed.

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "db/Connection.h"

namespace kirva::data {

class DatabaseComponent {
public:
    using AfterConnect = std::function<void(const std::shared_ptr<db::Connection>&)>;
    using CloseListener = std::function<void()>;

    explicit DatabaseComponent(std::string alias);
    ~DatabaseComponent();
    DatabaseComponent(const DatabaseComponent&) = delete;
    DatabaseComponent& operator=(const DatabaseComponent&) = delete;

    // The component that serves an alias (matched without case), if any.
    static DatabaseComponent* forAlias(const std::string& alias);

    const std::string& alias() const { return alias_; }
    const db::ParameterList& params() const { return params_; }
    void setParams(db::ParameterList params);  // throws when connected
    void setAfterConnect(AfterConnect step) { afterConnect_ = std::move(step); }

    bool connected() const;
    bool adopted() const;

    // Takes the host's connection without logging in; null adopts nothing.
    void adopt(db::Connection* hostConnection);
    // Closes the attached datasets, then drops an own login or forgets an adopted handle.
    void close();
    // The open connection, logging in first when closed. A failing after-connect
    // step propagates, but the connection stays open. Resolving the alias in the
    // layer's registry comes here too, from any thread; one login at a time.
    std::shared_ptr<db::Connection> connection();

    // Datasets attached to the component close when it closes.
    int addCloseListener(CloseListener listener);
    void removeCloseListener(int id);

    // The URL and options a login with these parameters uses (secrets included: never log it).
    static std::string loginUrl(const db::ParameterList& params);

private:
    void publish();
    std::shared_ptr<db::Connection> login();

    std::string alias_;
    // Guards the connection and the parameter list: a worker thread may be the
    // one whose statement makes a closed component log in.
    mutable std::recursive_mutex mutex_;
    db::ParameterList params_;
    AfterConnect afterConnect_;
    std::shared_ptr<db::Connection> connection_;
    bool adopted_ = false;
    std::map<int, CloseListener> closeListeners_;
    int nextListener_ = 1;
};

}  // namespace kirva::data
