#pragma once
// One field of an export layout turned into an SQL expression of the
// formatting statement: the database pads, trims and formats every field, so
// the label file is written from the statement's rows as they come.

#include <string>

#include "db/Query.h"
#include "printing/export/ExportField.h"

namespace kirva::printing {

// Appends the expression of the field query's current row to the formatting
// statement built so far ("SELECT " before the first, ", " and a carriage
// return before the others), or nothing for a column of a type outside
// number, date-time and text. The type of a value field is the type of the data
// statement's column of exactly that name; a missing column throws. A "U" field
// (hexadecimal UTF-16 text) switches the label to direct-send mode.
void montarCampoExportacao(const db::Query& fields, const db::Query& data, std::string& formattingSql,
                           bool& directSend);

}  // namespace kirva::printing
