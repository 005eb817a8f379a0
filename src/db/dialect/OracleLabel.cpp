/*
 * Decides whether a select item needs an explicit label and builds that label from its nodes.
 * needsLabel() checks the shape of the item first, names joined by dots, and then looks for words
 * that make even such a shape something other than a column. oracleLabel() walks the tree
 * recursively and restores the parentheses that groups stand for.
 */
#include "db/dialect/OracleLabel.h"

#include "db/dialect/Keywords.h"
#include "text/Text.h"

namespace kirva::db::dialect {

namespace {

bool isNamePart(const Node& n) { return n.is(TokenKind::Word) || n.is(TokenKind::QuotedName); }

// A single word that is no column: rewritten (SYSDATE, USER) or a literal.
bool isValueWord(const std::string& upper) {
    return upper == "SYSDATE" || upper == "USER" || upper == "NULL" || upper == "TRUE" || upper == "FALSE";
}

void appendLabel(const Nodes& nodes, Range range, std::string& label) {
    for (std::size_t i = range.begin; i < range.end; ++i) {
        const Node& n = nodes[i];
        if (n.isGroup) {
            label += "(";
            appendLabel(n.children, {0, n.children.size()}, label);
            label += ")";
        } else if (n.is(TokenKind::QuotedName)) {
            label += n.token.text.substr(1, n.token.text.size() - 2);
        } else if (!n.isTrivia()) {
            label += text::toUpper(n.token.text);
        }
    }
}

}  // namespace

bool needsLabel(const Nodes& nodes, Range item) {
    std::vector<const Node*> sig;
    for (std::size_t i = item.begin; i < item.end; ++i)
        if (!nodes[i].isTrivia()) sig.push_back(&nodes[i]);
    if (sig.size() == 1 && sig[0]->isSymbol("*")) return false;
    // Names and dots alternate, so a plain reference has an odd count: t.c has three. An empty
    // item also leaves here, which keeps sig[0] below valid.
    if (sig.size() % 2 == 0) return true;
    for (std::size_t k = 0; k < sig.size(); ++k) {
        const bool last = k + 1 == sig.size();
        if (k % 2 == 1 && !sig[k]->isSymbol(".")) return true;
        // A star may stand in a name's place only at the end and after a dot, as in t.*.
        if (k % 2 == 0 && !isNamePart(*sig[k]) && !(last && k > 0 && sig[k]->isSymbol("*"))) return true;
    }
    // Quoted names keep their quotes here, so a column written "USER" is not taken for the word
    // USER.
    const std::string first = text::toUpper(sig[0]->token.text);
    const std::string final = text::toUpper(sig.back()->token.text);
    if (sig.size() == 1) return isValueWord(first) || isKeyword(first);
    return isKirvaSchema(first) || final == "NEXTVAL" || final == "CURRVAL";
}

std::string oracleLabel(const Nodes& nodes, Range item) {
    std::string label;
    appendLabel(nodes, item, label);
    return label;
}

}  // namespace kirva::db::dialect
