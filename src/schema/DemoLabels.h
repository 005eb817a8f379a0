#pragma once
// The demo plant's label layouts: ZPL templates with "<<COLUMN>>" placeholders
// at 203, 300 and 600 dpi, their data statements, and one export-style layout.

#include <string>
#include <vector>

namespace kirva::schema::demo {

enum class Resolution { Dpi203, Dpi300, Dpi600 };

// Product pre-label: product, dates, box number and a GS1-128 barcode with
// (01) GTIN, (3102) net weight, (11) production date, (17) expiry, (10) batch.
std::string productPreLabelZpl(Resolution resolution);
std::string productPreLabelSql();

// Quantity pre-label: the piece count (NUMERO_CAIXA) as text and as a barcode.
std::string quantityPreLabelZpl(Resolution resolution);
std::string quantityPreLabelSql();

// Export-style layout: records of fields that format the data statement's columns.
struct ExportField {
    const char* kind;     // "V" column value, anything else a constant
    const char* content;  // the constant, or the column's label
    const char* format;   // Oracle format model for numbers and dates, or ""
    int width;            // width in a fixed-width record (0: a constant's own length)
};
struct ExportRecord {
    bool fixedWidth;
    std::vector<ExportField> fields;
};
const std::vector<ExportRecord>& exportPreLabelRecords();
std::string exportPreLabelSql();

}  // namespace kirva::schema::demo
