#pragma once
// One database transaction on a connection, held for as long as the object
// lives: it takes the connection's lock first, so no other thread's statement
// can slip into it, and keeps that lock until it is destroyed, also after a
// commit or a rollback (the caller may still tidy up session state under it).
// Not committed by the time it is destroyed: rolled back. Keep it short and
// never show a dialog or print while one is open: every other user of the
// connection waits for it.
//
// Opened while the connection is already inside a transaction, it joins that
// one: its commit and rollback leave the outer transaction to decide.

#include <memory>
#include <mutex>
#include <string>

#include "db/Connection.h"

namespace kirva::db {

class Transaction {
public:
    explicit Transaction(std::shared_ptr<Connection> connection);
    // The alias ("Data_Base" and the like) resolved through ConnectionRegistry.
    explicit Transaction(const std::string& databaseAlias);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // Throws DbError when the database refuses the commit; the transaction is then rolled back.
    void commit();
    // Never throws: a rollback that fails leaves nothing to keep (the session ends the transaction).
    void rollback() noexcept;

    bool active() const { return open_; }
    bool joined() const { return joined_; }
    Connection& connection() { return *connection_; }

private:
    void run(const char* sql);
    std::shared_ptr<Connection> connection_;
    std::unique_lock<std::recursive_mutex> lock_;
    bool open_ = false;
    bool joined_ = false;
};

}  // namespace kirva::db
