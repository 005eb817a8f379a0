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
inline constexpr const char* kFormatoNumericoNls = "'NLS_NUMERIC_CHARACTERS='',.'''";

struct ExportField {
    std::string tipo;      // "V" value, "U" value in hexadecimal UTF-16, anything else a constant
    std::string conteudo;  // the data column's label, or the constant text
    std::string formato;   // TO_CHAR format model of number and date-time values
    db::Value tamanho;     // width of a fixed-width field
    db::Value ordemRegistro;
    bool fixo = false;
    bool eliminaEspacoVazio = false;
};

// The class of the data statement's column of exactly that label; throws when there is none.
using ColumnClassOf = std::function<db::ColumnClass(const std::string& label)>;

// See montarCampoExportacao.
void appendExportField(const ExportField& field, const ColumnClassOf& columnClass, std::string& sqlFormatacao,
                       bool& impressaoDll);

}  // namespace kirva::printing
