// Numbers and dates as validation messages write them, the same under a
// comma-decimal process locale as under C.

#include <gtest/gtest.h>

#include "engine/validation/MessageText.h"
#include "support/CommaDecimalLocale.h"

namespace kirva::engine::validation {
namespace {

using db::TDateTime;

// Pins how numbers, dates and nullable values are written into validation messages. The functions
// are called directly, without a database, and compared with exact texts. The cases favour values
// where formatting tends to slip: binary fractions such as 0.1 + 0.2, negative zero, large numbers
// that switch to an exponent, and dates outside the calendar. The last test repeats some of them
// under another process locale.
TEST(MessageTextTest, NumbersInGeneralNotation) {
    const std::pair<double, const char*> cases[] = {{10, "10"},
                                                    {12.5, "12.5"},
                                                    {9.33, "9.33"},
                                                    {0.1 + 0.2, "0.3"},
                                                    {-0.0, "0"},
                                                    {-2.75, "-2.75"},
                                                    {123456789012, "123456789012"},
                                                    {1e20, "1e+20"}};
    for (const auto& [value, text] : cases) EXPECT_EQ(numberText(value), text) << value;
}

TEST(MessageTextTest, NumbersThroughTheMessagesMasks) {
    struct Case {
        double value;
        const char* mask;
        const char* text;
    };
    // A 0 in the mask forces a digit, # does not, a comma groups thousands, and the unit is copied
    // as it stands. Decimals are rounded: 1184.5678 becomes 1,184.568. Integer digits beyond the
    // mask's places are kept, as 1234567.891 shows.
    const Case cases[] = {{12.25, "0.000 Kg", "12.250 Kg"},      {0, "0.000 Kg", "0.000 Kg"},
                          {-3, "0.000 Kg", "-3.000 Kg"},         {0.4, "0.000 Kg", "0.400 Kg"},
                          {1234.5, "#####0.00", "1234.50"},      {1234567.891, "#####0.00", "1234567.89"},
                          {0.004, "#####0.00", "0.00"},          {0.5, "#,##0.000", "0.500"},
                          {1184.5678, "#,##0.000", "1,184.568"}, {1234567, "#,##0.000", "1,234,567.000"}};
    for (const Case& c : cases) EXPECT_EQ(maskedNumber(c.value, c.mask), c.text) << c.value << " " << c.mask;
}

TEST(MessageTextTest, DatesInTheShortDateFormat) {
    EXPECT_EQ(dateText(TDateTime::fromParts(2026, 3, 14, 22, 30)), "14/03/2026");
    EXPECT_EQ(dateText(TDateTime::fromParts(9999, 12, 31, 23, 59, 59)), "31/12/9999");
    EXPECT_EQ(dateText(TDateTime{}), "30/12/1899");
    // The whole part, -1, gives the day and the fraction only the time. Rounding down to -2 would
    // give 28/12/1899.
    EXPECT_EQ(dateText(TDateTime{-1.25}), "29/12/1899");
    // A count no calendar date can hold is written as a plain number.
    EXPECT_EQ(dateText(TDateTime{1e12}), "1000000000000");  // beyond any calendar: no crash
}

TEST(MessageTextTest, NullableValues) {
    EXPECT_EQ(valueText(db::Value(50.0)), "50");
    EXPECT_EQ(valueText(db::Value(std::int64_t{7})), "7");
    EXPECT_EQ(valueText(db::Value("OP-9")), "OP-9");
    // Null becomes empty text, so a message can be put together without testing for it.
    EXPECT_EQ(valueText(db::Value::null()), "");
}

TEST(MessageTextTest, CommaDecimalLocaleChangesNothing) {
    kirva::test::CommaDecimalLocale locale;
    // Stops the test if the locale could not be set, since the comparisons below would then prove
    // nothing.
    ASSERT_TRUE(locale.active()) << locale.error();
    EXPECT_EQ(numberText(12.5), "12.5");
    EXPECT_EQ(maskedNumber(1184.5678, "#,##0.000"), "1,184.568");
    EXPECT_EQ(maskedNumber(12.25, "0.000 Kg"), "12.250 Kg");
    EXPECT_EQ(valueText(db::Value(2.5)), "2.5");
}

}  // namespace
}  // namespace kirva::engine::validation
