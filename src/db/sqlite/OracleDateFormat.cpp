/*
 * Writes, reads and truncates dates by Oracle's format names. splitFormat cuts a model into
 * pieces, which formatOracleDate turns into text one by one and DateReader matches against input.
 * The reader only collects fields on its way; it combines and checks them once the input is used
 * up, so elements may come in any order. truncOracleDate does not use the pieces and compares the
 * whole unit name.
 */
#include "db/sqlite/OracleDateFormat.h"

#include <array>
#include <cctype>
#include <stdexcept>
#include <vector>

#include "text/Text.h"

namespace kirva::db::sqlite {

namespace {

// The position plus one is the month number. The first three letters double as the short name, for
// writing and reading alike.
constexpr std::array<const char*, 12> kMonths = {"JANUARY",   "FEBRUARY", "MARCH",    "APRIL",
                                                 "MAY",       "JUNE",     "JULY",     "AUGUST",
                                                 "SEPTEMBER", "OCTOBER",  "NOVEMBER", "DECEMBER"};
// Sunday comes first to match OracleDate::dayOfWeek, whose result minus one is the index.
constexpr std::array<const char*, 7> kDays = {"SUNDAY",   "MONDAY", "TUESDAY", "WEDNESDAY",
                                              "THURSDAY", "FRIDAY", "SATURDAY"};
// Longest first, so HH24 wins over HH and MONTH over MON.
constexpr std::array<const char*, 28> kElements = {"SSSSS", "SYYYY", "MONTH", "YYYY", "RRRR", "HH24", "HH12",
                                                   "A.M.",  "P.M.",  "YYY",   "MON",  "DAY",  "DDD",  "YY",
                                                   "RR",    "MM",    "DD",    "DY",   "HH",   "MI",   "SS",
                                                   "AM",    "PM",    "FM",    "Y",    "D",    "Q",    "J"};

// One piece of a format model: an element, a "quoted" literal or a separator.
struct Piece {
    enum Kind { Element, Literal } kind;
    std::string text;      // element in upper case, or the literal
    std::string original;  // as written (its letter case styles names)
};

// Elements are matched in an upper-case copy while their spelling is taken from the original at
// the same index, so toUpper must keep the length. "Mon DD" gives the element MON with original
// "Mon", a blank literal and the element DD.
std::vector<Piece> splitFormat(std::string_view format) {
    std::vector<Piece> pieces;
    const std::string up = text::toUpper(format);
    std::size_t i = 0;
    while (i < format.size()) {
        if (format[i] == '"') {
            const std::size_t end = format.find('"', i + 1);
            if (end == std::string_view::npos)
                throw std::runtime_error("ORA-01861: literal does not match format string");
            // The quotes are dropped and the text between them is kept as written, so letters
            // inside are not taken for elements.
            pieces.push_back({Piece::Literal, std::string(format.substr(i + 1, end - i - 1)), {}});
            i = end + 1;
            continue;
        }
        // Each separator becomes a piece of its own. The dots of A.M. do not get here, because the
        // element is matched whole from its first letter.
        if (!std::isalnum(static_cast<unsigned char>(format[i]))) {
            pieces.push_back({Piece::Literal, std::string(1, format[i]), {}});
            ++i;
            continue;
        }
        bool matched = false;
        for (const char* e : kElements) {
            const std::string_view element(e);
            // Near the end of the format compare sees only the characters left, so a longer
            // element fails to match instead of reading past the end.
            if (up.compare(i, element.size(), element) == 0) {
                pieces.push_back(
                    {Piece::Element, std::string(element), std::string(format.substr(i, element.size()))});
                i += element.size();
                matched = true;
                break;
            }
        }
        if (!matched) throw std::runtime_error("ORA-01821: date format not recognized");
    }
    return pieces;
}

// MONTH -> JANUARY, Month -> January, month -> january.
std::string styled(std::string name, const std::string& pattern) {
    // The first two letters of the pattern decide the whole name, and a lower-case first letter
    // makes all of it lower case. The pattern must not be empty.
    const bool firstUpper = text::isUpperAscii(pattern[0]);
    const bool secondUpper = pattern.size() > 1 && text::isUpperAscii(pattern[1]);
    for (std::size_t i = 0; i < name.size(); ++i) {
        const bool up = i == 0 ? firstUpper : (firstUpper && secondUpper);
        name[i] = up ? text::upperAscii(name[i]) : text::lowerAscii(name[i]);
    }
    return name;
}

// Pads with zeros on the left up to width and never shortens: 7 with width 2 gives "07", or "7"
// when fillMode is on. Despite its name, fillMode true means no padding.
std::string number(long long value, int width, bool fillMode) {
    std::string digits = std::to_string(value);
    if (!fillMode && static_cast<int>(digits.size()) < width) digits.insert(0, width - digits.size(), '0');
    return digits;
}

// Nine is the length of SEPTEMBER and WEDNESDAY, the longest names, so padded names line up. MAY
// gets six blanks.
std::string padName(std::string name, bool fillMode) {
    if (!fillMode && name.size() < 9) name.append(9 - name.size(), ' ');
    return name;
}

std::string formatElement(const OracleDate& d, const Piece& p, bool fm) {
    const std::string& e = p.text;
    // Midnight and noon both show as 12, and hour 13 shows as 1.
    const int hour12 = d.hour % 12 == 0 ? 12 : d.hour % 12;
    if (e == "YYYY" || e == "SYYYY" || e == "RRRR") return number(d.year, 4, fm);
    if (e == "YYY") return number(d.year % 1000, 3, fm);
    if (e == "YY" || e == "RR") return number(d.year % 100, 2, fm);
    if (e == "Y") return number(d.year % 10, 1, fm);
    if (e == "MM") return number(d.month, 2, fm);
    if (e == "MONTH") return styled(padName(kMonths[d.month - 1], fm), p.original);
    if (e == "MON") return styled(std::string(kMonths[d.month - 1]).substr(0, 3), p.original);
    if (e == "DD") return number(d.day, 2, fm);
    if (e == "DDD") return number(d.dayOfYear(), 3, fm);
    if (e == "D") return number(d.dayOfWeek(), 1, fm);
    if (e == "DAY") return styled(padName(kDays[d.dayOfWeek() - 1], fm), p.original);
    if (e == "DY") return styled(std::string(kDays[d.dayOfWeek() - 1]).substr(0, 3), p.original);
    if (e == "HH24") return number(d.hour, 2, fm);
    if (e == "HH" || e == "HH12") return number(hour12, 2, fm);
    if (e == "MI") return number(d.minute, 2, fm);
    if (e == "SS") return number(d.second, 2, fm);
    // Seconds since midnight: 13:01:05 gives 46800 + 60 + 5 = 46865.
    if (e == "SSSSS") return number(d.hour * 3600 + d.minute * 60 + d.second, 5, fm);
    // The hour picks AM or PM, whichever of the two the model names; the model only sets the
    // letter case.
    if (e == "AM" || e == "PM") return styled(d.hour < 12 ? "AM" : "PM", p.original);
    if (e == "A.M." || e == "P.M.") return styled(d.hour < 12 ? "A.M." : "P.M.", p.original);
    // Integer division groups the months by three: May gives (5 - 1) / 3 + 1 = 2.
    if (e == "Q") return number((d.month - 1) / 3 + 1, 1, fm);
    if (e == "J") return number(d.dayNumber() + 2440588, 7, fm);  // Julian day: 1970-01-01 is 2440588
    // FM is the one entry of kElements with no branch above, and formatOracleDate handles it
    // before calling. A new element needs a branch here, or it prints nothing.
    return {};
}

}  // namespace

// FM acts on the pieces after it until the next FM. For 5 March, "FMDD/FMMM" gives "5/03": the
// first FM stops the padding of the day and the second restores it for the month.
std::string formatOracleDate(const OracleDate& date, std::string_view format) {
    std::string out;
    bool fillMode = false;  // FM switches padding off (and back on)
    for (const Piece& p : splitFormat(format)) {
        if (p.kind == Piece::Literal)
            out += p.text;
        else if (p.text == "FM")
            fillMode = !fillMode;
        else
            out += formatElement(date, p, fillMode);
    }
    return out;
}

namespace {

// Moves through the pieces and the input together, with pos_ as the single cursor into the input.
// It holds only a view of the text, which must outlive it, and an object serves one read, since
// nothing resets its fields.
class DateReader {
public:
    DateReader(std::string_view text, const OracleDate& now) : s_(text), now_(now) {}

    OracleDate read(const std::vector<Piece>& pieces) {
        for (const Piece& p : pieces) {
            // A separator in the model skips a whole run of non-alphanumeric characters, or none.
            // DD/MM/YYYY therefore reads "05-03-2024" as well as "05032024".
            if (p.kind == Piece::Literal) {
                skipSeparators();
                continue;
            }
            skipBlanks();
            if (pos_ >= s_.size()) break;  // parts not given keep their defaults
            readElement(p.text);
        }
        // Trailing blanks are accepted, but anything else left over means the input holds more
        // than the model describes.
        skipBlanks();
        if (pos_ < s_.size())
            throw std::runtime_error(
                "ORA-01830: date format picture ends before converting entire input string");
        return result();
    }

private:
    void skipBlanks() {
        while (pos_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[pos_]))) ++pos_;
    }
    void skipSeparators() {
        while (pos_ < s_.size() && !std::isalnum(static_cast<unsigned char>(s_[pos_]))) ++pos_;
    }
    // Stops early at a non-digit, so DD accepts "5" in "5/3/2024". Where digits run on, the limit
    // splits them between elements. The callers ask for five at most, which also keeps value
    // within int.
    int digits(std::size_t maxDigits) {
        std::size_t n = 0;
        int value = 0;
        while (n < maxDigits && pos_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[pos_]))) {
            value = value * 10 + (s_[pos_++] - '0');
            ++n;
        }
        if (n == 0)
            throw std::runtime_error(
                "ORA-01858: a non-numeric character was found where a numeric was expected");
        return value;
    }
    int name(const char* const* names, std::size_t count) {
        const std::string rest = text::toUpper(s_.substr(pos_));
        for (std::size_t i = 0; i < count; ++i) {
            const std::string full = names[i];
            // The full name must be tried first: if MAR matched in "MARCH", the cursor would stop
            // before "CH" and the next element would fail on it.
            for (const std::string& candidate : {full, full.substr(0, 3)}) {
                if (rest.compare(0, candidate.size(), candidate) == 0) {
                    pos_ += candidate.size();
                    return static_cast<int>(i) + 1;
                }
            }
        }
        throw std::runtime_error("ORA-01843: not a valid month");
    }
    // Stores one element's value without checking its range, which is left to result. DAY and DY
    // are read only to move past the name; the weekday is not compared with the date. DDD, D, Q
    // and J can be written by formatElement but not read, so they reach the final throw.
    void readElement(const std::string& e) {
        // Four-digit elements take the number as it stands, while shorter ones borrow the leading
        // digits from now_. With 2024 as the current year, "99" becomes 2099 under YY but 1999
        // under RR.
        if (e == "YYYY" || e == "SYYYY" || e == "RRRR")
            year_ = digits(4);
        else if (e == "YYY")
            year_ = now_.year / 1000 * 1000 + digits(3);
        else if (e == "YY")
            year_ = now_.year / 100 * 100 + digits(2);
        else if (e == "RR")
            year_ = roundedYear(digits(2));
        else if (e == "Y")
            year_ = now_.year / 10 * 10 + digits(1);
        else if (e == "MM")
            month_ = digits(2);
        else if (e == "MON" || e == "MONTH")
            month_ = name(kMonths.data(), kMonths.size());
        else if (e == "DD")
            day_ = digits(2);
        else if (e == "DY" || e == "DAY")
            name(kDays.data(), kDays.size());
        else if (e == "HH24")
            hour_ = digits(2);
        else if (e == "HH" || e == "HH12")
            hour12_ = digits(2);
        else if (e == "MI")
            minute_ = digits(2);
        else if (e == "SS")
            second_ = digits(2);
        else if (e == "SSSSS")
            secondsOfDay_ = digits(5);
        else if (e == "AM" || e == "PM" || e == "A.M." || e == "P.M.")
            readMeridian();
        else if (e == "FM")
            return;
        else
            throw std::runtime_error("ORA-01821: date format not recognized");
    }
    void readMeridian() {
        const std::string rest = text::toUpper(s_.substr(pos_));
        // Any of the four spellings is accepted, whichever one the model uses, and in either
        // letter case.
        for (const char* m : {"A.M.", "P.M.", "AM", "PM"}) {
            if (rest.rfind(m, 0) == 0) {
                pm_ = m[0] == 'P';
                pos_ += std::string_view(m).size();
                return;
            }
        }
        throw std::runtime_error("ORA-01855: AM/A.M. or PM/P.M. required");
    }
    // RR: two-digit years near the current one (00-49 / 50-99 windows).
    int roundedYear(int yy) const {
        // With 2024 as the current year, 49 gives 2049 and 50 gives 1950. With 1999 as the current
        // year, 10 gives 2010 and 80 gives 1980.
        const int century = now_.year / 100 * 100, current = now_.year % 100;
        if (current < 50) return yy < 50 ? century + yy : century - 100 + yy;
        return yy < 50 ? century + 100 + yy : century + yy;
    }
    OracleDate result() const {
        OracleDate d{year_ ? year_ : now_.year,
                     month_ ? month_ : now_.month,
                     day_ ? day_ : 1,
                     hour_,
                     minute_,
                     second_};
        // A 12-hour value replaces the hour read by HH24. It is combined here and not while
        // reading, because the AM or PM mark may stand before or after it.
        if (hour12_ >= 0) {
            if (hour12_ < 1 || hour12_ > 12)
                throw std::runtime_error("ORA-01849: hour must be between 1 and 12");
            // The remainder turns 12 into 0, so 12 AM is hour 0, 12 PM is 12 and 1 PM is 13.
            // Without a mark the hour counts as morning.
            d.hour = hour12_ % 12 + (pm_ ? 12 : 0);
        }
        // Seconds of the day come last and so override every other time element. A value of 86400
        // gives hour 24, which the hour check below rejects.
        if (secondsOfDay_ >= 0) {
            d.hour = secondsOfDay_ / 3600;
            d.minute = secondsOfDay_ % 3600 / 60;
            d.second = secondsOfDay_ % 60;
        }
        // This check must come before the day check, since daysInMonth uses the month as an index.
        // Upper bounds are enough for the time fields, because digits reads no sign.
        if (d.month < 1 || d.month > 12) throw std::runtime_error("ORA-01843: not a valid month");
        if (d.day < 1 || d.day > daysInMonth(d.year, d.month))
            throw std::runtime_error("ORA-01847: day of month must be between 1 and last day of month");
        if (d.hour > 23) throw std::runtime_error("ORA-01850: hour must be between 0 and 23");
        if (d.minute > 59) throw std::runtime_error("ORA-01851: minutes must be between 0 and 59");
        if (d.second > 59) throw std::runtime_error("ORA-01852: seconds must be between 0 and 59");
        return d;
    }

    std::string_view s_;
    OracleDate now_;
    std::size_t pos_ = 0;
    int year_ = 0, month_ = 0, day_ = 0, hour_ = 0, minute_ = 0, second_ = 0;
    // These start at -1 because 0 can be read from the input: it is midnight for SSSSS and an
    // error for HH12.
    int hour12_ = -1, secondsOfDay_ = -1;
    bool pm_ = false;
};

}  // namespace

OracleDate parseOracleDate(std::string_view text, std::string_view format, const OracleDate& now) {
    return DateReader(text, now).read(splitFormat(format));
}

OracleDate truncOracleDate(const OracleDate& date, std::string_view unit) {
    const std::string u = text::toUpper(unit);
    // The time is cleared here, so the hour and minute units below must take it from date and not
    // from d.
    OracleDate d{date.year, date.month, date.day, 0, 0, 0};
    if (u == "DD" || u == "DDD" || u == "J") return d;
    // RM works as a unit here, but splitFormat does not know it as a format element.
    if (u == "MM" || u == "MON" || u == "MONTH" || u == "RM") return {d.year, d.month, 1, 0, 0, 0};
    if (u == "YYYY" || u == "SYYYY" || u == "YYY" || u == "YY" || u == "Y" || u == "YEAR" || u == "SYEAR")
        return {d.year, 1, 1, 0, 0, 0};
    // Rounds down to the first month of the quarter: August gives (8 - 1) / 3 * 3 + 1 = 7.
    if (u == "Q") return {d.year, (d.month - 1) / 3 * 3 + 1, 1, 0, 0, 0};
    if (u == "HH" || u == "HH12" || u == "HH24") return {d.year, d.month, d.day, date.hour, 0, 0};
    if (u == "MI") return {d.year, d.month, d.day, date.hour, date.minute, 0};
    // Goes through the day number because the Sunday may lie in an earlier month or year:
    // Wednesday 2024-01-03 goes back three days to 2023-12-31.
    if (u == "D" || u == "DY" || u == "DAY")
        return OracleDate::fromSeconds((d.dayNumber() - (d.dayOfWeek() - 1)) * 86400);
    throw std::runtime_error("ORA-01821: date format not recognized");
}

}  // namespace kirva::db::sqlite
