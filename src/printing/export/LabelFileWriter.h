#pragma once
// Turns the rows of an export layout's formatting statement into printer
// text. Every column is labelled after its record ("X" + the record's order,
// a data layer may append "_1", "_2" to repeated labels), so consecutive
// columns of one record make one line.

#include <string>

#include "db/Query.h"
#include "platform/CodePage.h"

namespace kirva::printing {

// The record a result column belongs to: its label up to the first underscore.
std::string recordKey(const std::string& label);

// The label file: one line per record of each row, trimmed, ending in CR LF, in
// the code page of label files. Each row starts afresh, so a statement that
// yields several rows writes each row's lines once, one label after the other.
// Throws when the file cannot be created; a failure to close it goes unreported
// (sending the file decides the outcome).
void writeLabelFile(const db::Query& formatting, const std::string& path, const platform::CodePage& codePage);

// The direct-send text: every value of every row in order, without separators
// or trimming; columns labelled with "UNICODE" are decoded from hexadecimal UTF-16.
std::string directSendText(const db::Query& formatting);

}  // namespace kirva::printing
