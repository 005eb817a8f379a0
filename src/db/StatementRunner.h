#pragma once
// Runs one backend statement of a plan with its parameters and collects what it
// returns. One runner per backend, each on the backend's own API: SQLite's keeps
// each value's storage class; PostgreSQL's runs libpq's extended protocol.
// With `reuse` the statement is prepared once per session and kept in the
// connection's StatementCache; without it, it is prepared for this run alone.

#include <string>
#include <vector>

#include "db/Connection.h"
#include "db/Query.h"

namespace kirva::db {

struct ResultSet {
    std::vector<std::string> labels;  // as the backend reports them
    std::vector<ColumnClass> classes;
    std::vector<std::vector<Value>> rows;
    long long affected = 0;
};

// The statement's text with positional placeholders, and the parameters in
// placeholder order (each distinct name once).
struct BoundText {
    std::string sql;
    std::vector<const Parameter*> order;
};

// Throws DbError(Parameter) naming a parameter that is unknown or was never bound.
BoundText bindPlaceholders(const Connection::StatementPlan& plan, const std::vector<Parameter>& params,
                           Backend backend, const std::string& context);

ResultSet runSqlite(Connection& c, const BoundText& text, bool wantRows, bool reuse);
ResultSet runPostgres(Connection& c, const BoundText& text, bool wantRows, bool reuse);

}  // namespace kirva::db
