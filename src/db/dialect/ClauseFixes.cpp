/*
 * Edits one statement's node list in place so that two Oracle forms suit the backends.
 * removeFromDual walks the list and recurses into groups, asking dualSourceEnd how far a removable
 * source reaches, while addFromToDelete looks only at the first significant nodes of the list it
 * gets. Both can resize the vector, so indexes and iterators taken before a call no longer hold
 * after it.
 */
#include "db/dialect/ClauseFixes.h"

#include <cctype>

#include "db/dialect/Keywords.h"
#include "text/Text.h"

namespace kirva::db::dialect {

namespace {

// Index one past "DUAL [alias]" when DUAL after FROM at `from` is the whole source
// list; npos otherwise (a join, a second table, DUAL as a schema ...).
std::size_t dualSourceEnd(const Nodes& nodes, std::size_t from) {
    const std::size_t dual = skipTrivia(nodes, from + 1, nodes.size());
    if (dual == nodes.size() || !nodes[dual].isWord("DUAL")) return std::string::npos;
    std::size_t end = dual + 1;
    std::size_t next = skipTrivia(nodes, end, nodes.size());
    // In FROM DUAL d WHERE the word d is taken as alias; in FROM DUAL WHERE the keyword is not, so
    // the end stays right after DUAL.
    if (next < nodes.size() && nodes[next].is(TokenKind::Word) &&
        !isKeyword(text::toUpper(nodes[next].token.text))) {
        end = next + 1;  // alias
        next = skipTrivia(nodes, end, nodes.size());
    }
    if (next == nodes.size() || nodes[next].isSymbol(";")) return end;
    if (nodes[next].is(TokenKind::Word) && endsSelectList(text::toUpper(nodes[next].token.text))) return end;
    return std::string::npos;
}

}  // namespace

void removeFromDual(Nodes& nodes) {
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        if (nodes[i].isGroup) {
            removeFromDual(nodes[i].children);
            continue;
        }
        if (!nodes[i].isWord("FROM")) continue;
        const std::size_t end = dualSourceEnd(nodes, i);
        if (end == std::string::npos) continue;
        // The blank before FROM goes too (unless it ends a -- comment); the one after
        // DUAL stays and separates what follows.
        const bool blankBefore =
            i > 0 && nodes[i - 1].is(TokenKind::Space) &&
            !(i > 1 && nodes[i - 2].is(TokenKind::Comment) && nodes[i - 2].token.text.rfind("--", 0) == 0);
        const std::size_t begin = blankBefore ? i - 1 : i;
        // For SELECT 1 FROM DUAL, FROM is node 4 and the blank before it node 3, so nodes 3 to 6
        // go and SELECT 1 remains.
        nodes.erase(nodes.begin() + static_cast<std::ptrdiff_t>(begin),
                    nodes.begin() + static_cast<std::ptrdiff_t>(end));
        i = begin;
        if (begin == 0 || begin >= nodes.size()) continue;
        // Reached when the blank before FROM was kept for a -- comment: the two blanks now touch
        // and become one node, with the line break first.
        if (nodes[begin].is(TokenKind::Space) && nodes[begin - 1].is(TokenKind::Space)) {
            nodes[begin - 1].token.text += nodes[begin].token.text;
            nodes.erase(nodes.begin() + static_cast<std::ptrdiff_t>(begin));
        }
    }
}

void addFromToDelete(Nodes& nodes) {
    const std::size_t del = skipTrivia(nodes, 0, nodes.size());
    if (del == nodes.size() || !nodes[del].isWord("DELETE")) return;
    const std::size_t next = skipTrivia(nodes, del + 1, nodes.size());
    if (next == nodes.size() || nodes[next].isWord("FROM")) return;
    const bool lower = std::islower(static_cast<unsigned char>(nodes[del].token.text[0])) != 0;
    // Inserting at the table name keeps the blank or comment after DELETE in place; the new blank
    // then separates FROM from the name.
    const auto at = nodes.begin() + static_cast<std::ptrdiff_t>(next);
    nodes.insert(at, {Node{{TokenKind::Word, lower ? "from" : "FROM"}, {}, false},
                      Node{{TokenKind::Space, " "}, {}, false}});
}

}  // namespace kirva::db::dialect
