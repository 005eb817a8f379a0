#include "printing/export/ExportField.h"

#include <cmath>
#include <optional>

#include "db/DbError.h"
#include "text/Text.h"

namespace kirva::printing {

namespace {

enum class Content { Constant, Number, DateTime, Text, Other };

// The parts of a field's expression, as SQL text.
struct Parts {
    std::string column;  // K: the data column as a quoted identifier
    std::string text;    // Q: the constant as a literal
    std::string format;  // F
    std::string width;   // T
};

Content contentOfColumn(db::ColumnClass kind) {
    switch (kind) {
        case db::ColumnClass::Number:
            return Content::Number;
        case db::ColumnClass::DateTime:
            return Content::DateTime;
        case db::ColumnClass::Text:
            return Content::Text;
        case db::ColumnClass::Other:
            break;
    }
    return Content::Other;
}

// A width or a record order as the statement takes it: a whole number, never
// the stored text itself (a NUMBER column of SQLite keeps any text it is given).
// Nothing when unset, as before any width was stored. A record order is part
// of a column alias, so it has no sign.
std::string wholeNumber(const db::Value& value, bool noSign = false) {
    if (value.isNull()) return {};
    const double d = value.asDouble();
    if (!std::isfinite(d) || std::fabs(d) >= 1e15 || (noSign && d < 0))
        throw db::DbError(db::ErrorCategory::Conversion,
                          "'" + value.asString() + "' não é um número inteiro");
    return db::Value::formatNumber(std::trunc(d));
}

std::string numberExpr(const Parts& p) {
    return "TO_CHAR(" + p.column + ", " + p.format + ", " + kNumericNls + ")";
}
std::string dateExpr(const Parts& p) { return "TO_CHAR(" + p.column + ", " + p.format + ")"; }

// Fixed-width records pad every field to its width, unless the field asks to be trimmed.
std::optional<std::string> fixedExpression(Content content, bool trim, const Parts& p) {
    switch (content) {
        case Content::Constant:
            return trim ? " TRIM(" + p.text + ")" : " RPAD(" + p.text + ", " + p.width + ")";
        case Content::Number:
            return trim ? " TRIM(" + numberExpr(p) + ")"
                        : " RPAD(TRIM(" + numberExpr(p) + "), " + p.width + ")";
        case Content::DateTime:
            return trim ? " TRIM(" + dateExpr(p) + ")" : " RPAD(" + dateExpr(p) + ", " + p.width + ")";
        case Content::Text:
            return trim ? " TRIM(" + p.column + ")" : " RPAD(" + p.column + ", " + p.width + ")";
        case Content::Other:
            break;
    }
    return std::nullopt;
}

// Variable-width records take every value as it comes, unless the field asks to be trimmed.
std::optional<std::string> variableExpression(Content content, bool trim, const Parts& p) {
    switch (content) {
        case Content::Constant:
            return trim ? " TRIM(" + p.text + ")" : p.text;
        case Content::Number:
            return trim ? " TRIM(" + numberExpr(p) + ")" : " " + numberExpr(p);
        case Content::DateTime:
            return trim ? " TRIM(" + dateExpr(p) + ")" : " " + dateExpr(p);
        case Content::Text:
            return trim ? " TRIM(" + p.column + ")" : " " + p.column;
        case Content::Other:
            break;
    }
    return std::nullopt;
}

}  // namespace

void appendExportField(const ExportField& field, const ColumnClassOf& columnClass, std::string& formattingSql,
                       bool& directSend) {
    const bool isValue = field.type == "V" || field.type == "U";
    const bool unicode = field.type == "U";

    Content content = Content::Constant;
    if (isValue) content = contentOfColumn(columnClass(field.content));
    if (unicode) directSend = true;

    const Parts parts{text::quotedIdentifier(field.content), text::quotedLiteral(field.content),
                      text::quotedLiteral(field.format), wholeNumber(field.width)};
    const auto expression = field.fixedWidth ? fixedExpression(content, field.trimBlanks, parts)
                                             : variableExpression(content, field.trimBlanks, parts);
    if (!expression) return;

    const std::string alias = " AS X" + wholeNumber(field.recordOrder, true) + (unicode ? "UNICODE" : "");
    formattingSql += (formattingSql.empty() ? "SELECT " : ", \r") + *expression + alias;
}

}  // namespace kirva::printing
