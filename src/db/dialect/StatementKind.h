#pragma once
// What kind of statement an Oracle-style text is, read from its tokens (so no
// word inside a literal, a quoted name or a comment counts).

#include <string_view>

namespace kirva::db::dialect {

// True for a statement that only reads: it starts with SELECT or WITH (or a
// parenthesised SELECT) and holds no INSERT, UPDATE, DELETE, MERGE or INTO
// (a data-changing WITH clause, SELECT ... INTO). SELECT ... FOR UPDATE counts
// as a query. What the functions a query calls do is the database's business.
bool isQuery(std::string_view oracleSql);

}  // namespace kirva::db::dialect
