/*
 * Checks formatNumberMask with a table of values, masks and exact results, covering padding,
 * optional digits, fixed characters, grouping, rounding and sign. No database is involved.
 * Separators other than the default ones have a test of their own.
 */
#include <gtest/gtest.h>

#include "engine/NumberMask.h"

namespace kirva::engine {
namespace {

struct MaskCase {
    double value;
    const char* mask;
    const char* expected;
    // GoogleTest finds this by argument-dependent lookup and uses it to describe a case, in place
    // of a dump of the object's bytes.
    friend void PrintTo(const MaskCase& item, std::ostream* out) {
        *out << item.value << " as " << item.mask;
    }
};

class NumberMaskTest : public ::testing::TestWithParam<MaskCase> {};

TEST_P(NumberMaskTest, FormatsAsTheMaskSays) {
    const MaskCase& c = GetParam();
    EXPECT_EQ(formatNumberMask(c.value, c.mask), c.expected) << c.value << " with \"" << c.mask << "\"";
}

// Digits fill the mask from the right and surplus ones go in front of the first place: 1234567
// under "00-00" gives 12345-67. A 0 pads and a # does not, so zero under "#" is empty. Rounding
// may carry, as 9.5 under "0" becomes 10. The sign is decided after rounding, so -0.001 under
// "0.00" has none.
INSTANTIATE_TEST_SUITE_P(Masks, NumberMaskTest,
                         ::testing::Values(
                             // Zero padding, and digits never cut.
                             MaskCase{1234, "00000000", "00001234"}, MaskCase{1234, "000000", "001234"},
                             MaskCase{123456789, "00000000", "123456789"}, MaskCase{7, "000", "007"},
                             MaskCase{12, "000", "012"}, MaskCase{1234, "000", "1234"},
                             MaskCase{0, "000", "000"}, MaskCase{4, "00", "04"},
                             // Optional digits.
                             MaskCase{0, "#", ""}, MaskCase{0, "0", "0"}, MaskCase{42, "####", "42"},
                             MaskCase{42, "#0000", "0042"}, MaskCase{123456, "##", "123456"},
                             // Fixed characters around and between the digits.
                             MaskCase{42, "CX-000000", "CX-000042"}, MaskCase{42, "000000-A", "000042-A"},
                             MaskCase{1234567, "00-00", "12345-67"}, MaskCase{42, "'No.'0000", "No.0042"},
                             // Thousands and decimals, rounded to the decimals shown.
                             MaskCase{1234567, "#,##0", "1,234,567"}, MaskCase{999, "#,##0", "999"},
                             MaskCase{1234567.891, "#,##0.00", "1,234,567.89"}, MaskCase{2.5, "0.00", "2.50"},
                             MaskCase{2.5, "0.##", "2.5"}, MaskCase{5, "0.##", "5"},
                             MaskCase{0.125, "0.0", "0.1"}, MaskCase{1.96, "0.0", "2.0"},
                             MaskCase{9.5, "0", "10"},
                             // Negative values keep their sign; a value that rounds to zero loses it.
                             MaskCase{-42, "0000", "-0042"}, MaskCase{-0.001, "0.00", "0.00"}));

TEST(NumberMaskSeparatorsTest, UsesTheSeparatorsGiven) {
    // The decimal sign comes first in the pair and the thousands sign second. The mask itself
    // keeps its point and comma whatever separators are given.
    EXPECT_EQ(formatNumberMask(1234567.5, "#,##0.00", {',', '.'}), "1.234.567,50");
}

}  // namespace
}  // namespace kirva::engine
