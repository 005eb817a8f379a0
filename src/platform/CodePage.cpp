/*
 * Converts text between UTF-8 and a single-byte code page, using UTF-16 in between. The flag set
 * by `named` steers both directions; the two pages differ only for 0x80-0x9F, where Windows-1252
 * goes through the table.
 */
#include "platform/CodePage.h"

#include <QString>
#include <array>

#include "text/UnicodeText.h"

namespace kirva::platform {

namespace {

// Windows-1252 bytes 0x80-0x9F; the undefined ones map to the C1 control of the same number.
constexpr std::array<char16_t, 32> kWindows1252High{
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

}  // namespace

CodePage CodePage::named(std::string_view name) {
    // Lower-casing first makes the match ignore case, so "LATIN1" selects ISO-8859-1.
    std::string key = text::toLowerUnicode(name);
    bool latin1 = key == "iso-8859-1" || key == "latin-1" || key == "latin1" || key == "iso8859-1";
    return CodePage(!latin1);
}

std::string CodePage::name() const { return windows1252_ ? "Windows-1252" : "ISO-8859-1"; }

std::string CodePage::toUtf8(std::string_view bytes) const {
    QString text;
    text.reserve(static_cast<qsizetype>(bytes.size()));
    for (char byte : bytes) {
        auto code = static_cast<unsigned char>(byte);
        // Byte 0x80 reads entry 0 and gives U+20AC under Windows-1252, but U+0080 under
        // ISO-8859-1.
        bool high = windows1252_ && code >= 0x80 && code < 0xA0;
        text.append(QChar(high ? kWindows1252High[code - 0x80] : char16_t(code)));
    }
    return text.toStdString();
}

std::string CodePage::fromUtf8(std::string_view utf8) const {
    QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    std::string bytes;
    bytes.reserve(static_cast<size_t>(text.size()));
    for (QChar character : text) {
        // Without this skip, a character above U+FFFF would give two '?' instead of one.
        if (character.isHighSurrogate()) continue;  // the pair's low half stands for the whole character
        bytes.push_back(encode(character.unicode()));
    }
    return bytes;
}

char CodePage::encode(char16_t code) const {
    if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) return static_cast<char>(code);
    // Only 0x80-0x9F and codes above 0xFF get here; ISO-8859-1 keeps the former as they are.
    if (!windows1252_) return code <= 0xFF ? static_cast<char>(code) : '?';
    // The index gives the byte back: U+0178 is entry 31, hence 0x9F.
    for (size_t i = 0; i < kWindows1252High.size(); ++i)
        if (kWindows1252High[i] == code) return static_cast<char>(0x80 + i);
    return '?';
}

}  // namespace kirva::platform
