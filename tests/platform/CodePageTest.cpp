/*
 * Checks the conversion between single-byte code pages and UTF-8. Each test picks a page by name
 * and then converts with toUtf8, fromUtf8 or both. The table of conversions is run in both
 * directions, so each row also shows that the two are inverses for its text. Characters without a
 * byte in the page are tested apart, since they cannot be turned back.
 */
#include <gtest/gtest.h>

#include "platform/CodePage.h"

namespace kirva::platform {
namespace {

std::string allBytes() {
    std::string bytes;
    // The counter is an int because a char could never reach 256 and the loop would not end.
    for (int i = 0; i < 256; ++i) bytes.push_back(static_cast<char>(i));
    return bytes;
}

TEST(CodePage, NamesAndFallback) {
    EXPECT_EQ(CodePage::named("Windows-1252").name(), "Windows-1252");
    EXPECT_EQ(CodePage::named("cp1252").name(), "Windows-1252");
    EXPECT_EQ(CodePage::named("ISO-8859-1").name(), "ISO-8859-1");
    EXPECT_EQ(CodePage::named("latin1").name(), "ISO-8859-1");
    EXPECT_EQ(CodePage::named("Latin-1").name(), "ISO-8859-1");
    // An unknown name gives Windows-1252 instead of an error.
    EXPECT_EQ(CodePage::named("EBCDIC").name(), "Windows-1252");
}

// A label file read and written back must keep every byte.
TEST(CodePage, EveryByteSurvivesTheRoundTrip) {
    for (const char* name : {"Windows-1252", "ISO-8859-1"}) {
        CodePage page = CodePage::named(name);
        EXPECT_EQ(page.fromUtf8(page.toUtf8(allBytes())), allBytes()) << name;
    }
}

// The texts are std::string, not plain pointers, so that a row can hold a zero byte.
struct Conversion {
    const char* page;
    std::string bytes;
    std::string utf8;
    friend void PrintTo(const Conversion& item, std::ostream* out) {
        *out << item.page << std::hex;
        // Without the step through unsigned char, a byte such as E7 could be negative and print as
        // ffffffe7.
        for (char byte : item.bytes) *out << ' ' << int(static_cast<unsigned char>(byte));
    }
};

class CodePageConversion : public ::testing::TestWithParam<Conversion> {};

TEST_P(CodePageConversion, DecodesAndEncodes) {
    CodePage page = CodePage::named(GetParam().page);
    EXPECT_EQ(page.toUtf8(GetParam().bytes), GetParam().utf8);
    EXPECT_EQ(page.fromUtf8(GetParam().utf8), GetParam().bytes);
}

// Byte 80 tells the pages apart: it is the euro sign in Windows-1252 but the control character
// U+0080 in ISO-8859-1. The last row gives its length, 6, because a bare literal would end at its
// leading zero byte.
INSTANTIATE_TEST_SUITE_P(
    Characters, CodePageConversion,
    ::testing::Values(Conversion{"Windows-1252", "A\xE7\xE3o", "Ação"},
                      Conversion{"Windows-1252", "\x80 \x9F \x8A", "€ Ÿ Š"},
                      Conversion{"Windows-1252", "\x81\x9D", "\u0081\u009D"},  // undefined in 1252
                      Conversion{"ISO-8859-1", "\x80\xE9", "\u0080é"},
                      Conversion{"Windows-1252", std::string("\0^XA\r\n", 6), std::string("\0^XA\r\n", 6)}));

TEST(CodePage, CharactersThePageLacksBecomeQuestionMarks) {
    // The character takes two bytes in UTF-8 yet leaves a single mark.
    EXPECT_EQ(CodePage::named("Windows-1252").fromUtf8("a\u0101b"), "a?b");
    EXPECT_EQ(CodePage::named("ISO-8859-1").fromUtf8("€"), "?");
    EXPECT_EQ(CodePage::named("Windows-1252").fromUtf8("x\U0001F600y"), "x?y");  // one character, one mark
}

}  // namespace
}  // namespace kirva::platform
