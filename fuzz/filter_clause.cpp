// The criteria filter: whatever the user types as field, operator and values,
// each clause line has the shape its operator gives it, the values only as
// literals and numbers, and the field only as one quoted name.
// Input: one criterion a line, its parts separated by tabs: connector, field,
// operator, value 1, value 2. The field's class follows from its length.

#include "FuzzSupport.h"
#include "SqlShape.h"
#include "db/DbError.h"
#include "forms/filter/CriteriaClause.h"

namespace {

using kirva::db::ColumnClass;
using kirva::fuzz::check;
using namespace kirva::forms;

ColumnClass classOf(const std::string& field) {
    static const ColumnClass classes[] = {ColumnClass::Text, ColumnClass::Number, ColumnClass::DateTime};
    return classes[field.size() % 3];
}

// The shape of one value of a class: a literal, a number, TO_DATE of two literals.
std::string valueShape(ColumnClass kind) {
    switch (kind) {
        case ColumnClass::Text:
            return "S";
        case ColumnClass::DateTime:
            return "TO_DATE ( S , S )";
        default:
            return "N";
    }
}

std::string expectedShape(const Criterion& row, bool first) {
    const std::string word = kirva::text::toUpper(kirva::text::trimmed(row.operador));
    const ColumnClass kind = classOf(kirva::text::trimmed(row.campo));
    std::string shape =
        first ? "F "
              : (kirva::text::toUpper(kirva::text::trimmed(row.conector)) == "OU" ? "OR F " : "AND F ");
    const std::string v = valueShape(kind);
    if (word == "NULO") return shape + "IS NULL";
    if (word == "ENTRE") return shape + "BETWEEN " + v + " AND " + v;
    if (word == "DENTRO") {
        shape += "IN ( " + v;
        for (char c : row.valor1)
            if (c == ',') shape += " , " + v;
        return shape + " )";
    }
    if (word == "CONTENDO" || word == "INICIADO" || word == "FINALIZADO") return shape + "LIKE " + v;
    static const std::pair<const char*, const char*> comparisons[] = {{"IGUAL", "="}, {"DIFERENTE", "<>"},
                                                                      {"MAIOR", ">"}, {"MAIOR IGUAL", ">="},
                                                                      {"MENOR", "<"}, {"MENOR IGUAL", "<="}};
    for (const auto& [name, symbol] : comparisons)
        if (word == name) return shape + symbol + " " + v;
    return "?";
}

// A number may carry a sign: "-" before a number counts as part of it.
std::string withoutSigns(std::string shape) {
    for (std::size_t at; (at = shape.find("- N")) != std::string::npos;) shape.replace(at, 3, "N");
    return shape;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 2048) return 0;
    std::vector<Criterion> rows;
    for (const std::string& line : kirva::fuzz::fields(kirva::fuzz::asText(data, size), '\n', 8)) {
        auto parts = kirva::fuzz::fields(line, '\t', 5);
        parts.resize(5);
        rows.push_back({parts[0], parts[1], parts[2], parts[3], parts[4]});
    }
    std::vector<std::string> lines;
    try {
        lines = criteriaLines(rows, [](const std::string& field) { return std::optional(classOf(field)); });
    } catch (const InvalidCriterion&) {
        return 0;
    } catch (const InvalidDate&) {
        return 0;
    } catch (const kirva::db::DbError&) {
        return 0;
    }
    check(lines.size() == rows.size(), "one line per criterion");
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string shape = withoutSigns(kirva::fuzz::shapeText(kirva::fuzz::sqlShape(lines[i])));
        const std::string expected = expectedShape(rows[i], i == 0);
        check(shape == expected,
              "criterion line " + lines[i] + " has the shape " + shape + ", not " + expected);
        const auto names = kirva::fuzz::tokensOf(lines[i], kirva::db::dialect::TokenKind::QuotedName);
        check(names.size() == 1 &&
                  names[0] == kirva::text::quotedIdentifier(kirva::text::trimmed(rows[i].campo)),
              "the field is not one quoted name in " + lines[i]);
    }
    return 0;
}
