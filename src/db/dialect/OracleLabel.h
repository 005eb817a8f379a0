#pragma once
// Labels of unaliased select items. SQLite labels an expression by its text and
// PostgreSQL by a function name; Oracle by the expression text in upper case
// without blanks. Items the rewrite changes get Oracle's label as an alias.

#include <string>

#include "db/dialect/SyntaxTree.h"

namespace kirva::db::dialect {

// False for a plain column reference (name, alias.name, alias.*, *), whose
// label every backend already reports; true for any other expression.
bool needsLabel(const Nodes& nodes, Range item);

// "nvl(x, 0)" -> "NVL(X,0)"; quoted names keep their case, without the quotes.
std::string oracleLabel(const Nodes& nodes, Range item);

}  // namespace kirva::db::dialect
