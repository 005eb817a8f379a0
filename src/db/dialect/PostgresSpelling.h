/*
 * Declares the PostgreSQL implementation of the Spelling interface, overriding each of its pure
 * virtuals so the rewriter can work through the base class alone. The class has no data members
 * and its methods are const, so no call leaves anything in the object for a later one.
 */
#pragma once
// PostgreSQL spelling: schemas are real, package routines are functions named
// package__routine, package variables are custom settings, and what orafce does
// not give with Oracle's semantics lives in db/postgresql/00_compat.sql.

#include "db/dialect/Spelling.h"

namespace kirva::db::dialect {

class PostgresSpelling : public Spelling {
public:
    std::string schemaObject(const std::string& schema, const std::string& object,
                             const std::string& source) const override;
    std::string schemaFunction(const std::string& schema, const std::string& function,
                               const std::string& source) const override;
    std::string packageRoutine(const PackageMember& routine) const override;
    std::string packageVariable(const PackageMember& variable) const override;
    std::string setPackageVariable(const PackageMember& variable, const std::string& value) const override;
    std::string nextval(const std::vector<std::string>& sequence) const override;
    std::string sysdate() const override;
    std::string user() const override;
    // PostgreSQL's own || yields NULL as soon as one operand is NULL, so plain joining would lose
    // text Oracle keeps.
    std::string concat(const std::vector<Operand>& operands) const override;
    std::string dateAdd(const std::string& date, const std::string& days) const override;
    // PostgreSQL subtracts two timestamps to an interval, not to a number of days.
    std::string dateSubtract(const std::string& date, const std::string& operand) const override;
    std::string arithmetic(const std::string& left, const std::string& op, const std::string& right,
                           const std::string& plain) const override;
    // PostgreSQL truncates integer division: 10/4 gives 2.
    std::string divisor(const std::string& operand) const override;
    // PostgreSQL folds unquoted names to lower case, Oracle to upper, so the same quoted text can
    // name different objects.
    std::string quotedName(const std::string& source) const override;
    std::string derivedTableAlias(std::size_t ordinal) const override;
    std::string builtin(const std::string& upperName, const std::string& source,
                        const std::vector<std::string>& args) const override;

private:
    static std::string decodeAsCase(const std::vector<std::string>& args);
};

}  // namespace kirva::db::dialect
