#pragma once
// One explicit transaction around native scripts, so a schema or demo install is
// all or nothing: rolled back unless commit() was reached. Holds the
// connection's lock for its lifetime so no other thread's statement slips in.

#include <mutex>

#include "db/Connection.h"

namespace kirva::schema {

class ScriptTransaction {
public:
    explicit ScriptTransaction(db::Connection& connection);
    ~ScriptTransaction();
    ScriptTransaction(const ScriptTransaction&) = delete;
    ScriptTransaction& operator=(const ScriptTransaction&) = delete;

    void commit();

private:
    db::Connection& connection_;
    std::lock_guard<std::recursive_mutex> guard_;
    bool open_ = false;
};

}  // namespace kirva::schema
