#pragma once
// Oracle DATE values as SQLite stores them: text 'YYYY-MM-DD HH:MM:SS'.
// Calendar arithmetic on whole seconds, proleptic Gregorian calendar.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kirva::db::sqlite {

struct OracleDate {
    int year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0;

    // "YYYY-MM-DD", "YYYY-MM-DD HH:MM[:SS[.fff]]" or with a 'T'; nullopt otherwise.
    static std::optional<OracleDate> parseIso(std::string_view text);
    static OracleDate fromSeconds(std::int64_t seconds);  // since 1970-01-01 00:00:00

    std::string toIso() const;  // YYYY-MM-DD HH:MM:SS
    std::int64_t toSeconds() const;
    std::int64_t dayNumber() const;  // days since 1970-01-01
    int dayOfWeek() const;           // 1 = Sunday ... 7 = Saturday
    int dayOfYear() const;
    bool isValid() const;
};

int daysInMonth(int year, int month);

}  // namespace kirva::db::sqlite
