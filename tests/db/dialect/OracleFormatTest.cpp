// The Oracle format models and text functions behind the SQLite functions.
// Expected number texts are what PostgreSQL's kirva.to_char gives for the same
// input, so both backends print a label field alike.

#include <gtest/gtest.h>

#include <stdexcept>

#include "db/sqlite/OracleDateFormat.h"
#include "db/sqlite/OracleNumberFormat.h"
#include "db/sqlite/OracleText.h"

using namespace kirva::db::sqlite;

namespace {

struct NumberCase {
    double value;
    const char* format;
    const char* expected;
};

// Without FM the text has one place more than the model, for the sign: 9D99 prints 0.5 as five
// characters. A number too wide fills that whole width with #, and the check comes after rounding:
// 999.995 becomes 1000.00, which needs four digits where 990D00 has three. Halves round away from
// zero in decimal, so 2.675 gives 2.68 although the nearest double lies slightly below it.
const NumberCase kNumbers[] = {
    {0.5, "9D99", "  .50"},
    {1.5, "FM9D99", "1.5"},
    {1, "FM9D99", "1."},
    {0, "999", "   0"},
    {0, "9D99", "  .00"},
    {0.5, "999", "   1"},
    {-1234.5, "9G990D00", "-1,234.50"},
    {12345678, "9G990D00", "#########"},
    {5, "0009", " 0005"},
    {1234, "09G999", " 01,234"},
    {12, "9G999", "    12"},
    {-5, "S999", "  -5"},
    {5, "999S", "  5+"},
    {-5, "999MI", "  5-"},
    {-5, "999PR", "  <5>"},
    {1234.567, "99999.9", "  1234.6"},
    {0.05, "0D9", " 0.1"},
    {-0.5, "9D9", " -.5"},
    {123, "FM00000000", "00000123"},
    {-12, "99", "-12"},
    {0.5, "FM990D00", "0.50"},
    {1234.565, "9990D00", " 1234.57"},
    {2.675, "0D00", " 2.68"},
    {999.995, "990D00", "#######"},
};

}  // namespace

TEST(OracleNumberFormat, FormatModelsPrintAsOracleAndPostgreSqlDo) {
    for (const auto& c : kNumbers) {
        SCOPED_TRACE(std::string(c.format) + " of " + std::to_string(c.value));
        EXPECT_EQ(formatOracleNumber(c.value, c.format), c.expected);
    }
}

// The first character of the NLS value is the decimal mark, the second the group mark. A comma or
// point written literally in the model stays as it is, and an argument about another NLS setting
// leaves the default point.
TEST(OracleNumberFormat, NlsArgumentSwapsOnlyDAndG) {
    const auto comma = NumericCharacters::fromNls("NLS_NUMERIC_CHARACTERS=',.'");
    EXPECT_EQ(formatOracleNumber(1234.5, "9G990D00", comma), " 1.234,50");
    EXPECT_EQ(formatOracleNumber(1234.5, "9,990.00", comma), " 1,234.50");
    EXPECT_EQ(NumericCharacters::fromNls("nls_numeric_characters = ',.'").decimal, ',');
    EXPECT_EQ(NumericCharacters::fromNls("NLS_CURRENCY='R$'").decimal, '.');
}

// Among the refused models are an empty one, one with two decimal marks and one with a group mark
// after the decimal mark.
TEST(OracleNumberFormat, InvalidModelsAreRefused) {
    for (const char* format : {"ABC", "9D9D9", "99X", "", "D9G9"})
        EXPECT_THROW(formatOracleNumber(1, format), std::runtime_error) << format;
}

TEST(OracleNumberFormat, PlainTextOfNumbers) {
    EXPECT_EQ(oracleNumberText(42), "42");
    EXPECT_EQ(oracleNumberText(-0.0), "0");
    EXPECT_EQ(oracleNumberText(1.5), "1.5");
    // The double sum is 0.30000000000000004. The text must drop that binary noise and still keep
    // all 14 digits of the number below.
    EXPECT_EQ(oracleNumberText(0.1 + 0.2), "0.3");
    EXPECT_EQ(oracleNumberText(123456789012.25), "123456789012.25");
}

TEST(OracleDateFormat, ElementsNamesAndFillMode) {
    const OracleDate d{2024, 2, 5, 14, 3, 9};  // a Monday
    EXPECT_EQ(formatOracleDate(d, "DD/MM/YYYY HH24:MI:SS"), "05/02/2024 14:03:09");
    EXPECT_EQ(formatOracleDate(d, "YYYYMMDD\"T\"HH24MISS"), "20240205T140309");
    // Names are padded to the longest one, nine characters for both Wednesday and September. FM
    // removes this padding and the leading zero of the day.
    EXPECT_EQ(formatOracleDate(d, "Day, DD Month YYYY"), "Monday   , 05 February  2024");
    EXPECT_EQ(formatOracleDate(d, "FMDay, DD Month YYYY"), "Monday, 5 February 2024");
    // The case of an element sets the case of its output. PM and a.m. both print the actual half
    // of the day, D counts from Sunday as 1, and DDD is 31 + 5 = 036.
    EXPECT_EQ(formatOracleDate(d, "DY MON mon HH12 PM a.m. D DDD Q YY"), "MON FEB feb 02 PM p.m. 2 036 1 24");
    // The seconds since midnight are 14 * 3600 + 3 * 60 + 9 = 50589; J is the Julian day number.
    EXPECT_EQ(formatOracleDate(d, "SSSSS J"), "50589 2460346");
    EXPECT_THROW(formatOracleDate(d, "DD/XX"), std::runtime_error);
}

TEST(OracleDateFormat, ReadingIsLenientAboutSeparatorsAndDefaultsMissingParts) {
    const OracleDate now{2026, 12, 15, 8, 0, 0};
    EXPECT_EQ(parseOracleDate("01/02/2024", "DD-MM-YYYY", now).toIso(), "2024-02-01 00:00:00");
    // Without separators, the digits are divided by the width of each element.
    EXPECT_EQ(parseOracleDate("01022024", "DD/MM/YYYY", now).toIso(), "2024-02-01 00:00:00");
    EXPECT_EQ(parseOracleDate(" 5/2/2024 7:05 ", "DD/MM/YYYY HH24:MI:SS", now).toIso(),
              "2024-02-05 07:05:00");
    // A missing year and month come from now, but a missing day becomes 1, not the 15th.
    EXPECT_EQ(parseOracleDate("10:30", "HH24:MI", now).toIso(), "2026-12-01 10:30:00");
    // RR picks the century by the current year: seen from 2026, 24 is 2024 and 97 in the next line
    // is 1997.
    EXPECT_EQ(parseOracleDate("05-feb-24", "DD-MON-RR", now).toIso(), "2024-02-05 00:00:00");
    EXPECT_EQ(parseOracleDate("05-FEBRUARY-97", "DD-MONTH-RR", now).toIso(), "1997-02-05 00:00:00");
    // Twelve AM is hour 0, so the hour cannot simply be taken over, nor 12 added for PM without
    // looking at it.
    EXPECT_EQ(parseOracleDate("12:15 AM", "HH:MI AM", now).toIso(), "2026-12-01 00:15:00");
    EXPECT_EQ(parseOracleDate("1 PM", "HH12 PM", now).toIso(), "2026-12-01 13:00:00");
}

TEST(OracleDateFormat, ReadingRefusesImpossibleDatesAndLeftovers) {
    const OracleDate now{2026, 12, 15, 8, 0, 0};
    for (const char* text : {"30/02/2024", "01/13/2024", "25:00", "01/02/2024 x", "aa/02/2024"}) {
        // "25:00" is the one text of five characters, so its length is enough to choose the time
        // format.
        const std::string format = std::string(text).size() == 5 ? "HH24:MI" : "DD/MM/YYYY";
        EXPECT_THROW(parseOracleDate(text, format, now), std::runtime_error) << text;
    }
}

TEST(OracleDateFormat, TruncationUnits) {
    const OracleDate d{2024, 5, 15, 14, 35, 50};  // a Wednesday
    EXPECT_EQ(truncOracleDate(d, "DD").toIso(), "2024-05-15 00:00:00");
    EXPECT_EQ(truncOracleDate(d, "mm").toIso(), "2024-05-01 00:00:00");
    EXPECT_EQ(truncOracleDate(d, "YYYY").toIso(), "2024-01-01 00:00:00");
    // May belongs to the quarter that starts in April.
    EXPECT_EQ(truncOracleDate(d, "Q").toIso(), "2024-04-01 00:00:00");
    EXPECT_EQ(truncOracleDate(d, "HH24").toIso(), "2024-05-15 14:00:00");
    EXPECT_EQ(truncOracleDate(d, "MI").toIso(), "2024-05-15 14:35:00");
    // D goes back to the Sunday that starts the week, from Wednesday the 15th to the 12th.
    EXPECT_EQ(truncOracleDate(d, "D").toIso(), "2024-05-12 00:00:00");
    EXPECT_THROW(truncOracleDate(d, "XX"), std::runtime_error);
}

TEST(OracleCalendar, IsoTextRoundTripsAndRejectsImpossibleDays) {
    EXPECT_EQ(OracleDate::parseIso("2024-02-29 23:59:59")->toIso(), "2024-02-29 23:59:59");
    EXPECT_EQ(OracleDate::parseIso("2024-02-29T08:00:00.123")->toIso(), "2024-02-29 08:00:00");
    EXPECT_EQ(OracleDate::parseIso("2024-03-01")->toIso(), "2024-03-01 00:00:00");
    EXPECT_FALSE(OracleDate::parseIso("2023-02-29"));
    EXPECT_FALSE(OracleDate::parseIso("01/02/2024"));
    EXPECT_FALSE(OracleDate::parseIso("2024-02-01 10"));
    const OracleDate d = *OracleDate::parseIso("1969-12-31 23:00:00");
    // Two hours after 23:00 lie in the next year. The sum crosses the Unix epoch, where division
    // that rounds toward zero would pick the wrong day for negative counts.
    EXPECT_EQ(OracleDate::fromSeconds(d.toSeconds() + 7200).toIso(), "1970-01-01 01:00:00");
}

// Position 0 works like 1, a negative one counts from the end, and a length past the end is cut.
// Positions count characters, not UTF-8 bytes. An empty result is nullopt, as Oracle treats an
// empty string as null.
TEST(OracleText, SubstrFollowsOraclePositions) {
    EXPECT_EQ(oracleSubstr("abcdef", 0, 2), "ab");
    EXPECT_EQ(oracleSubstr("abcdef", -2), "ef");
    EXPECT_EQ(oracleSubstr("abcdef", 5, 10), "ef");
    EXPECT_EQ(oracleSubstr("ação", 2, 2), "çã");
    EXPECT_EQ(oracleSubstr("abc", -5), std::nullopt);
    EXPECT_EQ(oracleSubstr("abc", 4), std::nullopt);
    EXPECT_EQ(oracleSubstr("abc", 1, 0), std::nullopt);
}

// The last argument selects padding on the left. The fill starts from its first character on
// either side, so three places take "xyx". A text that is too long keeps its first characters even
// when padded on the left, and a length of 0 or an empty fill gives null.
TEST(OracleText, PaddingCountsCharactersAndCuts) {
    EXPECT_EQ(oraclePad("ab", 5, "xy", false), "abxyx");
    EXPECT_EQ(oraclePad("ab", 5, "xy", true), "xyxab");
    EXPECT_EQ(oraclePad("ação", 6, " ", false), "ação  ");
    EXPECT_EQ(oraclePad("ação", 2, " ", true), "aç");
    EXPECT_EQ(oraclePad("ab", 0, " ", false), std::nullopt);
    EXPECT_EQ(oraclePad("ab", 4, "", false), std::nullopt);
}
