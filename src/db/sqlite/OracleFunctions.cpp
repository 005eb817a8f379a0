// Oracle built-ins and session values as SQLite functions (see SessionState.h).
// Dates are text 'YYYY-MM-DD HH:MM:SS'; numbers are INTEGER or REAL.

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>

#include "db/sqlite/KirvaRoutineSupport.h"
#include "db/sqlite/KirvaStatement.h"
#include "db/sqlite/OracleCalendar.h"
#include "db/sqlite/OracleDateFormat.h"
#include "db/sqlite/OracleNumberFormat.h"
#include "db/sqlite/OracleText.h"
#include "db/sqlite/SessionState.h"
#include "text/Text.h"

namespace kirva::db::sqlite {

namespace {

bool isNull(sqlite3_value* v) { return sqlite3_value_type(v) == SQLITE_NULL; }

// The length is asked for after the text, so it counts the bytes of the converted form and keeps
// embedded zeros. NULL comes back as empty text, so a caller that must tell them apart tests
// isNull first.
std::string rawText(sqlite3_value* v) {
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return bytes ? std::string(bytes, static_cast<std::size_t>(sqlite3_value_bytes(v))) : std::string();
}

// The text Oracle converts a value to: numbers without a needless ".0".
std::string textOf(sqlite3_value* v) {
    switch (sqlite3_value_type(v)) {
        case SQLITE_INTEGER:
            return std::to_string(sqlite3_value_int64(v));
        case SQLITE_FLOAT:
            return oracleNumberText(sqlite3_value_double(v));
        default:
            return rawText(v);
    }
}

// Gives nullopt for anything that is not wholly a number, including NULL, empty text and text of
// blanks. Blanks and tabs around the number are allowed.
std::optional<double> numberOf(sqlite3_value* v) {
    const int type = sqlite3_value_type(v);
    if (type == SQLITE_INTEGER || type == SQLITE_FLOAT) return sqlite3_value_double(v);
    const std::string text = rawText(v);
    const std::size_t b = text.find_first_not_of(" \t");
    if (b == std::string::npos) return std::nullopt;
    // Oracle reads '.' as the decimal character here whatever the process locale says.
    const char* first = text.data() + b;
    const char* last = text.data() + text.size();
    // from_chars does not accept a leading plus, so it is stepped over. In "+-5" the plus is left
    // in place, which makes the text fail instead of reading as -5.
    if (*first == '+' && first + 1 < last && first[1] != '-') ++first;
    double d = 0;
    const auto [stop, error] = std::from_chars(first, last, d);
    // A number too large for a double also lands here and counts as no number.
    if (error != std::errc() || stop == first) return std::nullopt;
    // from_chars stops without an error at the first character it cannot use, so "12abc" is caught
    // only by this loop.
    for (const char* p = stop; p != last; ++p)
        if (*p != ' ' && *p != '\t') return std::nullopt;
    return d;
}

double requireNumber(sqlite3_value* v) {
    const auto d = numberOf(v);
    if (!d) throw std::runtime_error("ORA-01722: invalid number");
    return *d;
}

// SQLite has no date type, so a date is recognized by its form alone: any TEXT that parseIso
// accepts counts as one. Numbers never do.
std::optional<OracleDate> dateOf(sqlite3_value* v) {
    if (sqlite3_value_type(v) != SQLITE_TEXT) return std::nullopt;
    return OracleDate::parseIso(rawText(v));
}

OracleDate serverDate(sqlite3_context* ctx) { return *OracleDate::parseIso(serverNow(sessionOf(ctx))); }

// A NUMBER result: whole values as INTEGER, so they read back as "1234", not "1234.0".
void resultNumber(sqlite3_context* ctx, double value) {
    // Below this bound a double holds whole numbers exactly and the cast to 64 bits cannot
    // overflow. NaN and infinity fail the first test and stay REAL.
    if (std::fabs(value) < 9.0e15 && value == std::trunc(value))
        sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(value));
    else
        sqlite3_result_double(ctx, value);
}

void resultOptional(sqlite3_context* ctx, const std::optional<std::string>& text) {
    if (text)
        resultText(ctx, *text);
    else
        sqlite3_result_null(ctx);
}

bool anyNull(int argc, sqlite3_value** argv) {
    for (int i = 0; i < argc; ++i)
        if (isNull(argv[i])) return true;
    return false;
}

// Copies the content out of the argument, because SQLite keeps an argument only for the length of
// the call and the session stores the result beyond it.
Value valueOf(sqlite3_value* v) {
    switch (sqlite3_value_type(v)) {
        case SQLITE_INTEGER:
            return Value(static_cast<std::int64_t>(sqlite3_value_int64(v)));
        case SQLITE_FLOAT:
            return Value(sqlite3_value_double(v));
        case SQLITE_TEXT:
            return Value(rawText(v));
        case SQLITE_BLOB: {
            const auto* bytes = static_cast<const std::uint8_t*>(sqlite3_value_blob(v));
            return Value(Blob(bytes, bytes + sqlite3_value_bytes(v)));
        }
        default:
            return Value::null();
    }
}

// Folding the case lets sequence and package variable names be written in any letter case.
// Whatever stores such names must use the lower-case form.
std::string lowerName(sqlite3_value* v) { return text::toLower(rawText(v)); }

// ---- Oracle built-ins

void nvl(sqlite3_context* ctx, int, sqlite3_value** argv) {
    // Only SQL NULL selects the second argument; empty text is returned as it is. Passing the
    // value itself keeps its type.
    sqlite3_result_value(ctx, isNull(argv[0]) ? argv[1] : argv[0]);
}

// DECODE compares as Oracle does: NULL matches NULL; a number matches the same number written as text.
bool decodeMatches(sqlite3_value* a, sqlite3_value* b) {
    if (isNull(a) || isNull(b)) return isNull(a) && isNull(b);
    // Two texts are compared byte for byte, so '1' and '1.0' differ here, while the INTEGER 1
    // matches '1.0' through the numeric comparison below.
    if (sqlite3_value_type(a) == SQLITE_TEXT && sqlite3_value_type(b) == SQLITE_TEXT)
        return rawText(a) == rawText(b);
    const auto x = numberOf(a), y = numberOf(b);
    if (x && y) return *x == *y;
    return textOf(a) == textOf(b);
}

void decode(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    guarded(ctx, [&] {
        // The function is registered for any number of arguments, so SQLite does not check the
        // count.
        if (argc < 3) throw std::runtime_error("ORA-00938: not enough arguments for function DECODE");
        int i = 1;
        // Arguments after the first are taken in pairs of search value and result, and the first
        // match wins. With six arguments the pairs start at 1 and 3, and i ends at 5, the default.
        // With five arguments i ends at 5 with nothing there, so the result is NULL.
        for (; i + 1 < argc; i += 2)
            if (decodeMatches(argv[0], argv[i])) return sqlite3_result_value(ctx, argv[i + 1]);
        if (i < argc) return sqlite3_result_value(ctx, argv[i]);
        sqlite3_result_null(ctx);
    });
}

// TRUNC(date[, unit]) on date text; TRUNC(number[, places]) toward zero.
void trunc(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    guarded(ctx, [&] {
        if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
        // Date text must be tried before the numeric path, where requireNumber would reject it.
        if (const auto date = dateOf(argv[0]))
            return resultText(ctx, truncOracleDate(*date, argc > 1 ? rawText(argv[1]) : "DD").toIso());
        const double places = argc > 1 ? std::trunc(requireNumber(argv[1])) : 0;
        // An integer has nothing to cut at zero or more places. Returning it as is keeps large
        // values exact, which a trip through double would not.
        if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER && places >= 0)
            return sqlite3_result_value(ctx, argv[0]);
        // Negative places cut to the left of the point: for 1234 and -2 the scale is 0.01, 12.34
        // becomes 12, and the division gives 1200.
        const double scale = std::pow(10.0, places);
        const double value = requireNumber(argv[0]);
        // The product is nudged by one part in 1e12 so that 1.15 * 100 truncates to 115, as a NUMBER would.
        const double scaled = value * scale;
        // The nudge points away from zero for either sign, so -1.15 at two places keeps its last
        // digit just as 1.15 does.
        resultNumber(ctx, std::trunc(scaled + (scaled >= 0 ? 1 : -1) * std::fabs(scaled) * 1e-12) / scale);
    });
}

void toChar(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    guarded(ctx, [&] {
        if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
        const auto date = dateOf(argv[0]);
        // Without a format a date is written in full, so '2024-03-05' comes back with 00:00:00
        // added.
        if (argc == 1) return resultText(ctx, date ? date->toIso() : textOf(argv[0]));
        const std::string format = rawText(argv[1]);
        // Dates leave here, so a third argument has no effect on them beyond the NULL test above.
        if (date) return resultText(ctx, formatOracleDate(*date, format));
        const NumericCharacters chars =
            argc > 2 ? NumericCharacters::fromNls(rawText(argv[2])) : NumericCharacters{};
        resultText(ctx, formatOracleNumber(requireNumber(argv[0]), format, chars));
    });
}

void toDate(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    guarded(ctx, [&] {
        // Empty text counts as NULL here, as Oracle treats it.
        if (anyNull(argc, argv) || rawText(argv[0]).empty()) return sqlite3_result_null(ctx);
        const std::string text = rawText(argv[0]);
        if (argc == 1) {
            // ISO text is tried only when no format is given. With a format, the text must follow
            // that format even if it looks like ISO.
            if (const auto iso = OracleDate::parseIso(text)) return resultText(ctx, iso->toIso());
            return resultText(ctx, parseOracleDate(text, "DD/MM/YYYY HH24:MI:SS", serverDate(ctx)).toIso());
        }
        resultText(ctx, parseOracleDate(text, rawText(argv[1]), serverDate(ctx)).toIso());
    });
}

// The side is a template parameter because a SQLite callback has a fixed signature. Each instance
// is a plain function that can be registered under its own name.
template <bool left>
void pad(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    guarded(ctx, [&] {
        if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
        const auto width = static_cast<long long>(std::trunc(requireNumber(argv[1])));
        resultOptional(ctx, oraclePad(textOf(argv[0]), width, argc > 2 ? textOf(argv[2]) : " ", left));
    });
}

void substr(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    guarded(ctx, [&] {
        if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
        const auto position = static_cast<long long>(std::trunc(requireNumber(argv[1])));
        // An absent length stays nullopt, so oracleSubstr can tell it apart from any length given.
        std::optional<long long> length;
        if (argc > 2) length = static_cast<long long>(std::trunc(requireNumber(argv[2])));
        resultOptional(ctx, oracleSubstr(textOf(argv[0]), position, length));
    });
}

// Oracle's ||: NULL counts as empty text, and an empty result is NULL.
void concat(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    std::string text;
    for (int i = 0; i < argc; ++i)
        if (!isNull(argv[i])) text += textOf(argv[i]);
    if (text.empty()) return sqlite3_result_null(ctx);
    resultText(ctx, text);
}

// ---- date arithmetic: date + days, date - days, date - date

void dateAdd(sqlite3_context* ctx, int, sqlite3_value** argv) {
    guarded(ctx, [&] {
        if (isNull(argv[0]) || isNull(argv[1])) return sqlite3_result_null(ctx);
        // Either side may be the date (date + days, days + date), or neither.
        const bool dateFirst = dateOf(argv[0]).has_value() || !dateOf(argv[1]);
        sqlite3_value* dateSide = dateFirst ? argv[0] : argv[1];
        // When neither side is a date, the first argument is treated as the date side and both are
        // simply added. When both are dates, the second is not a number and this throws ORA-01722.
        const double days = requireNumber(dateFirst ? argv[1] : argv[0]);
        const auto date = dateOf(dateSide);
        if (!date) return resultNumber(ctx, requireNumber(dateSide) + days);
        // Rounds to whole seconds, because a fraction of a day such as 1/24 is inexact in binary.
        // Cutting instead could lose a second.
        const auto seconds = static_cast<std::int64_t>(std::llround(days * 86400));
        resultText(ctx, OracleDate::fromSeconds(date->toSeconds() + seconds).toIso());
    });
}

void dateSubtract(sqlite3_context* ctx, int, sqlite3_value** argv) {
    guarded(ctx, [&] {
        if (isNull(argv[0]) || isNull(argv[1])) return sqlite3_result_null(ctx);
        const auto date = dateOf(argv[0]);
        const auto other = dateOf(argv[1]);
        // The difference is in days, with the time as a fraction: twelve hours give 0.5, and whole
        // days come back as INTEGER.
        if (date && other)
            return resultNumber(ctx, static_cast<double>(date->toSeconds() - other->toSeconds()) / 86400);
        // A number minus a date fails here with ORA-01722, since date text is not a number.
        const double days = requireNumber(argv[1]);
        if (!date) return resultNumber(ctx, requireNumber(argv[0]) - days);
        const auto seconds = static_cast<std::int64_t>(std::llround(days * 86400));
        resultText(ctx, OracleDate::fromSeconds(date->toSeconds() - seconds).toIso());
    });
}

// ---- session values

void sysdate(sqlite3_context* ctx, int, sqlite3_value**) { resultText(ctx, serverNow(sessionOf(ctx))); }

void user(sqlite3_context* ctx, int, sqlite3_value**) { resultText(ctx, sessionOf(ctx).user); }

void nextval(sqlite3_context* ctx, int, sqlite3_value** argv) {
    guarded(ctx, [&] {
        const std::string name = lowerName(argv[0]);
        // One statement both advances the sequence and returns the new value, so no separate read
        // can see a stale one. A last_value of 10 with an increment of 5 returns 15. It runs in
        // the caller's transaction, so a rollback also takes the number back.
        KirvaStatement st(handleOf(ctx),
                          "UPDATE kirva_sequence SET last_value = last_value + increment_by WHERE name = ?1 "
                          "RETURNING last_value");
        st.bindText(1, name);
        // No row means that the UPDATE matched no sequence of that name; one is not created on
        // demand.
        if (!st.step()) throw std::runtime_error("sequence " + name + " does not exist");
        sqlite3_result_int64(ctx, sqlite3_value_int64(st.value(0)));
    });
}

void setPackageVariable(sqlite3_context* ctx, int, sqlite3_value** argv) {
    guarded(ctx, [&] {
        // Creates the variable on first use and replaces it afterwards, whatever type it held
        // before.
        sessionOf(ctx).packageVariables[lowerName(argv[0])] = valueOf(argv[1]);
        sqlite3_result_null(ctx);
    });
}

void packageVariable(sqlite3_context* ctx, int, sqlite3_value** argv) {
    guarded(ctx, [&] {
        const auto& variables = sessionOf(ctx).packageVariables;
        const auto it = variables.find(lowerName(argv[0]));
        // A variable that was never set reads as NULL, the same as one set to NULL.
        if (it == variables.end()) return sqlite3_result_null(ctx);
        resultValue(ctx, it->second);
    });
}

}  // namespace

// The flag lets SQLite reuse a result when the arguments are the same. Routines that depend on the
// clock, the session or a sequence, or that change state, must go without it; otherwise
// kirva_nextval could be run once where several numbers are needed.
void registerOracleFunctions(sqlite3* db, SessionState* state) {
    constexpr bool deterministic = true;
    addRoutine(db, state, "nvl", 2, nvl, deterministic);
    addRoutine(db, state, "decode", -1, decode, deterministic);
    // SQLite registers a function for one exact argument count, so each optional argument needs
    // its own entry. A call with another count is then refused before the routine runs.
    for (int argc : {1, 2}) addRoutine(db, state, "trunc", argc, trunc, deterministic);
    for (int argc : {1, 2, 3}) addRoutine(db, state, "to_char", argc, toChar, deterministic);
    for (int argc : {1, 2}) addRoutine(db, state, "to_date", argc, toDate);  // missing parts default to today
    for (int argc : {2, 3}) addRoutine(db, state, "rpad", argc, pad<false>, deterministic);
    for (int argc : {2, 3}) addRoutine(db, state, "lpad", argc, pad<true>, deterministic);
    // SQLite has its own substr with these argument counts, and registering the same name and
    // count replaces it on this connection.
    for (int argc : {2, 3}) addRoutine(db, state, "substr", argc, substr, deterministic);
    addRoutine(db, state, "kirva_concat", -1, concat, deterministic);
    addRoutine(db, state, "kirva_date_add", 2, dateAdd, deterministic);
    addRoutine(db, state, "kirva_date_subtract", 2, dateSubtract, deterministic);
    addRoutine(db, state, "kirva_sysdate", 0, sysdate);
    addRoutine(db, state, "kirva_user", 0, user);
    addRoutine(db, state, "kirva_nextval", 1, nextval);
    addRoutine(db, state, "kirva_set_package_variable", 2, setPackageVariable);
    addRoutine(db, state, "kirva_package_variable", 1, packageVariable);
}

}  // namespace kirva::db::sqlite
