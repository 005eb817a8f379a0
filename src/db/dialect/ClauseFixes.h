#pragma once
// Clause-level fixes made on one statement's nodes before it is written:
// Oracle's FROM DUAL goes (both backends select without FROM) and
// DELETE table gets its FROM.

#include "db/dialect/SyntaxTree.h"

namespace kirva::db::dialect {

// Removes "FROM DUAL [alias]" wherever DUAL is the only source, at any depth.
void removeFromDual(Nodes& nodes);

// "DELETE table ..." -> "DELETE FROM table ..." when the statement starts with DELETE.
void addFromToDelete(Nodes& nodes);

}  // namespace kirva::db::dialect
