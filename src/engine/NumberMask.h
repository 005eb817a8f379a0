#pragma once
// Formats a number with a picture mask, as box numbers and label texts use it:
//   "0"  a digit, always written (so "00000000" pads with leading zeros);
//   "#"  a digit, written only when significant;
//   "."  the decimal separator (the first one; the value is rounded to the
//        decimals the mask shows, "#" decimals dropped when zero);
//   ","  anywhere in the integer part: group thousands;
//   any other character, or text between quotes, is copied as it stands.
// Digits are never cut: a value with more integer digits than the mask has
// placeholders is written in full.

#include <string>
#include <string_view>

namespace kirva::engine {

struct NumberSeparators {
    char decimal = '.';
    char thousands = ',';
};

std::string formatNumberMask(double value, std::string_view mask, NumberSeparators separators = {});

}  // namespace kirva::engine
