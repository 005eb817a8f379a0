#include "db/dialect/PostgresSpelling.h"

#include <cctype>

#include "db/DbError.h"
#include "text/Text.h"

namespace kirva::db::dialect {

namespace {
// The custom setting that holds a package variable: "schema.package__variable".
std::string settingName(const PackageMember& v) { return v.schema + "." + v.package + "__" + v.member; }
}  // namespace

std::string PostgresSpelling::schemaObject(const std::string&, const std::string&,
                                           const std::string& source) const {
    return source;
}

std::string PostgresSpelling::schemaFunction(const std::string&, const std::string&,
                                             const std::string& source) const {
    return source;
}

std::string PostgresSpelling::packageRoutine(const PackageMember& r) const {
    return r.schema + "." + r.package + "__" + r.member;
}

std::string PostgresSpelling::packageVariable(const PackageMember& v) const {
    return "current_setting(" + text::quotedLiteral(settingName(v)) + ", true)";
}

std::string PostgresSpelling::setPackageVariable(const PackageMember& v, const std::string& value) const {
    return "SELECT set_config(" + text::quotedLiteral(settingName(v)) + ", CAST(" + value +
           " AS text), false)";
}

std::string PostgresSpelling::nextval(const std::vector<std::string>& sequence) const {
    return "nextval(" + text::quotedLiteral(text::join(sequence, ".")) + ")";
}

std::string PostgresSpelling::sysdate() const { return "kirva.kirva_sysdate()"; }
std::string PostgresSpelling::user() const { return "kirva.kirva_user()"; }

// concat() skips NULLs as Oracle's || does; NULLIF turns the empty result back
// into NULL, since Oracle has no empty string. A bare parameter gets a type, or
// PostgreSQL cannot resolve concat's variadic "any".
std::string PostgresSpelling::concat(const std::vector<Operand>& operands) const {
    std::vector<std::string> texts;
    for (const Operand& o : operands)
        texts.push_back(o.isParameter ? "CAST(" + o.text + " AS text)" : o.text);
    return "NULLIF(concat(" + text::join(texts, ", ") + "), '')";
}

std::string PostgresSpelling::dateAdd(const std::string& date, const std::string& days) const {
    return "kirva.kirva_date_add(" + date + ", " + days + ")";
}

std::string PostgresSpelling::dateSubtract(const std::string& date, const std::string& operand) const {
    return "kirva.kirva_date_subtract(" + date + ", " + operand + ")";
}

// The server knows every operand's type when it plans the statement: orafce's
// operators and those of 00_compat.sql (timestamp - timestamp in days,
// number + timestamp) give Oracle's date arithmetic.
std::string PostgresSpelling::arithmetic(const std::string&, const std::string&, const std::string&,
                                         const std::string& plain) const {
    return plain;
}

// integer / integer truncates in PostgreSQL; a numeric divisor keeps the fraction.
std::string PostgresSpelling::divisor(const std::string& operand) const { return operand + "::numeric"; }

// Oracle folds unquoted names to upper case, PostgreSQL to lower case: the
// Oracle name "PESO" is the PostgreSQL name "peso". Mixed case stays.
std::string PostgresSpelling::quotedName(const std::string& source) const {
    bool hasUpper = false;
    for (char c : source) {
        if (std::islower(static_cast<unsigned char>(c))) return source;
        hasUpper = hasUpper || std::isupper(static_cast<unsigned char>(c));
    }
    return hasUpper ? text::toLower(source) : source;
}

// PostgreSQL 15 refuses a sub-select in FROM without an alias; Oracle does not need one.
std::string PostgresSpelling::derivedTableAlias(std::size_t ordinal) const {
    return "kirva_derived_" + std::to_string(ordinal);
}

// orafce gives TRUNC, TO_DATE, RPAD, LPAD and SUBSTR with Oracle's semantics
// (they stay as written). NVL and DECODE are rewritten because orafce's
// polymorphic versions reject untyped literals; TO_CHAR with a format goes to
// kirva.to_char, which honours D/G with the NLS argument.
std::string PostgresSpelling::builtin(const std::string& upperName, const std::string&,
                                      const std::vector<std::string>& args) const {
    if (upperName == "NVL") return "coalesce(" + text::join(args, ",") + ")";
    if (upperName == "DECODE") return decodeAsCase(args);
    if (upperName == "TO_CHAR" && args.size() >= 2) return "kirva.to_char(" + text::join(args, ",") + ")";
    return {};
}

// DECODE(e, s1, r1, ..., [default]): NULL matches NULL, as in Oracle.
std::string PostgresSpelling::decodeAsCase(const std::vector<std::string>& args) {
    if (args.size() < 3) throw DbError(ErrorCategory::Syntax, "DECODE precisa de ao menos três argumentos");
    const std::string subject = text::trimmed(args[0]);
    std::string text = "CASE";
    std::size_t i = 1;
    for (; i + 1 < args.size(); i += 2)
        text += " WHEN " + subject + " IS NOT DISTINCT FROM " + text::trimmed(args[i]) + " THEN " +
                text::trimmed(args[i + 1]);
    if (i < args.size()) text += " ELSE " + text::trimmed(args[i]);
    return text + " END";
}

}  // namespace kirva::db::dialect
