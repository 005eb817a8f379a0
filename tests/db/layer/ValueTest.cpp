/*
 * Pins down the conversions of two plain types without opening a database: a date held as a count
 * of days, and a value that turns into text, number, date or boolean on request. Date cases run
 * from tables, through the day count and back to calendar parts, or from text to ISO form. Text
 * the date parser refuses comes back as an empty result, while a value that cannot be converted
 * throws.
 */
#include <gtest/gtest.h>

#include "db/DbError.h"
#include "db/Value.h"

using kirva::db::DbError;
using kirva::db::TDateTime;
using kirva::db::Value;

// Before day zero the fraction still runs forward in time: 29/12/1899 06:00 is day -1 plus a
// quarter of a day, written -1.25 and not -0.75.
TEST(TDateTime, DayCountsMatchTheDelphiEpoch) {
    struct Case {
        int y, m, d, h, mi, s;
        double days;
    } cases[] = {
        {1899, 12, 30, 0, 0, 0, 0.0},    {1900, 1, 1, 0, 0, 0, 2.0},     {2000, 2, 29, 0, 0, 0, 36585.0},
        {2024, 1, 1, 12, 0, 0, 45292.5}, {1899, 12, 29, 6, 0, 0, -1.25}, {2026, 12, 15, 18, 0, 0, 46371.75},
    };
    for (const auto& c : cases) {
        const TDateTime t = TDateTime::fromParts(c.y, c.m, c.d, c.h, c.mi, c.s);
        EXPECT_DOUBLE_EQ(t.days, c.days) << c.y << "-" << c.m << "-" << c.d;
        const auto p = t.parts();
        EXPECT_EQ(p.year, c.y);
        EXPECT_EQ(p.month, c.m);
        EXPECT_EQ(p.day, c.d);
        EXPECT_EQ(p.hour, c.h);
    }
}

TEST(TDateTime, ParsesTheFormsTheLayerMeets) {
    struct Case {
        const char* text;
        const char* iso;  // nullptr: must not parse
    } cases[] = {
        {"2026-12-15", "2026-12-15 00:00:00"},
        {"2026-12-15 07:08:09", "2026-12-15 07:08:09"},
        {"2026-12-15T07:08:09", "2026-12-15 07:08:09"},
        {"2026-12-15 07:08:09.250", "2026-12-15 07:08:09"},
        {"15/12/2026", "2026-12-15 00:00:00"},
        {"15/12/2026 23:59", "2026-12-15 23:59:00"},
        {"29/02/2024", "2024-02-29 00:00:00"},
        {"29/02/2023", nullptr},
        {"2026-13-01", nullptr},
        {"2026-12-15 24:00:00", nullptr},
        {"15/12/26", nullptr},
        {"yesterday", nullptr},
        {"", nullptr},
    };
    // A case without an ISO form must be refused, so 29/02/2023 may not roll over into March.
    // Fractional seconds are accepted but do not appear in the ISO text.
    for (const auto& c : cases) {
        const auto t = TDateTime::parse(c.text);
        if (!c.iso) {
            EXPECT_FALSE(t.has_value()) << c.text;
            continue;
        }
        ASSERT_TRUE(t.has_value()) << c.text;
        EXPECT_EQ(t->toIso(), c.iso) << c.text;
    }
}

TEST(Value, DefaultTextConversion) {
    EXPECT_EQ(Value(42).asString(), "42");
    EXPECT_EQ(Value(2.5).asString(), "2.5");
    EXPECT_EQ(Value(7.0).asString(), "7");
    EXPECT_EQ(Value(0.1 + 0.2).asString(), "0.3");  // 15 significant digits
    EXPECT_EQ(Value(123456789012.345).asString(), "123456789012.345");
    EXPECT_EQ(Value(-0.0).asString(), "0");
    EXPECT_EQ(Value::null().asString(), "");
    EXPECT_EQ(Value().asString(), "");
    // A time of exactly midnight is left out of the text; any other time is appended.
    EXPECT_EQ(Value(TDateTime::fromParts(2026, 3, 4)).asString(), "04/03/2026");
    EXPECT_EQ(Value(TDateTime::fromParts(2026, 3, 4, 5, 6, 7)).asString(), "04/03/2026 05:06:07");
}

TEST(Value, ConversionsAndTheirFailures) {
    EXPECT_DOUBLE_EQ(Value("12,5").asDouble(), 12.5);  // decimal comma as operators type it
    // Rounds to the nearest integer; truncation would give 2.
    EXPECT_EQ(Value(2.6).asInteger(), 3);
    EXPECT_EQ(Value("15/12/2026").asDateTime().toIso(), "2026-12-15 00:00:00");
    EXPECT_TRUE(Value("1").asBool());
    EXPECT_FALSE(Value(0.0).asBool());
    EXPECT_DOUBLE_EQ(Value::null().asDouble(), 0.0);
    EXPECT_THROW(Value("12abc").asDouble(), DbError);
    EXPECT_THROW(Value("31/02/2026").asDateTime(), DbError);
    // No integer type holds 1e300, and a plain C++ cast would be undefined, so the conversion has
    // to throw.
    EXPECT_THROW(Value(1e300).asInteger(), DbError);
    try {
        Value("abc").asDouble();
        FAIL();
    } catch (const DbError& e) {
        // The error carries the offending text as well as its category.
        EXPECT_EQ(e.category(), kirva::db::ErrorCategory::Conversion);
        EXPECT_NE(std::string(e.what()).find("abc"), std::string::npos);
    }
}
