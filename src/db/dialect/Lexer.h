#pragma once
// Splits Oracle-style SQL into tokens. String literals, quoted identifiers and
// comments are single tokens, so no rule can ever look inside them.

#include <string_view>
#include <vector>

#include "db/dialect/Token.h"

namespace kirva::db::dialect {

// Throws DbError(Syntax) on an unterminated literal, quoted name or comment.
std::vector<Token> tokenize(std::string_view sql);

}  // namespace kirva::db::dialect
