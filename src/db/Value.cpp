/*
 * Implements the date type and the variant value that carry data to and from the database. A date
 * is a count of days from 1899-12-30 with the time as a fraction; it is built from calendar parts
 * by fromParts() and split again by parts(), on which the formatting methods rely. Value switches
 * on type() in most of its conversions: Empty and Null give zero, false or empty text, and content
 * that does not fit the target ends in cannotConvert(), which throws a Conversion error. Number
 * parsing and formatting do not depend on the process locale.
 */
#include "db/Value.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "db/DbError.h"

namespace kirva::db {

namespace {

// Days from 0001-01-01 style civil date to 1899-12-30 (Howard Hinnant's algorithm).
long long daysFromCivil(int y, unsigned m, unsigned d) {
    // Years are counted from March, which puts the leap day last; January and February therefore
    // belong to the year before.
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era is 400 years, or 146097 days. Subtracting 719468 makes 1970-01-01 day 0: its era 4
    // gives 584388, its day in the era is 135080, and the sum is exactly 719468.
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

// The inverse of daysFromCivil(), with the same shift and the same March-based year.
void civilFromDays(long long z, int& y, int& m, int& d) {
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long yy = static_cast<long long>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    // mp counts months from March as 0, so 10 and 11 are January and February, and the next line
    // moves those to the following calendar year.
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yy + (m <= 2));
}

// Comes to -25569, which makes 1970-01-01 day 25569 in a TDateTime.
const long long kEpochOffset = daysFromCivil(1899, 12, 30);  // unix-style day number of day 0

// Demands exactly len digits, so signs, blanks and short fields fail; out is written on success
// only. Callers ask for at most four digits, which cannot overflow.
bool readInt(std::string_view s, std::size_t pos, std::size_t len, int& out) {
    if (pos + len > s.size()) return false;
    int v = 0;
    for (std::size_t i = pos; i < pos + len; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
        v = v * 10 + (s[i] - '0');
    }
    out = v;
    return true;
}

bool validDate(int y, int m, int d) {
    // The month has to be checked before it indexes lengths below.
    if (m < 1 || m > 12 || d < 1 || y < 1) return false;
    static const int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // 1900 is not a leap year and 2000 is, so 29/02/1900 is refused and 29/02/2000 accepted.
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return d <= lengths[m - 1] + (m == 2 && leap ? 1 : 0);
}

// Parses "HH:MM[:SS[.fff]]" starting at pos; the rest of the text must be consumed.
bool parseTime(std::string_view s, std::size_t pos, int& h, int& mi, int& sec, int& ms) {
    h = mi = sec = ms = 0;
    // A date with no time after it means midnight.
    if (pos == s.size()) return true;
    if (s[pos] != ' ' && s[pos] != 'T') return false;
    ++pos;
    if (!readInt(s, pos, 2, h) || s.size() < pos + 5 || s[pos + 2] != ':' || !readInt(s, pos + 3, 2, mi))
        return false;
    pos += 5;
    if (pos < s.size()) {
        if (s[pos] != ':' || !readInt(s, pos + 1, 2, sec)) return false;
        pos += 3;
        if (pos < s.size()) {
            if (s[pos] != '.') return false;
            std::size_t digits = 0;
            // Digits after the third are read but dropped, not rounded: .1239 gives 123. Shorter
            // fractions are padded by the loop below, so .5 gives 500.
            int frac = 0;
            for (++pos; pos < s.size() && std::isdigit(static_cast<unsigned char>(s[pos])); ++pos, ++digits)
                if (digits < 3) frac = frac * 10 + (s[pos] - '0');
            for (std::size_t i = digits; i < 3; ++i) frac *= 10;
            if (digits == 0 || pos != s.size()) return false;
            ms = frac;
        }
    }
    // Both 24:00 and a leap second of 60 are refused.
    return h < 24 && mi < 60 && sec < 60;
}

}  // namespace

// The parts are not validated here; parse() does that before calling. 1900-01-01 12:00 is day 2
// plus half a day, 2.5, and 1899-12-29 06:00 is -1.25.
TDateTime TDateTime::fromParts(int year, int month, int day, int hour, int minute, int second,
                               int millisecond) {
    const double days = static_cast<double>(
        daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) - kEpochOffset);
    const double fraction =
        (hour * 3600000.0 + minute * 60000.0 + second * 1000.0 + millisecond) / 86400000.0;
    // Before day 0 the fraction still counts forward from midnight, as day counts do on Windows.
    return TDateTime{days >= 0 ? days + fraction : days - fraction};
}

std::optional<TDateTime> TDateTime::parse(std::string_view text) {
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    int y = 0, m = 0, d = 0, h = 0, mi = 0, sec = 0, ms = 0;
    std::size_t timePos = 0;
    // Two layouts are accepted, year first with dashes or day first with slashes, so 2024-03-05
    // and 05/03/2024 are the same day. The separators' positions tell them apart, and the length
    // test comes first so that indexing stays inside the text.
    if (text.size() >= 10 && text[4] == '-' && text[7] == '-') {
        if (!readInt(text, 0, 4, y) || !readInt(text, 5, 2, m) || !readInt(text, 8, 2, d))
            return std::nullopt;
        timePos = 10;
    } else if (text.size() >= 10 && text[2] == '/' && text[5] == '/') {
        if (!readInt(text, 0, 2, d) || !readInt(text, 3, 2, m) || !readInt(text, 6, 4, y))
            return std::nullopt;
        timePos = 10;
    } else {
        return std::nullopt;
    }
    if (!validDate(y, m, d) || !parseTime(text, timePos, h, mi, sec, ms)) return std::nullopt;
    return fromParts(y, m, d, h, mi, sec, ms);
}

TDateTime::Parts TDateTime::parts() const {
    // Truncating toward zero and taking the fraction's absolute value undoes the sign handling of
    // fromParts(): -1.25 is day -1 at 06:00.
    const double whole = std::trunc(days);
    // Rounding to whole milliseconds absorbs the small error of a binary fraction, which could
    // otherwise show 14:30:00 as 14:29:59.
    long long ms = std::llround(std::fabs(days - whole) * 86400000.0);
    long long dayNumber = static_cast<long long>(whole);
    if (ms >= 86400000) {  // rounding reached the next day
        ms -= 86400000;
        dayNumber += days >= 0 ? 1 : -1;
    }
    Parts p{};
    civilFromDays(dayNumber + kEpochOffset, p.year, p.month, p.day);
    p.hour = static_cast<int>(ms / 3600000);
    p.minute = static_cast<int>(ms / 60000 % 60);
    p.second = static_cast<int>(ms / 1000 % 60);
    p.millisecond = static_cast<int>(ms % 1000);
    return p;
}

TDateTime TDateTime::datePart() const {
    // Going through parts() instead of truncating days keeps the result in step with the date that
    // is displayed: 1.9999999999 rounds up to day 2.
    const Parts p = parts();
    return fromParts(p.year, p.month, p.day);
}

bool TDateTime::hasTime() const {
    const Parts p = parts();
    // Milliseconds count here although toDisplay() ignores them, so a value can have a time and
    // still display as a bare date.
    return p.hour || p.minute || p.second || p.millisecond;
}

std::string TDateTime::toIso() const {
    const Parts p = parts();
    char buf[32];
    // Milliseconds are cut off, so parsing this text again gives the value only to the second.
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", p.year, p.month, p.day, p.hour, p.minute,
                  p.second);
    return buf;
}

std::string TDateTime::toDisplay() const {
    const Parts p = parts();
    char buf[32];
    if (p.hour || p.minute || p.second)
        std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %02d:%02d:%02d", p.day, p.month, p.year, p.hour,
                      p.minute, p.second);
    else
        std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", p.day, p.month, p.year);
    return buf;
}

Value Value::null() {
    Value v;
    // Sets the tag explicitly, because Null and Empty are separate types even though the
    // conversions to number, text and date treat them alike.
    v.v_ = NullTag{};
    return v;
}

ValueType Value::type() const {
    // The case numbers follow the order of the alternatives in the variant; reordering those
    // without changing this switch would mislabel values.
    switch (v_.index()) {
        case 0:
            return ValueType::Empty;
        case 1:
            return ValueType::Null;
        case 2:
            return ValueType::Integer;
        case 3:
            return ValueType::Double;
        case 4:
            return ValueType::DateTime;
        case 5:
            return ValueType::Text;
        default:
            return ValueType::Blob;
    }
}

namespace {

[[noreturn]] void cannotConvert(const Value& v, const char* target) {
    // Relies on asString() not calling back here: it has a result for each type, so the message
    // can be built from the value that failed.
    throw DbError(ErrorCategory::Conversion, "'" + v.asString() + "' não é um valor " + target + " válido");
}

std::optional<double> parseNumber(const std::string& text) {
    // Spaces are dropped wherever they stand, so "1 234,5" reads as 1234.5. A dot is not taken as
    // a thousands separator: "1.234,5" becomes 1.234.5 and is refused.
    std::string s;
    for (char c : text)
        if (c != ' ') s += (c == ',') ? '.' : c;  // decimal comma, as typed in Portuguese
    if (s.empty()) return std::nullopt;
    // from_chars ignores the process locale (a pt_BR workstation reads "12.5" as
    // one in C does); unlike strtod it takes no leading '+'.
    const std::size_t start = s[0] == '+' && s.size() > 1 && s[1] != '-' ? 1 : 0;
    double d = 0;
    const auto [stop, error] = std::from_chars(s.data() + start, s.data() + s.size(), d);
    // The whole text must be consumed, so "12x" fails, and the inf and nan that from_chars accepts
    // are turned away.
    if (error != std::errc() || stop != s.data() + s.size() || !std::isfinite(d)) return std::nullopt;
    return d;
}

}  // namespace

double Value::asDouble() const {
    switch (type()) {
        case ValueType::Empty:
        case ValueType::Null:
            return 0.0;
        case ValueType::Integer:
            return static_cast<double>(std::get<std::int64_t>(v_));
        case ValueType::Double:
            return std::get<double>(v_);
        case ValueType::DateTime:
            return std::get<TDateTime>(v_).days;
        case ValueType::Text:
            // Empty text is not a number and throws, unlike Empty and Null, which read as 0.
            if (auto d = parseNumber(std::get<std::string>(v_))) return *d;
            cannotConvert(*this, "numérico");
        case ValueType::Blob:
            break;
    }
    cannotConvert(*this, "numérico");
}

std::int64_t Value::asInteger() const {
    // Returned directly because a double holds integers exactly only up to 2^53.
    if (type() == ValueType::Integer) return std::get<std::int64_t>(v_);
    const double d = asDouble();
    // The limit lies just below 2^63, about 9.22e18, beyond which llround() has no defined result.
    if (std::fabs(d) > 9.2e18) cannotConvert(*this, "inteiro");
    // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
    return std::llround(d);
}

TDateTime Value::asDateTime() const {
    switch (type()) {
        case ValueType::Empty:
        case ValueType::Null:
            return TDateTime{};
        case ValueType::Integer:
        case ValueType::Double:
            // A number is taken as a day count, so 2 means 1900-01-01.
            return TDateTime{asDouble()};
        case ValueType::DateTime:
            return std::get<TDateTime>(v_);
        case ValueType::Text:
            if (auto t = TDateTime::parse(std::get<std::string>(v_))) return *t;
            break;
        case ValueType::Blob:
            break;
    }
    cannotConvert(*this, "de data");
}

std::string Value::formatNumber(double d) {
    // to_chars would write negative zero as "-0".
    if (d == 0) return "0";  // also folds -0
    char buf[64];
    // As printf's %.15g in the C locale, whatever locale the process runs in.
    const auto written = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::general, 15);
    // Fifteen significant digits hide binary noise, so 0.1 + 0.2 gives "0.3", but the text may not
    // restore the exact double. From 1e15 upward the exponent form appears, as "1e+15".
    return std::string(buf, written.ptr);
}

std::string Value::asString() const {
    switch (type()) {
        case ValueType::Empty:
        case ValueType::Null:
            return {};
        case ValueType::Integer:
            return std::to_string(std::get<std::int64_t>(v_));
        case ValueType::Double:
            return formatNumber(std::get<double>(v_));
        case ValueType::DateTime:
            // Uses the day-first layout, which TDateTime::parse() reads back.
            return std::get<TDateTime>(v_).toDisplay();
        case ValueType::Text:
            return std::get<std::string>(v_);
        case ValueType::Blob: {
            const auto& b = std::get<Blob>(v_);
            return std::string(b.begin(), b.end());
        }
    }
    return {};
}

bool Value::asBool() const {
    switch (type()) {
        case ValueType::Text: {
            const std::string& s = std::get<std::string>(v_);
            if (s == "True" || s == "true" || s == "TRUE") return true;
            // Empty text is false here, whereas asDouble() would throw for it.
            if (s == "False" || s == "false" || s == "FALSE" || s.empty()) return false;
            // Other text must be numeric: "1" is true, "0,0" is false and "yes" throws.
            return asDouble() != 0.0;
        }
        case ValueType::Blob:
            cannotConvert(*this, "lógico");
        default:
            // Empty and Null come out as 0 and so as false.
            return asDouble() != 0.0;
    }
}

Blob Value::asBlob() const {
    if (const Blob* b = std::get_if<Blob>(&v_)) return *b;
    if (isNull()) return {};
    if (const std::string* text = std::get_if<std::string>(&v_)) {
        const std::string& s = *text;
        // This is the hex form in which PostgreSQL writes bytea. An odd length or a character that
        // is not a hex digit makes the text count as plain bytes instead.
        const bool hex = s.size() >= 2 && s[0] == '\\' && s[1] == 'x' && s.size() % 2 == 0 &&
                         std::all_of(s.begin() + 2, s.end(),
                                     [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
        if (!hex) return Blob(s.begin(), s.end());
        Blob out;
        // Two characters make one byte and the prefix takes two: \x4A6F has six characters and
        // gives 6 / 2 - 1 = 2 bytes.
        out.reserve(s.size() / 2 - 1);
        for (std::size_t i = 2; i < s.size(); i += 2)
            out.push_back(static_cast<std::uint8_t>(std::stoi(s.substr(i, 2), nullptr, 16)));
        return out;
    }
    // Numbers and dates end here, as they have no byte form.
    cannotConvert(*this, "binário");
}

}  // namespace kirva::db
