// Export-layout field expressions: whatever a field definition holds, its
// expression is one of the shapes of the formatting statement, the column and
// the constant only as a quoted name or a literal of that very text, the
// format model only as a literal.
// Input: one byte of flags (fixed width, trim, column class), then lines: type,
// content, format model, width, record order ("~" null).

#include <charconv>

#include "FuzzSupport.h"
#include "SqlShape.h"
#include "printing/export/ExportField.h"

namespace {

using kirva::db::ColumnClass;
using kirva::db::Value;
using kirva::db::dialect::TokenKind;
using kirva::fuzz::check;

// "~" null, a number, else text.
Value numberOrText(const std::string& text) {
    if (text == "~") return Value::null();
    double d = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), d);
    if (!text.empty() && error == std::errc() && end == text.data() + text.size()) return Value(d);
    return Value(text);
}

bool allowedWord(const std::string& word) {
    if (word == "SELECT" || word == "TRIM" || word == "RPAD" || word == "TO_CHAR" || word == "AS" ||
        word == "NULL")
        return true;
    // The column alias: X, the record's order, UNICODE for hexadecimal text.
    std::string_view alias(word);
    if (alias.empty() || alias[0] != 'X') return false;
    alias.remove_prefix(1);
    if (alias.size() >= 7 && alias.substr(alias.size() - 7) == "UNICODE") alias.remove_suffix(7);
    return alias.find_first_not_of("0123456789") == std::string_view::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1 || size > 1024) return 0;
    auto lines = kirva::fuzz::fields(kirva::fuzz::asText(data + 1, size - 1), '\n', 5);
    lines.resize(5);
    const std::uint8_t flags = data[0];
    const kirva::printing::ExportField field{
        lines[0],         lines[1],        lines[2], numberOrText(lines[3]), numberOrText(lines[4]),
        (flags & 1) != 0, (flags & 2) != 0};
    static const ColumnClass classes[] = {ColumnClass::Number, ColumnClass::DateTime, ColumnClass::Text,
                                          ColumnClass::Other};
    const ColumnClass columnClass = classes[(flags >> 2) % 4];
    std::string sql;
    bool directSend = false;
    try {
        kirva::printing::appendExportField(
            field, [&](const std::string&) { return columnClass; }, sql, directSend);
    } catch (const kirva::db::DbError&) {
        return 0;  // a width or record order that is no number
    }
    if (sql.empty()) return 0;
    for (const std::string& token : kirva::fuzz::sqlShape(sql)) {
        if (token == "S" || token == "F" || token == "N" || token == "(" || token == ")" || token == "," ||
            token == "-")
            continue;
        check(allowedWord(token), "unexpected token " + token + " in " + sql);
    }
    for (const auto& name : kirva::fuzz::tokensOf(sql, TokenKind::QuotedName))
        check(name == kirva::text::quotedIdentifier(field.content),
              "a quoted name other than the column: " + sql);
    for (const auto& literal : kirva::fuzz::tokensOf(sql, TokenKind::String))
        check(literal == kirva::text::quotedLiteral(field.content) ||
                  literal == kirva::text::quotedLiteral(field.format) ||
                  literal == kirva::printing::kNumericNls,
              "a literal other than the content or the format: " + sql);
    return 0;
}
