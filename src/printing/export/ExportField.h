#pragma once
// One field of an export layout as its definition row gives it, and the SQL
// expression it becomes in the formatting statement. Everything a definition
// holds reaches that statement as a literal, a quoted identifier or a whole
// number, so no stored text can change what the statement does.

#include <functional>
#include <string>

#include "db/Value.h"

namespace kirva::printing {

// The number-format setting of every number field: decimal comma, dot as group separator.
inline constexpr const char* kNumericNls = "'NLS_NUMERIC_CHARACTERS='',.'''";

struct ExportField {
    std::string type;     // "V" value, "U" value in hexadecimal UTF-16, anything else a constant
    std::string content;  // the data column's label, or the constant text
    std::string format;   // TO_CHAR format model of number and date-time values
    db::Value width;      // width of a fixed-width field
    db::Value recordOrder;
    bool fixedWidth = false;
    bool trimBlanks = false;
};

// The class of the data statement's column of exactly that label; throws when there is none.
using ColumnClassOf = std::function<db::ColumnClass(const std::string& label)>;

// See montarCampoExportacao.
void appendExportField(const ExportField& field, const ColumnClassOf& columnClass, std::string& formattingSql,
                       bool& directSend);

}  // namespace kirva::printing
