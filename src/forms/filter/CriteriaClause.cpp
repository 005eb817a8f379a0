/*
 * Builds the text of WHERE conditions in one pass over the criteria rows. criteriaLines asks for
 * the column class of a row's field, finds the operator in a single table and has valueOf write
 * the operand, which goes through literal to get the quoting or checking that suits the class. Bad
 * input leaves as an exception, so a caller gets the complete list of lines or none at all. The
 * same table supplies operatorWords, so the words offered and the words understood cannot drift
 * apart.
 */
#include "forms/filter/CriteriaClause.h"

#include <QDate>
#include <QString>
#include <charconv>
#include <cmath>

#include "data/DateFormat.h"
#include "db/DbError.h"
#include "text/Text.h"

namespace kirva::forms {

namespace {

using text::quoted;

std::string trim(const std::string& s) { return text::trimmed(s); }

std::string upper(const std::string& s) { return text::toUpper(s); }

// A number as the user types it ("10", "-2.5", "2,5"), written in plain SQL notation.
std::string numberLiteral(const std::string& text) {
    std::string s = text;
    // A decimal comma becomes a point, so "2,5" is read as 2.5. When a point is present the comma
    // stays, and "1.234,5" is refused below because from_chars stops at the comma.
    if (s.find(',') != std::string::npos && s.find('.') == std::string::npos) s[s.find(',')] = '.';
    double value = 0;
    const char* end = s.data() + s.size();
    const auto [ptr, ec] = std::from_chars(s.data(), end, value);
    // from_chars also reads "inf" and "nan", which SQL would take for column names.
    if (s.empty() || ec != std::errc() || ptr != end || !std::isfinite(value))
        throw InvalidCriterion("valor não numérico: " + text);
    return db::Value::formatNumber(value);
}

std::string dateLiteral(const std::string& text) {
    const auto date = parseShortDate(text);
    if (!date) throw InvalidDate(text);
    const auto p = date->parts();
    const QString dmy = QString("%1/%2/%3")
                            .arg(p.day, 2, 10, QChar('0'))
                            .arg(p.month, 2, 10, QChar('0'))
                            .arg(p.year, 4, 10, QChar('0'));
    return "TO_DATE('" + dmy.toStdString() + "', 'DD-MM-YYYY')";
}

// Expects a trimmed value: from_chars skips no blanks, so " 10" would be refused as a number.
// Classes other than Text and DateTime are written as numbers.
std::string literal(const std::string& value, db::ColumnClass kind) {
    switch (kind) {
        case db::ColumnClass::Text:
            return quoted(value, '\'');
        case db::ColumnClass::DateTime:
            return dateLiteral(value);
        default:
            return numberLiteral(value);
    }
}

// The DENTRO list: items split at commas, trimmed, a typed pair of enclosing quotes removed.
std::string inList(const std::string& list, db::ColumnClass kind) {
    if (trim(list).empty()) throw InvalidCriterion("lista vazia");
    std::string out = "(";
    // The text list "'a', b" gives ('a', 'b'). A comma separates even between digits, so "2,5" in
    // a numeric list is the two items 2 and 5.
    std::size_t start = 0;
    while (true) {
        const auto comma = list.find(',', start);
        std::string item =
            trim(list.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (item.size() >= 2 && item.front() == '\'' && item.back() == '\'')
            item = item.substr(1, item.size() - 2);
        // start is 0 for the first item alone, as later ones begin after a comma. An empty item
        // becomes an empty literal in a text list and is refused in a numeric or date list.
        out += (start == 0 ? "" : ", ") + literal(item, kind);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return out + ")";
}

struct OperatorSql {
    const char* word;
    const char* sql;
    const char* before;  // LIKE wildcard before the value
    const char* after;
};

// The words must be upper case, because operatorOf compares them with upper-cased input, and must
// stay sorted, because operatorWords returns them in table order.
const OperatorSql kOperators[] = {
    {"CONTENDO", "LIKE", "%", "%"}, {"DENTRO", "IN", "", ""},        {"DIFERENTE", "<>", "", ""},
    {"ENTRE", "BETWEEN", "", ""},   {"FINALIZADO", "LIKE", "%", ""}, {"IGUAL", "=", "", ""},
    {"INICIADO", "LIKE", "", "%"},  {"MAIOR", ">", "", ""},          {"MAIOR IGUAL", ">=", "", ""},
    {"MENOR", "<", "", ""},         {"MENOR IGUAL", "<=", "", ""},   {"NULO", "IS NULL", "", ""},
};

const OperatorSql& operatorOf(const std::string& word) {
    const std::string w = upper(trim(word));
    for (const auto& op : kOperators)
        if (w == op.word) return op;
    throw InvalidCriterion("operador desconhecido: " + word);
}

std::string valueOf(const Criterion& row, const OperatorSql& op, db::ColumnClass kind) {
    const std::string name = op.word;
    if (name == "NULO") return "";
    if (name == "DENTRO") return inList(row.valor1, kind);
    // The wildcards are added before the value is checked, so the LIKE operators work for text
    // fields alone: CONTENDO with "10" on a numeric field becomes "%10%", which numberLiteral
    // refuses.
    const std::string first = literal(op.before + trim(row.valor1) + op.after, kind);
    if (name != "ENTRE") return first;
    return first + " AND " + literal(trim(row.valor2), kind);
}

}  // namespace

const std::vector<std::string>& operatorWords() {
    static const std::vector<std::string> words = [] {
        std::vector<std::string> w;
        for (const auto& op : kOperators) w.emplace_back(op.word);
        return w;
    }();
    return words;
}

std::optional<db::TDateTime> parseShortDate(const std::string& text) {
    // The format's tokens in order (d/dd, m/mm, yy/yyyy) against the text's numbers.
    const QString format = QString::fromStdString(data::shortDateFormat()).toLower();
    const QString typed = QString::fromStdString(trim(text));
    QList<QString> tokens, numbers;
    for (int i = 0; i < format.size();) {
        if (!format[i].isLetter()) {
            ++i;
            continue;
        }
        int j = i;
        while (j < format.size() && format[j] == format[i]) ++j;
        tokens << format.mid(i, j - i);
        i = j;
    }
    for (int i = 0; i < typed.size();) {
        if (!typed[i].isDigit()) {
            // Only the format's own separators may stand between the numbers.
            if (typed[i].isLetter() || !format.contains(typed[i])) return std::nullopt;
            ++i;
            continue;
        }
        int j = i;
        while (j < typed.size() && typed[j].isDigit()) ++j;
        numbers << typed.mid(i, j - i);
        i = j;
    }
    if (tokens.size() != 3 || numbers.size() != 3) return std::nullopt;
    int day = 0, month = 0, year = 0;
    // Number i belongs to token i: with dd/mm/yyyy, "5/3/24" is day 5, month 3, year 2024. Years
    // of one or two digits split at 50, so 49 means 2049 and 50 means 1950.
    for (int i = 0; i < 3; ++i) {
        const int n = numbers[i].toInt();
        if (tokens[i].startsWith('d')) day = n;
        if (tokens[i].startsWith('m')) month = n;
        if (tokens[i].startsWith('y')) year = numbers[i].size() <= 2 ? (n < 50 ? 2000 + n : 1900 + n) : n;
    }
    // toInt yields 0 for a run of digits too long for an int, and QDate accepts no day, month or
    // year 0.
    if (!QDate(year, month, day).isValid() || numbers[0].size() > 2 || numbers[1].size() > 2)
        return std::nullopt;
    return db::TDateTime::fromParts(year, month, day);
}

std::vector<std::string> criteriaLines(const std::vector<Criterion>& rows,
                                       const FieldClassLookup& fieldClass) {
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Criterion& row = rows[i];
        const std::string field = trim(row.campo);
        const auto kind = fieldClass(field);
        if (!kind) throw db::DbError(db::ErrorCategory::NoData, "Campo '" + field + "' não encontrado");
        std::string connector;
        // Any connector other than OU counts as AND, and the first row's is ignored. No
        // parentheses are added, so AND binds tighter than OR as usual in SQL.
        if (i > 0) connector = upper(trim(row.conector)) == "OU" ? "OR" : "AND";
        const OperatorSql& op = operatorOf(row.operador);
        lines.push_back(connector + "  " + quoted(field, '"') + " " + op.sql + " " + valueOf(row, op, *kind));
    }
    return lines;
}

}  // namespace kirva::forms
