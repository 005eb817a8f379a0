#pragma once
// Tokens nested by parentheses: each "( ... )" becomes one group node whose
// children are the tokens inside. Rules then see a call's arguments, a
// sub-select or a column list as one unit, at any depth.

#include <string>
#include <vector>

#include "db/dialect/Token.h"

namespace kirva::db::dialect {

struct Node {
    Token token;                 // for a group: the "(" token
    std::vector<Node> children;  // a group's content, without the parentheses
    bool isGroup = false;

    bool isTrivia() const { return !isGroup && token.isTrivia(); }
    bool isWord(const char* upperWord) const { return !isGroup && token.isWord(upperWord); }
    bool isSymbol(const char* s) const { return !isGroup && token.isSymbol(s); }
    bool is(TokenKind kind) const { return !isGroup && token.kind == kind; }
};

using Nodes = std::vector<Node>;

// Throws DbError(Syntax) when parentheses do not balance.
Nodes buildTree(const std::vector<Token>& tokens);

// The source text of a node or of nodes [begin, end), exactly as written.
std::string sourceText(const Node& node);
std::string sourceText(const Nodes& nodes, std::size_t begin, std::size_t end);

// Index of the first node at or after `from` (before `end`) that is not a blank
// or a comment; `end` when there is none.
std::size_t skipTrivia(const Nodes& nodes, std::size_t from, std::size_t end);
// Index of the last significant node before `before` (not below `begin`); npos when none.
std::size_t previousSignificant(const Nodes& nodes, std::size_t before, std::size_t begin = 0);

// Splits [begin, end) at the top-level symbol `separatorSymbol` ("," or ";");
// returns the [begin, end) ranges between them.
struct Range {
    std::size_t begin;
    std::size_t end;
};
std::vector<Range> splitAt(const Nodes& nodes, Range range, const char* separatorSymbol);

}  // namespace kirva::db::dialect
