/*
 * Writes a number through a picture mask in three stages. parseMask() splits the mask at its first
 * unquoted point into integer and fraction items; the value is then rounded to as many decimals as
 * the fraction has placeholders and cut into digit strings; renderInteger() and renderFraction()
 * finally lay the digits over the items. Integer digits fill from the right and fraction digits
 * from the left, so 1234.5 under "#,##0.00" becomes 1,234.50.
 */
#include "engine/NumberMask.h"

#include <charconv>
#include <cmath>
#include <vector>

namespace kirva::engine {

namespace {

// One piece of the mask: a digit placeholder or literal text.
struct MaskItem {
    char placeholder = 0;  // '0' or '#', 0 for literal text
    std::string literal;
};

struct ParsedMask {
    std::vector<MaskItem> integerPart;
    std::vector<MaskItem> fractionPart;
    bool hasDecimalPoint = false;
    bool groupsThousands = false;
};

void addLiteral(std::vector<MaskItem>& items, const std::string& text) {
    if (!items.empty() && items.back().placeholder == 0)
        items.back().literal += text;
    else
        items.push_back({0, text});
}

ParsedMask parseMask(std::string_view mask) {
    ParsedMask parsed;
    for (std::size_t i = 0; i < mask.size(); ++i) {
        const char c = mask[i];
        auto& items = parsed.hasDecimalPoint ? parsed.fractionPart : parsed.integerPart;
        if (c == '"' || c == '\'') {
            const std::size_t close = mask.find(c, i + 1);
            // An unclosed quote takes the rest of the mask as text.
            const std::size_t end = close == std::string_view::npos ? mask.size() : close;
            addLiteral(items, std::string(mask.substr(i + 1, end - i - 1)));
            i = end;
        } else if (c == '0' || c == '#') {
            items.push_back({c, {}});
        } else if (c == '.' && !parsed.hasDecimalPoint) {
            parsed.hasDecimalPoint = true;
        } else if (c == ',') {
            if (!parsed.hasDecimalPoint) parsed.groupsThousands = true;
        } else {
            addLiteral(items, std::string(1, c));
        }
    }
    return parsed;
}

std::size_t countPlaceholders(const std::vector<MaskItem>& items) {
    std::size_t n = 0;
    for (const auto& item : items) n += item.placeholder != 0;
    return n;
}

// Placeholders from the first "0" on always write a digit.
std::size_t minimumDigits(const std::vector<MaskItem>& items, bool fromLeft) {
    std::size_t index = 0, firstZero = 0, lastZero = 0;
    bool found = false;
    for (const auto& item : items) {
        if (item.placeholder == 0) continue;
        if (item.placeholder == '0') {
            if (!found) firstZero = index;
            lastZero = index + 1;
            found = true;
        }
        ++index;
    }
    if (!found) return 0;
    // The integer side counts from the first "0" to the right end, so "#0##" needs 4 - 1 = 3
    // digits; the fraction side counts up to the last "0", so "#0#" needs 2.
    return fromLeft ? index - firstZero : lastZero;
}

// The integer digits as units, each with the group separator that precedes it.
std::vector<std::string> integerUnits(std::string digits, std::size_t minimum, bool grouped, char separator) {
    // A lone zero is not significant: "#" writes nothing for it, while "0" gets it back through
    // the padding below.
    if (digits == "0") digits.clear();
    if (digits.size() < minimum) digits.insert(0, minimum - digits.size(), '0');
    std::vector<std::string> units;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        std::string unit;
        // Padding zeros are grouped too: 5 under "0,000" becomes 0,005. The separator shares a
        // unit with the digit after it, so both move together.
        if (grouped && i > 0 && (digits.size() - i) % 3 == 0) unit += separator;
        units.push_back(unit + digits[i]);
    }
    return units;
}

std::string renderInteger(const std::vector<MaskItem>& items, std::vector<std::string> units) {
    const std::size_t placeholders = countPlaceholders(items);
    // Without placeholders the text comes first, then the digits: 12 under "kg" gives kg12.
    if (placeholders == 0) {
        std::string out;
        for (const auto& item : items) out += item.literal;
        for (const auto& unit : units) out += unit;
        return out;
    }
    // Right to left: each placeholder takes one unit; the leftmost takes the rest.
    std::vector<std::string> taken(placeholders);
    // Index 0 is left out because it collects what remains: 12345 under "00-00" gives 5, 4 and 3
    // to the last three placeholders and 12 to the first, hence 123-45.
    for (std::size_t k = placeholders; k-- > 1 && !units.empty();) {
        taken[k] = units.back();
        units.pop_back();
    }
    for (const auto& unit : units) taken[0] += unit;
    std::string out;
    std::size_t k = 0;
    for (const auto& item : items) out += item.placeholder ? taken[k++] : item.literal;
    return out;
}

std::string renderFraction(const std::vector<MaskItem>& items, const std::string& digits, char separator) {
    std::string out;
    std::size_t k = 0;
    for (const auto& item : items) {
        if (item.placeholder == 0)
            out += item.literal;
        else if (k < digits.size())
            out += digits[k++];
    }
    // With no fraction digit left the separator goes too, but text stays: 3 under "0.## kg" gives
    // 3 kg.
    return digits.empty() ? out : std::string(1, separator) + out;
}

}  // namespace

std::string formatNumberMask(double value, std::string_view mask, NumberSeparators separators) {
    const ParsedMask parsed = parseMask(mask);
    const std::size_t decimals = countPlaceholders(parsed.fractionPart);
    // Written without regard to the process locale (printf would take its decimal point).
    std::vector<char> buffer(400 + decimals);
    const auto written = std::to_chars(buffer.data(), buffer.data() + buffer.size(), std::fabs(value),
                                       std::chars_format::fixed, static_cast<int>(decimals));
    const std::string rounded(buffer.data(), written.ptr);
    const std::size_t point = rounded.find('.');
    std::string fraction = point == std::string::npos ? "" : rounded.substr(point + 1);
    const std::string integer = rounded.substr(0, point);
    // Under "0.0#", 2.50 loses its zero and 2.00 keeps one: 2.5 and 2.0.
    while (fraction.size() > minimumDigits(parsed.fractionPart, false) && fraction.back() == '0')
        fraction.pop_back();

    // The sign depends on the rounded digits: -0.004 under "0.00" is written 0.00, without a
    // minus.
    const bool negative = value < 0 && rounded.find_first_not_of("0.") != std::string::npos;
    std::string out = negative ? "-" : "";
    out += renderInteger(parsed.integerPart, integerUnits(integer, minimumDigits(parsed.integerPart, true),
                                                          parsed.groupsThousands, separators.thousands));
    out += renderFraction(parsed.fractionPart, fraction, separators.decimal);
    return out;
}

}  // namespace kirva::engine
