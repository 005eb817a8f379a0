#pragma once
// Runs one backend statement of a plan with its parameters and collects what it
// returns. One runner per backend: SQLite is driven through its own API, which
// keeps each value's storage class; PostgreSQL through SOCI.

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

ResultSet runSqlite(Connection& c, const BoundText& text, bool wantRows);
ResultSet runSoci(Connection& c, const BoundText& text, bool wantRows);

}  // namespace kirva::db
