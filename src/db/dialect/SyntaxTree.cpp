/*
 * Turns the flat token list into nested nodes by recursive descent, then offers index-based
 * helpers to walk one nesting level and to turn nodes back into text. Blanks and comments stay in
 * the tree as nodes, so callers step over them with the skipping helpers.
 */
#include "db/dialect/SyntaxTree.h"

#include "db/DbError.h"

namespace kirva::db::dialect {

namespace {

// Returns the index after the last token consumed. For f(a) the inner call starts at 2, meets ")"
// at 3 and returns 4, where the outer loop resumes.
std::size_t fill(const std::vector<Token>& tokens, std::size_t pos, Nodes& out, bool insideGroup) {
    while (pos < tokens.size()) {
        const Token& t = tokens[pos];
        if (t.isSymbol(")")) {
            if (!insideGroup) throw DbError(ErrorCategory::Syntax, "parêntese ')' sem par na instrução SQL");
            return pos + 1;
        }
        if (t.isSymbol("(")) {
            Node group{t, {}, true};
            pos = fill(tokens, pos + 1, group.children, true);
            out.push_back(std::move(group));
            continue;
        }
        out.push_back(Node{t, {}, false});
        ++pos;
    }
    if (insideGroup) throw DbError(ErrorCategory::Syntax, "parêntese '(' sem par na instrução SQL");
    return pos;
}

}  // namespace

Nodes buildTree(const std::vector<Token>& tokens) {
    Nodes nodes;
    fill(tokens, 0, nodes, false);
    return nodes;
}

std::string sourceText(const Node& node) {
    if (!node.isGroup) return node.token.text;
    return "(" + sourceText(node.children, 0, node.children.size()) + ")";
}

std::string sourceText(const Nodes& nodes, std::size_t begin, std::size_t end) {
    std::string text;
    for (std::size_t i = begin; i < end; ++i) text += sourceText(nodes[i]);
    return text;
}

std::size_t skipTrivia(const Nodes& nodes, std::size_t from, std::size_t end) {
    while (from < end && nodes[from].isTrivia()) ++from;
    return from;
}

// `before` itself is excluded; npos marks no match because 0 is a valid index.
std::size_t previousSignificant(const Nodes& nodes, std::size_t before, std::size_t begin) {
    while (before > begin) {
        --before;
        if (!nodes[before].isTrivia()) return before;
    }
    return std::string::npos;
}

// Separators inside a group are not seen. Nodes a , b give {0,1} and {2,3}; an empty range still
// gives one empty part.
std::vector<Range> splitAt(const Nodes& nodes, Range range, const char* separatorSymbol) {
    std::vector<Range> parts;
    std::size_t start = range.begin;
    for (std::size_t i = range.begin; i < range.end; ++i) {
        if (nodes[i].isSymbol(separatorSymbol)) {
            parts.push_back({start, i});
            start = i + 1;
        }
    }
    parts.push_back({start, range.end});
    return parts;
}

}  // namespace kirva::db::dialect
