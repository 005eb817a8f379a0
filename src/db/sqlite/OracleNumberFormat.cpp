/*
 * Turns a double into the text Oracle's TO_CHAR gives. With a format, the model is parsed into
 * slots, the value is rounded as decimal text to the number of fraction slots, and the integer
 * digits are laid over the integer slots. The dollar sign, the fraction and finally the sign are
 * then added around that body, in an order that matters because the dollar and sign are placed by
 * finding the first non-blank character. A bad model throws, while a value too large for its slots
 * becomes a row of '#'. Text without a format takes a separate, shorter path.
 */
#include "db/sqlite/OracleNumberFormat.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "text/Text.h"

namespace kirva::db::sqlite {

namespace {

[[noreturn]] void invalidFormat() { throw std::runtime_error("ORA-01481: invalid number format model"); }

struct NumberModel {
    enum class Sign { Default, LeadingS, TrailingS, TrailingMinus, Brackets };
    bool fillMode = false;
    bool dollar = false;
    Sign sign = Sign::Default;
    std::string integerSlots;  // '9', '0', ',' or 'G', left to right
    bool hasDecimal = false;
    bool decimalIsNls = false;  // D rather than '.'
    std::string fractionSlots;  // '9' or '0'

    std::size_t integerDigits() const {
        std::size_t n = 0;
        for (char c : integerSlots) n += c == '9' || c == '0';
        return n;
    }
    // Length of the '#' row shown on overflow, equal to that of a normal result without FM:
    // "9,999.99" gives 5 + 1 + 2 + 1 = 9, as in " 1,234.50". PR takes two sign places, one for
    // each bracket.
    std::size_t width() const {
        const std::size_t signWidth = sign == Sign::Brackets ? 2 : 1;
        return integerSlots.size() + (hasDecimal ? 1 : 0) + fractionSlots.size() + signWidth +
               (dollar ? 1 : 0);
    }
};

bool takePrefix(std::string& rest, std::string_view prefix) {
    if (rest.rfind(prefix, 0) != 0) return false;
    rest.erase(0, prefix.size());
    return true;
}

// Prefixes are accepted only in the order FM, S, $. The slot loop stops at the first character it
// can't place, such as a second decimal point, and what is left must be exactly one sign suffix. A
// model with a leading S accepts no suffix, so "S999MI" throws.
NumberModel parseModel(std::string_view format) {
    std::string rest = text::toUpper(format);
    NumberModel m;
    m.fillMode = takePrefix(rest, "FM");
    if (takePrefix(rest, "S")) m.sign = NumberModel::Sign::LeadingS;
    m.dollar = takePrefix(rest, "$");
    std::size_t i = 0;
    for (; i < rest.size(); ++i) {
        const char c = rest[i];
        if (c == '9' || c == '0' || c == ',' || c == 'G') {
            (m.hasDecimal ? m.fractionSlots : m.integerSlots) += c;
            if (m.hasDecimal && (c == ',' || c == 'G')) invalidFormat();
        } else if ((c == '.' || c == 'D') && !m.hasDecimal) {
            m.hasDecimal = true;
            m.decimalIsNls = c == 'D';
        } else {
            break;
        }
    }
    const std::string suffix = rest.substr(i);
    if (suffix == "S" && m.sign == NumberModel::Sign::Default)
        m.sign = NumberModel::Sign::TrailingS;
    else if (suffix == "MI" && m.sign == NumberModel::Sign::Default)
        m.sign = NumberModel::Sign::TrailingMinus;
    else if (suffix == "PR" && m.sign == NumberModel::Sign::Default)
        m.sign = NumberModel::Sign::Brackets;
    else if (!suffix.empty())
        invalidFormat();
    // A lone "." or an empty model has no digit slot and is refused, but ".99" is valid.
    if (m.integerDigits() == 0 && m.fractionSlots.empty()) invalidFormat();
    return m;
}

// |value| as decimal digits rounded half up to `fraction` places: {integer part, fraction part}.
// Starts from 15 significant digits, the precision a double holds for certain.
std::pair<std::string, std::string> decimalDigits(double value, std::size_t fraction) {
    // Scientific form with 14 decimals always yields 15 digits, so 1234.5 becomes
    // "1.23450000000000e+03": exponent 3 puts the point after four digits, giving "1234" and
    // "50000000000".
    char buf[64];
    // Locale-free, as printf's %.14e in the C locale.
    const auto written =
        std::to_chars(buf, buf + sizeof buf - 1, std::fabs(value), std::chars_format::scientific, 14);
    *written.ptr = '\0';
    std::string mantissa;
    for (const char* p = buf; *p && *p != 'e'; ++p)
        if (std::isdigit(static_cast<unsigned char>(*p))) mantissa += *p;
    const int exponent = std::atoi(std::strchr(buf, 'e') + 1);
    // digits = mantissa with the decimal point after position exponent + 1
    const int pointAt = exponent + 1;
    std::string intPart, fracPart;
    if (pointAt <= 0) {
        intPart = "0";
        // 0.05 has exponent -2, so pointAt is -1 and one zero goes before the mantissa: "0500...".
        fracPart = std::string(static_cast<std::size_t>(-pointAt), '0') + mantissa;
    } else if (static_cast<std::size_t>(pointAt) >= mantissa.size()) {
        intPart = mantissa + std::string(pointAt - mantissa.size(), '0');
    } else {
        intPart = mantissa.substr(0, pointAt);
        fracPart = mantissa.substr(pointAt);
    }
    const bool roundUp = fracPart.size() > fraction && fracPart[fraction] >= '5';
    fracPart.resize(fraction, '0');
    // The carry may run through the point into the integer part, so both parts are joined first.
    // 9.995 to two places starts as "999", turns into "000" and gains a leading 1; splitting
    // "1000" from the right gives "10" and "00".
    if (roundUp) {
        std::string all = intPart + fracPart;
        int k = static_cast<int>(all.size()) - 1;
        while (k >= 0 && all[k] == '9') all[k--] = '0';
        if (k < 0)
            all.insert(all.begin(), '1');
        else
            ++all[k];
        intPart = all.substr(0, all.size() - fraction);
        fracPart = all.substr(all.size() - fraction);
    }
    const std::size_t nonZero = intPart.find_first_not_of('0');
    intPart = nonZero == std::string::npos ? "0" : intPart.substr(nonZero);
    return {intPart, fracPart};
}

// The integer part laid over the slots: blanks before the first digit to print,
// group separators only between printed digits.
std::string layIntegerPart(const NumberModel& m, const std::string& digits, char group) {
    // Needs digits.size() <= slots, which the caller checks first; otherwise the unsigned
    // subtraction below would wrap around.
    const std::size_t slots = m.integerDigits();
    std::size_t firstZero = slots;
    for (std::size_t k = 0, i = 0; i < m.integerSlots.size(); ++i) {
        if (m.integerSlots[i] == '0' && firstZero == slots) firstZero = k;
        k += m.integerSlots[i] == '9' || m.integerSlots[i] == '0';
    }
    // Printing starts at the first real digit or the first 0 slot, whichever comes earlier. For 5
    // in "9099" that is min(3, 1) = 1, giving " 005".
    const std::size_t start = std::min(slots - digits.size(), firstZero);
    const std::string padded = std::string(slots - digits.size(), '0') + digits;
    std::string out;
    bool printed = false;
    std::size_t k = 0;
    for (char c : m.integerSlots) {
        if (c == '9' || c == '0') {
            printed = printed || k >= start;
            out += k >= start ? padded[k] : ' ';
            ++k;
        } else {
            // A separator before the first printed digit becomes a blank to keep the width: 42 in
            // "9,999" gives three blanks and "42".
            out += printed ? (c == 'G' ? group : ',') : ' ';
        }
    }
    return out;
}

// Default, leading S and PR put the sign right against the number, after the padding: -5 in "999"
// gives "  -5". Non-negative values get blanks where a minus or brackets would stand, so columns
// stay aligned.
std::string applySign(const NumberModel& m, const std::string& body, bool negative) {
    const std::size_t first = std::min(body.find_first_not_of(' '), body.size());
    const std::string lead = body.substr(0, first), digits = body.substr(first);
    using Sign = NumberModel::Sign;
    switch (m.sign) {
        case Sign::Default:
            return lead + (negative ? "-" : " ") + digits;
        case Sign::LeadingS:
            return lead + (negative ? "-" : "+") + digits;
        case Sign::TrailingS:
            return body + (negative ? "-" : "+");
        case Sign::TrailingMinus:
            return body + (negative ? "-" : " ");
        case Sign::Brackets:
            return negative ? lead + "<" + digits + ">" : " " + body + " ";
    }
    return body;
}

}  // namespace

NumericCharacters NumericCharacters::fromNls(std::string_view nls) {
    NumericCharacters chars;
    const std::string up = text::toUpper(nls);
    const std::size_t key = up.find("NLS_NUMERIC_CHARACTERS");
    if (key == std::string::npos) return chars;
    const std::size_t quote = up.find('\'', key);
    // Both characters must follow the quote; otherwise both defaults stay. The offsets come from
    // the upper-cased copy but index the original text.
    if (quote == std::string::npos || quote + 2 >= nls.size()) return chars;
    chars.decimal = nls[quote + 1];
    chars.group = nls[quote + 2];
    return chars;
}

std::string formatOracleNumber(double value, std::string_view format, NumericCharacters chars) {
    const NumberModel m = parseModel(format);
    // Infinity and NaN (SQLite's REAL holds them) fit no model: they show as an overflow.
    if (!std::isfinite(value)) return std::string(m.width(), '#');
    auto [intDigits, fracDigits] = decimalDigits(value, m.fractionSlots.size());
    // Clearing the zero also lets 0.5 fit ".99", which has no integer slot. Without fraction slots
    // the "0" stays, so zero in "999" still prints a digit.
    if (intDigits == "0" && !m.fractionSlots.empty())
        intDigits.clear();  // ".50", not "0.50", unless a 0 slot asks
    if (intDigits.size() > m.integerDigits()) return std::string(m.width(), '#');
    // FM drops trailing zeros only from 9 slots, stopping at a 0 slot: 1 in "FM9.099" keeps "0"
    // and prints "1.0".
    if (m.fillMode) {
        std::size_t keep = fracDigits.size();
        while (keep > 0 && m.fractionSlots[keep - 1] == '9' && fracDigits[keep - 1] == '0') --keep;
        fracDigits.resize(keep);
    }
    std::string body = layIntegerPart(m, intDigits, chars.group);
    // The integer part may be all blanks, as for 0.5 in "$99.99"; the dollar then goes at its end,
    // giving "$.50" once the fraction follows.
    if (m.dollar) body.insert(std::min(body.find_first_not_of(' '), body.size()), "$");
    if (m.hasDecimal) body += (m.decimalIsNls ? chars.decimal : '.') + fracDigits;
    // The sign is judged on the rounded digits, so -0.001 in "9.99" shows no minus.
    const bool negative = value < 0 && (intDigits + fracDigits).find_first_not_of('0') != std::string::npos;
    const std::string signedBody = applySign(m, body, negative);
    return m.fillMode ? text::trimmed(signedBody, " ") : signedBody;
}

std::string oracleNumberText(double value) {
    // NaN fails both comparisons and so reaches the last branch.
    if (std::isnan(value) || std::isinf(value)) return value > 0 ? "~" : (value < 0 ? "-~" : "NaN");
    char buf[64];
    // Also catches negative zero, which to_chars would write as "-0".
    if (value == 0) return "0";
    // Locale-free: a pt_BR process must not write "2,5" where Oracle writes "2.5".
    const bool whole = std::fabs(value) < 1e15 && value == std::trunc(value);
    // With 15 significant digits, binary noise disappears: 0.1 + 0.2 prints "0.3". to_chars writes
    // no terminator, so the string is built from its end pointer.
    const auto written = whole ? std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 0)
                               : std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15);
    return std::string(buf, written.ptr);
}

}  // namespace kirva::db::sqlite
