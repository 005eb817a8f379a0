// The search dialogs' statement: whatever the user types, and whatever the
// field is called, the statement has the shape it has for a plain field and
// value, the typed text travels only as the bound parameter, and the field
// only as quoted names.
// Input: a selector byte (operator, letter case, column class, order by title),
// the field name, a line break, the typed text.

#include <QString>

#include "FuzzSupport.h"
#include "SqlShape.h"
#include "forms/search/SearchStatement.h"

namespace {

using namespace kirva::forms;
using kirva::fuzz::check;

const char* const kOperators[] = {"Contendo", "Iniciado", "Finalizado", "=", "<", "<=", ">", ">=", "<>"};
const LetterCase kCases[] = {LetterCase::Upper, LetterCase::Lower, LetterCase::Identical};
const kirva::db::ColumnClass kClasses[] = {kirva::db::ColumnClass::Text, kirva::db::ColumnClass::Number,
                                           kirva::db::ColumnClass::DateTime};

struct Statement {
    std::string sql;
    std::string value;
};

Statement searchStatement(unsigned selector, const std::string& field, const std::string& typed) {
    const QString op = kOperators[selector % 9];
    const LetterCase letterCase = kCases[(selector / 9) % 3];
    const auto columnClass = kClasses[(selector / 27) % 3];
    const bool byTitle = selector & 0x80;
    const SearchCondition condition =
        searchCondition(op, applyLetterCase(QString::fromStdString(typed), letterCase));
    std::vector<std::string> lines{"SELECT CODIGO, DESCRICAO",
                                   "  FROM KIRVA.PRODUTO",
                                   kWhereMarker,
                                   "WHERE 1 = 1",
                                   kOrderByMarker,
                                   "ORDER BY 1"};
    placeSearchClause(
        lines, columnExpression(field, letterCase, columnClass, isLikeOperator(op)) + " " + condition.sql);
    if (byTitle) placeTitleOrder(lines, field);
    return {kirva::text::join(lines, "\n"), condition.value};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1 || size > 1024) return 0;
    const auto parts = kirva::fuzz::fields(kirva::fuzz::asText(data + 1, size - 1), '\n', 2);
    const std::string field = parts[0];
    const std::string typed = parts.size() > 1 ? parts[1] : "";
    const Statement searched = searchStatement(data[0], field, typed);
    const Statement plain = searchStatement(data[0], "NOME", "abc");
    const auto shape = kirva::fuzz::sqlShape(searched.sql);
    check(shape == kirva::fuzz::sqlShape(plain.sql), "the statement's shape changed:\n" + searched.sql);
    for (const auto& name : kirva::fuzz::tokensOf(searched.sql, kirva::db::dialect::TokenKind::QuotedName))
        check(name == kirva::text::quotedIdentifier(field), "a quoted name other than the field: " + name);
    const auto parameters = kirva::fuzz::tokensOf(searched.sql, kirva::db::dialect::TokenKind::Parameter);
    check(parameters.size() == 1 && parameters[0] == std::string(":") + kSearchParameter,
          "the typed text is not the one bound parameter:\n" + searched.sql);
    return 0;
}
