#pragma once
// Fills a label template from one result row of its data statement. No
// database work: the print routine hands it the labels and values it read, and
// the benchmark measures it alone.
//
// For each column in column order, on the text as it evolves:
//   "<<" + label + ">>"          when present with this exact case, every
//                                occurrence in any letter case becomes the
//                                value as text;
//   "<<UNICODE " + label + ">>"  likewise, with the value read as hexadecimal
//                                UTF-16 little-endian text.
// So a value that holds a later column's placeholder is filled in its turn,
// and placeholders that name no column stay as they are.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "db/Value.h"
#include "printing/labels/ColumnByColumnFill.h"
#include "printing/labels/OnePassFill.h"

namespace kirva::printing {

class TemplateFill {
public:
    // The template, prepared once for all rows, and the result column labels
    // in column order, exactly as the database reports them.
    TemplateFill(std::string_view templateText, std::vector<std::string> labels);

    // The template filled from one row (one value per label; extra values are ignored).
    std::string fill(const std::vector<db::Value>& row) const;

private:
    std::string template_;
    std::vector<std::string> labels_;
    std::optional<OnePassFill> onePass_;         // the one-pass way, when the template allows it
    std::optional<ColumnByColumnFill> general_;  // the column-by-column way otherwise
};

}  // namespace kirva::printing
