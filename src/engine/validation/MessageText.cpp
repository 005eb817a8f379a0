#include "engine/validation/MessageText.h"

#include <charconv>
#include <cmath>

#include "data/DateFormat.h"

namespace kirva::engine::validation {

NumberSeparators currentSeparators() {
    // One choice for every workstation: the process locale (a pt_BR desktop sets
    // LC_NUMERIC) must not change what the operator reads or what is compared.
    NumberSeparators separators;
    separators.decimal = '.';
    separators.thousands = ',';
    return separators;
}

std::string numberText(double value) {
    if (value == 0) return "0";  // also -0
    char buffer[64];
    // Written locale-independently.
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15).ptr;
    return std::string(buffer, end);
}

std::string valueText(const db::Value& value) {
    switch (value.type()) {
        case db::ValueType::Double:
            return numberText(value.asDouble());
        case db::ValueType::DateTime:
            return dateText(value.asDateTime());
        default:
            return value.asString();
    }
}

std::string maskedNumber(double value, std::string_view mask) {
    return formatNumberMask(value, mask, currentSeparators());
}

std::string dateText(db::TDateTime date) {
    // Far beyond any calendar a label needs (some 270,000 years): the day count as it is.
    if (!(std::fabs(date.days) < 1e8)) return numberText(date.days);
    return data::dateToText(date.datePart());
}

}  // namespace kirva::engine::validation
