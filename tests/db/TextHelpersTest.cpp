// The shared text helpers: ASCII-only case folding (bytes of UTF-8 text stay
// as they are whatever the locale), the two kinds of trimming, quoting.
#include <gtest/gtest.h>

#include "text/Text.h"

namespace kirva::text {
namespace {

TEST(TextHelpers, CaseFoldsAsciiLettersOnly) {
    EXPECT_EQ(toUpper("ação kg"), "AçãO KG");
    EXPECT_EQ(toLower("ÁREA Kg"), "Área kg");
    EXPECT_EQ(toUpper(std::string("\xe9\xff", 2)), std::string("\xe9\xff", 2));  // Latin-1 bytes too
    EXPECT_TRUE(equalsIgnoringCase("Data_Base", "DATA_BASE"));
    EXPECT_FALSE(equalsIgnoringCase("ação", "AÇÃO"));
    EXPECT_FALSE(equalsIgnoringCase("abc", "abcd"));
    EXPECT_TRUE(startsWithIgnoringCase("Tcp://host:9100", "tcp://"));
    EXPECT_FALSE(startsWithIgnoringCase("tc", "tcp://"));
}

TEST(TextHelpers, TrimsBlanksOrEveryControlCharacter) {
    EXPECT_EQ(trimmed(" \t a b \r\n"), "a b");
    EXPECT_EQ(trimmed("  a  ", " "), "a");
    EXPECT_EQ(trimmed("\ta\t", " "), "\ta\t");
    EXPECT_EQ(trimmed(" \n "), "");
    EXPECT_EQ(trimmedOfControls("\x01\x1f a\x02 "), "a");
    EXPECT_TRUE(isBlank(""));
    EXPECT_TRUE(isBlank(" \x01\x1f\t"));
    EXPECT_FALSE(isBlank(" x "));
}

TEST(TextHelpers, QuotesDoubleTheQuoteInside) {
    EXPECT_EQ(quotedLiteral("it's"), "'it''s'");
    EXPECT_EQ(quotedIdentifier("a\"b"), "\"a\"\"b\"");
    EXPECT_EQ(join({"a", "b", "c"}, ", "), "a, b, c");
    EXPECT_EQ(join({}, ", "), "");
}

}  // namespace
}  // namespace kirva::text
