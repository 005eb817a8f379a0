#include "db/dialect/SqliteSpelling.h"

#include "text/Text.h"

namespace kirva::db::dialect {

std::string SqliteSpelling::schemaObject(const std::string& schema, const std::string& object,
                                         const std::string&) const {
    return schema + "__" + object;
}

std::string SqliteSpelling::schemaFunction(const std::string& schema, const std::string& function,
                                           const std::string&) const {
    return schema + "__" + function;
}

std::string SqliteSpelling::packageRoutine(const PackageMember& r) const {
    return r.schema + "__" + r.package + "__" + r.member;
}

std::string SqliteSpelling::packageVariable(const PackageMember& v) const {
    return "kirva_package_variable(" + text::quotedLiteral(v.fullName()) + ")";
}

std::string SqliteSpelling::setPackageVariable(const PackageMember& v, const std::string& value) const {
    return "SELECT kirva_set_package_variable(" + text::quotedLiteral(v.fullName()) + ", " + value + ")";
}

std::string SqliteSpelling::nextval(const std::vector<std::string>& sequence) const {
    return "kirva_nextval(" + text::quotedLiteral(text::join(sequence, "__")) + ")";
}

std::string SqliteSpelling::sysdate() const { return "kirva_sysdate()"; }
std::string SqliteSpelling::user() const { return "kirva_user()"; }

std::string SqliteSpelling::concat(const std::vector<Operand>& operands) const {
    std::vector<std::string> texts;
    for (const Operand& o : operands) texts.push_back(o.text);
    return "kirva_concat(" + text::join(texts, ", ") + ")";
}

std::string SqliteSpelling::dateAdd(const std::string& date, const std::string& days) const {
    return "kirva_date_add(" + date + ", " + days + ")";
}

std::string SqliteSpelling::dateSubtract(const std::string& date, const std::string& operand) const {
    return "kirva_date_subtract(" + date + ", " + operand + ")";
}

// SQLite columns have no declared type to go by: the registered functions look
// at each value (a date is ISO text) and add days or numbers as Oracle would.
std::string SqliteSpelling::arithmetic(const std::string& left, const std::string& op,
                                       const std::string& right, const std::string&) const {
    return op == "+" ? dateAdd(left, right) : dateSubtract(left, right);
}

// SQLite divides two integers as integers; a REAL divisor gives the quotient.
std::string SqliteSpelling::divisor(const std::string& operand) const {
    return "CAST(" + operand + " AS REAL)";
}

// SQLite matches names without regard to case, quoted or not.
std::string SqliteSpelling::quotedName(const std::string& source) const { return source; }

std::string SqliteSpelling::derivedTableAlias(std::size_t) const { return {}; }

// NVL, DECODE, TRUNC, TO_CHAR, TO_DATE, RPAD, LPAD and SUBSTR keep their names:
// the connection registers them with Oracle's semantics. Only the TRIM forms
// with LEADING / TRAILING / BOTH ... FROM need SQLite's own functions.
std::string SqliteSpelling::builtin(const std::string& upperName, const std::string&,
                                    const std::vector<std::string>& args) const {
    if (upperName == "TRIM_LEADING") return "ltrim(" + text::join(args, ", ") + ")";
    if (upperName == "TRIM_TRAILING") return "rtrim(" + text::join(args, ", ") + ")";
    if (upperName == "TRIM_BOTH") return "trim(" + text::join(args, ", ") + ")";
    return {};
}

}  // namespace kirva::db::dialect
