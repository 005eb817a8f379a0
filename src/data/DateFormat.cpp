/*
 * Turns dates into text by walking a pattern held once for the whole process. setShortDateFormat()
 * replaces that pattern, and dateToText() reads it anew on each call, so a change shows from the
 * next date on.
 */
#include "data/DateFormat.h"

#include <cstdio>

namespace kirva::data {

namespace {

std::string& format() {
    static std::string value = "dd/mm/yyyy";
    return value;
}

// Pads with leading zeros up to the width but never cuts: 5 at width 2 gives 05, 12 at width 1
// gives 12.
std::string number(int value, int width) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%0*d", width, value);
    return buffer;
}

// The length of the run of one letter (case-insensitive) at position i.
std::size_t run(const std::string& text, std::size_t i) {
    // Starts at one, so the caller's loop moves forward on every token. Setting bit 0x20 folds
    // ASCII letter case.
    std::size_t n = 1;
    while (i + n < text.size() && (text[i + n] | 0x20) == (text[i] | 0x20)) ++n;
    return n;
}

}  // namespace

void setShortDateFormat(const std::string& value) { format() = value; }

const std::string& shortDateFormat() { return format(); }

// For 5 March 2024, dd/mm/yyyy gives 05/03/2024 and d/m/yy gives 5/3/24. A run is taken as one
// token whatever its length: ddd prints like dd, and fewer than four y print two digits. Other
// characters are copied as they stand.
std::string dateToText(db::TDateTime date) {
    const auto parts = date.parts();
    const std::string& pattern = format();
    std::string out;
    for (std::size_t i = 0; i < pattern.size();) {
        const char letter = static_cast<char>(pattern[i] | 0x20);
        const std::size_t n = (letter == 'd' || letter == 'm' || letter == 'y') ? run(pattern, i) : 1;
        if (letter == 'd')
            out += number(parts.day, n >= 2 ? 2 : 1);
        else if (letter == 'm')
            out += number(parts.month, n >= 2 ? 2 : 1);
        else if (letter == 'y')
            out += n >= 4 ? number(parts.year, 4) : number(parts.year % 100, 2);
        else
            out += pattern[i];
        i += n;
    }
    return out;
}

}  // namespace kirva::data
