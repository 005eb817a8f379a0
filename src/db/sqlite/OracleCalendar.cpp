/*
 * Converts dates between calendar fields, ISO text and a count of seconds since 1970. The day
 * number is the common ground: toSeconds, dayOfWeek and dayOfYear build on it, and fromSeconds
 * splits seconds into a day number and a time of day. Only parseIso checks ranges; the other
 * conversions take the fields as they are.
 */
#include "db/sqlite/OracleCalendar.h"

#include <cctype>
#include <cstdio>

namespace kirva::db::sqlite {

namespace {

// Days since 1970-01-01 of a civil date, and back (H. Hinnant's algorithms).
std::int64_t daysFromCivil(std::int64_t y, int m, int d) {
    // Years are counted from March, so the leap day comes last and January and February belong to
    // the year before.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    // The fraction gives the days before a month counted from March: 0 for March, 31 for April, 61
    // for May.
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void civilFromDays(std::int64_t z, int& year, int& month, int& day) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    // Taking out the leap days first keeps the division by 365 from slipping into the next year
    // near a year's end.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(yoe + era * 400 + (month <= 2));
}

// Rounds down rather than toward zero. Second -1 thus falls on day -1 with 86399 seconds left,
// which is 1969-12-31 23:59:59.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

// Needs exactly the given number of digits. On failure pos stays where it was, but out may already
// be changed.
bool readNumber(std::string_view s, std::size_t& pos, std::size_t digits, int& out) {
    if (pos + digits > s.size()) return false;
    out = 0;
    for (std::size_t i = 0; i < digits; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(s[pos + i]))) return false;
        out = out * 10 + (s[pos + i] - '0');
    }
    pos += digits;
    return true;
}

bool expect(std::string_view s, std::size_t& pos, char c) {
    if (pos >= s.size() || s[pos] != c) return false;
    ++pos;
    return true;
}

}  // namespace

int daysInMonth(int year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    // The month must be 1 to 12, because it indexes the array.
    return month == 2 && leap ? 29 : days[month - 1];
}

std::optional<OracleDate> OracleDate::parseIso(std::string_view s) {
    OracleDate d;
    std::size_t pos = 0;
    if (!readNumber(s, pos, 4, d.year) || !expect(s, pos, '-') || !readNumber(s, pos, 2, d.month) ||
        !expect(s, pos, '-') || !readNumber(s, pos, 2, d.day))
        return std::nullopt;
    if (pos < s.size()) {
        if (s[pos] != ' ' && s[pos] != 'T') return std::nullopt;
        ++pos;
        if (!readNumber(s, pos, 2, d.hour) || !expect(s, pos, ':') || !readNumber(s, pos, 2, d.minute))
            return std::nullopt;
        // Seconds may be missing, but a fraction can only follow seconds. Its digits are dropped,
        // not rounded.
        if (pos < s.size() && (!expect(s, pos, ':') || !readNumber(s, pos, 2, d.second))) return std::nullopt;
        if (pos < s.size() && s[pos] == '.') {
            ++pos;
            while (pos < s.size() && std::isdigit(static_cast<unsigned char>(s[pos]))) ++pos;
        }
        if (pos != s.size()) return std::nullopt;
    }
    if (!d.isValid()) return std::nullopt;
    return d;
}

OracleDate OracleDate::fromSeconds(std::int64_t seconds) {
    OracleDate d;
    const std::int64_t days = floorDiv(seconds, 86400);
    const std::int64_t rest = seconds - days * 86400;
    civilFromDays(days, d.year, d.month, d.day);
    d.hour = static_cast<int>(rest / 3600);
    d.minute = static_cast<int>(rest % 3600 / 60);
    d.second = static_cast<int>(rest % 60);
    return d;
}

std::string OracleDate::toIso() const {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", year, month, day, hour, minute, second);
    return text;
}

std::int64_t OracleDate::dayNumber() const { return daysFromCivil(year, month, day); }

std::int64_t OracleDate::toSeconds() const {
    return dayNumber() * 86400 + hour * 3600 + minute * 60 + second;
}

int OracleDate::dayOfWeek() const {
    // 1970-01-01 was a Thursday (5 counting Sunday as 1).
    return static_cast<int>(((dayNumber() + 4) % 7 + 7) % 7) + 1;
}

int OracleDate::dayOfYear() const { return static_cast<int>(dayNumber() - daysFromCivil(year, 1, 1) + 1); }

bool OracleDate::isValid() const {
    // The month is tested before daysInMonth is called, which relies on it being in range.
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
           day <= daysInMonth(year, month) && hour >= 0 && hour < 24 && minute >= 0 && minute < 60 &&
           second >= 0 && second < 60;
}

}  // namespace kirva::db::sqlite
