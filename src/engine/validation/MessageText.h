#pragma once
// Numbers and dates as the operator's messages write them: numbers in general
// notation (up to 15 significant digits) or through a number mask, with the
// decimal point "." and thousands separator "," whatever the process locale;
// dates in the library's
// short date format.

#include <string>
#include <string_view>

#include "db/Value.h"
#include "engine/NumberMask.h"

namespace kirva::engine::validation {

// The separators numbers are written with: "." and ",", the same on every workstation.
NumberSeparators currentSeparators();

// General notation, up to 15 significant digits: 12.5, 1234567, 0.001.
std::string numberText(double value);
// A nullable request value as text: numbers as numberText, dates as dateText, null as "".
std::string valueText(const db::Value& value);
// A number through a mask such as "0.000 Kg" or "#,##0.000".
std::string maskedNumber(double value, std::string_view mask);
// The date part in the short date format (dd/mm/yyyy).
std::string dateText(db::TDateTime date);

}  // namespace kirva::engine::validation
