/*
 * Routes a text by its first significant word: some texts yield no statement, a BEGIN block is
 * split into its inner statements, and the rest is treated as one SQL statement. The text is
 * tokenized and built into a tree once, and the later steps pass index ranges over those nodes.
 * Clause fixes edit the nodes in place, so they work on copies and run before writer_ produces the
 * text. Constructs that cannot be carried over raise DbError instead of being passed on.
 */
#include "db/dialect/OracleRewriter.h"

#include "db/DbError.h"
#include "db/dialect/ClauseFixes.h"
#include "db/dialect/Lexer.h"
#include "text/Text.h"

namespace kirva::db::dialect {

namespace {

// Being noreturn matters to callers: rewriteBlockStatement() dereferences its optional right after
// a check that ends here.
[[noreturn]] void unsupported(const std::string& what, const Nodes& nodes, Range range) {
    throw DbError(ErrorCategory::Unsupported,
                  what + ": " + text::trimmed(sourceText(nodes, range.begin, range.end)));
}

bool startsWithWord(const Nodes& nodes, Range range, const char* upperWord) {
    const std::size_t s = skipTrivia(nodes, range.begin, range.end);
    return s < range.end && nodes[s].isWord(upperWord);
}

// SQL statements a block may hold as they are; anything else that is not a
// routine call or a package-variable assignment is procedural code.
bool isSqlStatement(const Nodes& nodes, Range range) {
    for (const char* w : {"SELECT", "INSERT", "UPDATE", "DELETE", "MERGE", "WITH", "LOCK"})
        if (startsWithWord(nodes, range, w)) return true;
    return false;
}

// This has to be asked before the fallback to a routine call, which would otherwise put SELECT in
// front of words such as IF or LOOP.
bool isProcedural(const Nodes& nodes, Range range) {
    for (const char* w :
         {"BEGIN", "DECLARE", "IF", "LOOP", "FOR", "WHILE", "EXCEPTION", "RAISE", "RETURN", "GOTO", "EXIT",
          "CASE", "EXECUTE", "OPEN", "FETCH", "CLOSE", "ROLLBACK", "SAVEPOINT"})
        if (startsWithWord(nodes, range, w)) return true;
    return false;
}

// Drops one statement terminator ";" at the end, with the blanks around it.
Nodes withoutTerminator(Nodes nodes) {
    const std::size_t last = previousSignificant(nodes, nodes.size());
    if (last != std::string::npos && nodes[last].isSymbol(";"))
        nodes.erase(nodes.begin() + static_cast<std::ptrdiff_t>(last));
    return nodes;
}

Nodes slice(const Nodes& nodes, Range range) {
    return Nodes(nodes.begin() + static_cast<std::ptrdiff_t>(range.begin),
                 nodes.begin() + static_cast<std::ptrdiff_t>(range.end));
}

}  // namespace

std::vector<std::string> OracleRewriter::rewrite(std::string_view oracleSql) const {
    const Nodes nodes = buildTree(tokenize(oracleSql));
    const Range all{0, nodes.size()};
    const std::size_t first = skipTrivia(nodes, 0, nodes.size());
    if (first == nodes.size()) return {};
    // The session's roles are the caller's business: SET ROLE has no statement here.
    if (nodes[first].isWord("SET") && startsWithWord(nodes, {first + 1, nodes.size()}, "ROLE")) return {};
    // Each statement commits by itself, so there is never anything to commit.
    if (nodes[first].isWord("COMMIT")) return {};
    if (nodes[first].isWord("DECLARE")) unsupported("bloco com DECLARE não é suportado", nodes, all);
    if (nodes[first].isWord("BEGIN")) return rewriteBlock(nodes, first + 1);
    // The final ";" goes first, so that it does not count as a separator in the split below.
    Nodes statement = withoutTerminator(nodes);
    // One text, one statement: a second one would run (PostgreSQL) or be
    // dropped silently (SQLite), and neither is what the caller asked for.
    const std::vector<Range> parts = splitAt(statement, {0, statement.size()}, ";");
    if (parts.size() > 1)
        throw DbError(ErrorCategory::Syntax,
                      "mais de um comando no mesmo texto: " +
                          text::trimmed(sourceText(statement, parts[1].begin, parts[1].end)));
    return {rewriteSql(std::move(statement))};
}

// BEGIN stmt; stmt; ... END;  -> one backend statement per inner statement.
std::vector<std::string> OracleRewriter::rewriteBlock(const Nodes& nodes, std::size_t begin) const {
    std::vector<std::string> out;
    const std::vector<Range> parts = splitAt(nodes, {begin, nodes.size()}, ";");
    bool ended = false;
    for (const Range& part : parts) {
        if (ended) {
            // The ";" after END may leave a part with only blanks or comments, which is accepted;
            // anything else is refused.
            if (skipTrivia(nodes, part.begin, part.end) != part.end)
                unsupported("texto depois do END do bloco", nodes, part);
            continue;
        }
        if (startsWithWord(nodes, part, "END")) {
            // The first and last significant nodes must be the same one, so END has to stand
            // alone: "END IF" and "END name" are refused.
            if (previousSignificant(nodes, part.end, part.begin) != skipTrivia(nodes, part.begin, part.end))
                unsupported("instrução de bloco não suportada", nodes, part);
            ended = true;
            continue;
        }
        std::string statement = rewriteBlockStatement(nodes, part);
        if (!statement.empty()) out.push_back(std::move(statement));
    }
    if (!ended) throw DbError(ErrorCategory::Syntax, "bloco BEGIN sem END");
    return out;
}

// The order of the tests is the rule here: statements without effect, procedural words, SQL,
// assignments, and finally a routine call as the default. SQL is recognised before the search for
// ":=", so only the remaining forms are examined for an assignment.
std::string OracleRewriter::rewriteBlockStatement(const Nodes& nodes, Range range) const {
    if (skipTrivia(nodes, range.begin, range.end) == range.end) return {};
    if (startsWithWord(nodes, range, "COMMIT") || startsWithWord(nodes, range, "NULL")) return {};
    if (isProcedural(nodes, range)) unsupported("instrução de bloco não suportada", nodes, range);
    if (isSqlStatement(nodes, range)) return text::trimmed(rewriteSql(slice(nodes, range)));
    // The first ":=" at this level splits the statement: nodes before it must name a package
    // variable exactly, and those after it are the value. In "kirva.pkg.v_x := 1" the target is
    // the range before the symbol and the value is 1.
    for (std::size_t i = range.begin; i < range.end; ++i) {
        if (!nodes[i].isSymbol(":=")) continue;
        const auto variable = writer_.packageVariable(nodes, {range.begin, i});
        if (!variable) unsupported("atribuição a variável local não é suportada", nodes, range);
        // The value is copied because removeFromDual() changes its argument, while nodes is const
        // and shared by the whole block.
        Nodes value = slice(nodes, {i + 1, range.end});
        removeFromDual(value);
        return spelling_.setPackageVariable(*variable,
                                            text::trimmed(writer_.write(value, {0, value.size()})));
    }
    // What remains is run as a call inside a SELECT, and writeCall() supplies the argument list
    // when the source has none.
    return "SELECT " + text::trimmed(writer_.writeCall(nodes, range));
}

// Taken by value so that both fixes can edit the nodes without touching the caller's tree. The
// size is read after them, since they may change the number of nodes.
std::string OracleRewriter::rewriteSql(Nodes nodes) const {
    removeFromDual(nodes);
    addFromToDelete(nodes);
    return writer_.write(nodes, {0, nodes.size()});
}

}  // namespace kirva::db::dialect
