#pragma once
// The general way of filling a template: column by column on the evolving
// text, exactly as the rules read. It takes the templates and rows the
// one-pass way (OnePassFill) cannot: broken or nested placeholders,
// labels with accents or angle brackets, values that bring a "<".

#include <string>
#include <string_view>
#include <vector>

#include "db/Value.h"
#include "printing/labels/IndexedText.h"

namespace kirva::printing {

class ColumnByColumnFill {
public:
    ColumnByColumnFill(std::string_view templateText, const std::vector<std::string>& labels);

    std::string fill(const std::vector<db::Value>& row) const;

private:
    // The four patterns of a column lie back to back in patterns_: "<<LABEL>>",
    // the same A-Z folded, "<<UNICODE LABEL>>", the same folded.
    struct Patterns {
        std::size_t start;
        std::size_t plain;  // length of "<<LABEL>>"
        bool ascii;         // the label is plain ASCII: case folding works byte by byte
    };
    static constexpr std::size_t kUnicode = 8;  // "UNICODE "

    IndexedText template_;
    std::string patterns_;
    std::vector<Patterns> placeholders_;
};

}  // namespace kirva::printing
