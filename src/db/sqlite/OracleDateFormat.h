#pragma once
// Oracle date format models (DD/MM/YYYY HH24:MI:SS, MON, DAY, FM, "text" ...)
// for TO_CHAR, TO_DATE and TRUNC on SQLite. Month and day names are English,
// as PostgreSQL prints them. Failures throw std::runtime_error with Oracle's message.

#include <string>
#include <string_view>

#include "db/sqlite/OracleCalendar.h"

namespace kirva::db::sqlite {

std::string formatOracleDate(const OracleDate& date, std::string_view format);

// TO_DATE: reads `text` by `format`. Separators match any separator; parts the
// format does not give default to the current year and month (`now`), day 1, midnight.
OracleDate parseOracleDate(std::string_view text, std::string_view format, const OracleDate& now);

// TRUNC(date, unit): DD (default), MM, YYYY, Q, HH24, MI, D (week from Sunday) and their synonyms.
OracleDate truncOracleDate(const OracleDate& date, std::string_view unit);

}  // namespace kirva::db::sqlite
