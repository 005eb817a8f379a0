#pragma once
// Turns one Oracle-style text (a statement, or a BEGIN ... END; block of simple
// statements) into the backend statements with the same effect, in order.

#include <string>
#include <string_view>
#include <vector>

#include "db/dialect/ExpressionWriter.h"
#include "db/dialect/Spelling.h"

namespace kirva::db::dialect {

class OracleRewriter {
public:
    explicit OracleRewriter(const Spelling& spelling) : spelling_(spelling), writer_(spelling) {}

    std::vector<std::string> rewrite(std::string_view oracleSql) const;

private:
    std::vector<std::string> rewriteBlock(const Nodes& nodes, std::size_t begin) const;
    // One statement inside a block; empty when it has no effect here (COMMIT, NULL).
    std::string rewriteBlockStatement(const Nodes& nodes, Range range) const;
    std::string rewriteSql(Nodes nodes) const;

    const Spelling& spelling_;
    ExpressionWriter writer_;
};

}  // namespace kirva::db::dialect
