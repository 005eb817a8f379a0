#pragma once
// A process-wide probe that sees every statement just before it runs: each
// Query's Oracle-style text and the BEGIN, COMMIT and ROLLBACK of a
// Transaction. It lets a fault-injection test act at a chosen step of a
// longer operation (cut the server connection, lock the database file) from
// outside the code under test. It runs on the statement's thread while the
// connection's lock is held; what it throws fails that statement. No probe is
// set in production, and then a statement pays one atomic load.

#include <functional>
#include <string>

namespace kirva::db {

class Connection;

using StatementProbe = std::function<void(Connection& connection, const std::string& sql)>;

// Installs the probe (empty: none), from any thread; a statement already
// under way may still call the one it replaces.
void setStatementProbe(StatementProbe probe);

// Called by the layer before a statement runs.
void probeStatement(Connection& connection, const std::string& sql);

}  // namespace kirva::db
