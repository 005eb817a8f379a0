#pragma once
// Turns criteria rows into the lines of a WHERE clause. Values are user input
// and never change the statement's structure: text is written as a literal
// with its single quotes doubled, numbers are validated and written in plain
// notation, dates are validated and written as TO_DATE, each DENTRO item is a
// literal of its own. '%' and '_' typed by the user keep their LIKE meaning.

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "db/Value.h"

namespace kirva::forms {

struct Criterion {
    std::string conector;  // "E" or "OU"
    std::string campo;
    std::string operador;  // one of the twelve operator words
    std::string valor1;
    std::string valor2;
};

// The twelve operator words, sorted.
const std::vector<std::string>& operatorWords();

// A criterion the database could not run as written (bad number, empty list, unknown operator).
struct InvalidCriterion : std::runtime_error {
    using std::runtime_error::runtime_error;
};
// A value for a date-time field that is not a date in the short date format.
struct InvalidDate : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The class of a field of the filtered query; nullopt when it has no such field.
using FieldClassLookup = std::function<std::optional<db::ColumnClass>(const std::string& field)>;

// One line per criterion: connector (none on the first), two blanks, the
// quoted field, the SQL operator and the value. Throws InvalidCriterion,
// InvalidDate, or the layer's unknown-field DbError.
std::vector<std::string> criteriaLines(const std::vector<Criterion>& rows,
                                       const FieldClassLookup& fieldClass);

// A date typed in the library's short date format (dd/mm/yyyy), or nullopt.
std::optional<db::TDateTime> parseShortDate(const std::string& text);

}  // namespace kirva::forms
