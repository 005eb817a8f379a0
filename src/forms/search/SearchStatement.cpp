/*
 * Builds the parts of a search statement: operator words become SQL comparisons, columns become
 * expressions in the chosen letter case, and marker lines show where the WHERE and ORDER BY
 * clauses sit. The searched value travels beside the SQL as a parameter. Markers are written back
 * with their clauses, so the next search can find and replace them.
 */
#include "forms/search/SearchStatement.h"

#include "text/Text.h"

namespace kirva::forms {

// Blanks around the value are dropped first. \" ana \" becomes %ana% for \"Contendo\", ana% for
// \"Iniciado\" and %ana for \"Finalizado\"; another word is used as the SQL operator itself, with
// the plain value.
SearchCondition searchCondition(const QString& operador, const QString& valor) {
    const std::string v = valor.trimmed().toStdString();
    const std::string parameter = std::string(":") + kSearchParameter + " ";
    if (operador == "Contendo") return {"LIKE " + parameter, "%" + v + "%"};
    if (operador == "Iniciado") return {"LIKE " + parameter, v + "%"};
    if (operador == "Finalizado") return {"LIKE " + parameter, "%" + v};
    return {operador.toStdString() + " " + parameter, v};
}

std::string quotedName(const std::string& name) { return text::quotedIdentifier(name); }

// PostgreSQL's LIKE takes a backslash as its escape character, so a\\b has to become a\\\\b to
// match itself. The wildcards % and _ are left as they are.
std::string likePattern(const std::string& pattern, db::Backend backend) {
    if (backend != db::Backend::PostgreSql) return pattern;
    std::string out;
    for (char c : pattern) out += c == '\\' ? std::string("\\\\") : std::string(1, c);
    return out;
}

bool isLikeOperator(const QString& operador) {
    return operador == "Contendo" || operador == "Iniciado" || operador == "Finalizado";
}

std::string columnExpression(const std::string& field, LetterCase letterCase, db::ColumnClass columnClass,
                             bool likeOperator) {
    std::string column = quotedName(field);
    // LIKE, Upper and Lower need text, so numbers and dates are converted first. An identical-case
    // comparison such as \"=\" keeps the column's own type.
    const bool asText = likeOperator || letterCase != LetterCase::Identical;
    if (asText && columnClass == db::ColumnClass::Number) column = "TO_CHAR(" + column + ")";
    if (asText && columnClass == db::ColumnClass::DateTime) column = "TO_CHAR(" + column + ", 'DD/MM/YYYY')";
    switch (letterCase) {
        case LetterCase::Upper:
            return "Upper(" + column + ")";
        case LetterCase::Lower:
            return "Lower(" + column + ")";
        case LetterCase::Identical:
            break;
    }
    return column;
}

QString applyLetterCase(const QString& text, LetterCase letterCase) {
    switch (letterCase) {
        case LetterCase::Upper:
            return text.toUpper();
        case LetterCase::Lower:
            return text.toLower();
        case LetterCase::Identical:
            break;
    }
    return text;
}

// Matches the text anywhere in a line; the last such line wins, and -1 means none.
int lastLineWith(const std::vector<std::string>& lines, const char* text) {
    for (int i = static_cast<int>(lines.size()) - 1; i >= 0; --i)
        if (lines[static_cast<std::size_t>(i)].find(text) != std::string::npos) return i;
    return -1;
}

void placeSearchClause(std::vector<std::string>& lines, const std::string& condition) {
    int w = lastLineWith(lines, kWhereMarker);
    const int o = lastLineWith(lines, kOrderByMarker);
    // With no search clause yet, it goes before the order marker or at the end. For SELECT,
    // marker, ORDER BY both indexes are 1, so nothing is erased; at the next search they are 1 and
    // 3, and the old two lines make way.
    if (w < 0) w = o >= 0 ? o : static_cast<int>(lines.size());
    if (o > w) lines.erase(lines.begin() + w, lines.begin() + o);
    lines.insert(lines.begin() + w, kWhereMarker);
    lines.insert(lines.begin() + w + 1, "WHERE " + condition);
}

void placeTitleOrder(std::vector<std::string>& lines, const std::string& field) {
    const int o = lastLineWith(lines, kOrderByMarker);
    // Everything from the marker to the end goes, so nothing but the ordering may follow it.
    if (o >= 0) lines.erase(lines.begin() + o, lines.end());
    lines.push_back(kOrderByMarker);
    lines.push_back("ORDER BY " + quotedName(field));
}

}  // namespace kirva::forms
