#include "db/dialect/StatementKind.h"

#include "db/dialect/Lexer.h"
#include "db/dialect/SyntaxTree.h"

namespace kirva::db::dialect {

namespace {

// Words by which a statement that starts as a query still writes: a
// data-changing WITH clause (PostgreSQL) or SELECT ... INTO a new table.
bool isWritingWord(const Node& node) {
    for (const char* w : {"INSERT", "UPDATE", "DELETE", "MERGE", "INTO"})
        if (node.isWord(w)) return true;
    return false;
}

bool writes(const Nodes& nodes) {
    std::size_t previous = std::string::npos;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const Node& node = nodes[i];
        if (node.isTrivia()) continue;
        if (node.isGroup) {
            if (writes(node.children)) return true;
        } else if (isWritingWord(node)) {
            // SELECT ... FOR UPDATE locks the rows it reads and changes nothing.
            const bool forUpdate =
                node.isWord("UPDATE") && previous != std::string::npos && nodes[previous].isWord("FOR");
            if (!forUpdate) return true;
        }
        previous = i;
    }
    return false;
}

bool startsAsQuery(const Nodes& nodes) {
    const std::size_t first = skipTrivia(nodes, 0, nodes.size());
    if (first == nodes.size()) return false;
    if (nodes[first].isGroup) return startsAsQuery(nodes[first].children);
    return nodes[first].isWord("SELECT") || nodes[first].isWord("WITH");
}

}  // namespace

bool isQuery(std::string_view oracleSql) {
    const Nodes nodes = buildTree(tokenize(oracleSql));
    return startsAsQuery(nodes) && !writes(nodes);
}

}  // namespace kirva::db::dialect
