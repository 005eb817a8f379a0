#pragma once
// How one backend spells the Oracle constructs the rewriter recognises. The
// rewriter finds the constructs; a Spelling only says what text replaces them.
// Names passed in are lower-cased; expression texts are already rewritten.

#include <string>
#include <vector>

namespace kirva::db::dialect {

struct PackageMember {
    std::string schema, package, member;  // lower case
    std::string fullName() const { return schema + "." + package + "." + member; }
};

// An operand of a concatenation: its rewritten text and whether it is a bare :parameter.
struct Operand {
    std::string text;
    bool isParameter = false;
};

class Spelling {
public:
    virtual ~Spelling() = default;

    // schema.object (table, view) as written in `source`.
    virtual std::string schemaObject(const std::string& schema, const std::string& object,
                                     const std::string& source) const = 0;
    // schema.function, to be followed by its argument list.
    virtual std::string schemaFunction(const std::string& schema, const std::string& function,
                                       const std::string& source) const = 0;
    // schema.package.routine, to be followed by its argument list.
    virtual std::string packageRoutine(const PackageMember& routine) const = 0;
    virtual std::string packageVariable(const PackageMember& variable) const = 0;
    virtual std::string setPackageVariable(const PackageMember& variable, const std::string& value) const = 0;
    // seq.NEXTVAL; `sequence` holds the name parts before NEXTVAL.
    virtual std::string nextval(const std::vector<std::string>& sequence) const = 0;

    virtual std::string sysdate() const = 0;
    virtual std::string user() const = 0;

    // Oracle's || : NULL counts as '' and an empty result is NULL.
    virtual std::string concat(const std::vector<Operand>& operands) const = 0;
    // date + days, date - days, date - date (days as a number).
    virtual std::string dateAdd(const std::string& date, const std::string& days) const = 0;
    virtual std::string dateSubtract(const std::string& date, const std::string& operand) const = 0;
    // left + right or left - right where the text does not show whether left is a
    // date or a number: the backend decides when the types are known. `plain` is
    // the expression as written (rewritten operands, same operator).
    virtual std::string arithmetic(const std::string& left, const std::string& op, const std::string& right,
                                   const std::string& plain) const = 0;
    // The divisor of "/", so that dividing whole numbers gives Oracle's real quotient (10/4 = 2.5).
    virtual std::string divisor(const std::string& operand) const = 0;

    // A "quoted name" as the backend must write it to name the same object.
    virtual std::string quotedName(const std::string& source) const = 0;
    // The alias a sub-select in FROM needs when it has none (empty: none needed);
    // `ordinal` makes it unique within its FROM list.
    virtual std::string derivedTableAlias(std::size_t ordinal) const = 0;

    // An Oracle built-in called by `upperName` with its rewritten arguments
    // (each keeps its own blanks); empty when the call stays as written.
    virtual std::string builtin(const std::string& upperName, const std::string& source,
                                const std::vector<std::string>& args) const = 0;
};

}  // namespace kirva::db::dialect
