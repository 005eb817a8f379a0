/*
 * Answers word-class questions by linear search in small constexpr tables, with no state or
 * allocation. The comparison is exact, so callers must pass the word already in upper case. The
 * classes overlap: words that are unreserved or that end a select list also count as keywords, so
 * a caller that accepts an unreserved word as an alias has to ask about it separately.
 */
#include "db/dialect/Keywords.h"

#include <algorithm>
#include <array>

namespace kirva::db::dialect {

namespace {
template <std::size_t N>
bool contains(const std::array<std::string_view, N>& words, std::string_view w) {
    return std::find(words.begin(), words.end(), w) != words.end();
}
}  // namespace

bool isKeyword(std::string_view w) {
    // The array size must match the number of entries: with one entry too few, an empty view is
    // left over and matches an empty word; with one too many it does not compile. WHERE and WITH
    // are tested after the table.
    static constexpr std::array<std::string_view, 64> keywords = {
        "ALL",       "AND",     "ANY",       "AS",     "ASC",      "BEGIN",  "BETWEEN",   "BY",
        "COMMIT",    "CONNECT", "CREATE",    "CROSS",  "DELETE",   "DESC",   "DISTINCT",  "DROP",
        "ELSE",      "END",     "ESCAPE",    "EXCEPT", "EXISTS",   "FETCH",  "FOR",       "FROM",
        "FULL",      "GROUP",   "HAVING",    "IN",     "INNER",    "INSERT", "INTERSECT", "INTO",
        "IS",        "JOIN",    "LEFT",      "LIKE",   "MERGE",    "MINUS",  "NATURAL",   "NOT",
        "NOWAIT",    "NULLS",   "OF",        "ON",     "OR",       "ORDER",  "OUTER",     "OVER",
        "PARTITION", "PRIOR",   "RETURNING", "RIGHT",  "ROLLBACK", "SELECT", "SET",       "SOME",
        "START",     "THEN",    "UNION",     "UNIQUE", "UPDATE",   "USING",  "VALUES",    "WHEN"};
    return contains(keywords, w) || w == "WHERE" || w == "WITH";
}

bool isUnreservedKeyword(std::string_view w) {
    static constexpr std::array<std::string_view, 21> words = {
        "BEGIN",     "COMMIT",    "CROSS", "ESCAPE",   "FETCH", "FULL",  "INNER",
        "JOIN",      "LEFT",      "MERGE", "NATURAL",  "NULLS", "OUTER", "OVER",
        "PARTITION", "RETURNING", "RIGHT", "ROLLBACK", "SOME",  "USING", "WHEN"};
    return contains(words, w);
}

bool endsSelectList(std::string_view w) {
    static constexpr std::array<std::string_view, 12> words = {"FROM",   "INTO",   "WHERE",   "GROUP",
                                                               "HAVING", "ORDER",  "UNION",   "INTERSECT",
                                                               "MINUS",  "EXCEPT", "CONNECT", "START"};
    return contains(words, w);
}

bool isKirvaSchema(std::string_view w) {
    static constexpr std::array<std::string_view, 6> schemas = {"KIRVA",     "KIRVA_PCP", "KIRVA_VEN",
                                                                "KIRVA_FIS", "KIRVA_PEC", "KIRVA_MAT"};
    return contains(schemas, w);
}

// The prefix alone is not enough: "V_X" qualifies, while "V_" has size 2 and counts as a routine.
bool isPackageVariableName(std::string_view w) { return w.size() > 2 && w.substr(0, 2) == "V_"; }

}  // namespace kirva::db::dialect
