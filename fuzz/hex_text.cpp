// Hexadecimal text: UTF-16 little-endian hex as label values carry it reads
// back the characters that were written, in either letter case, and any text
// at all decodes to valid UTF-8; PostgreSQL's \x form of binary data and ZPL's
// ^FH escapes read back the bytes they were written from.

#include "FuzzSupport.h"
#include "db/Value.h"
#include "preview/ZplText.h"
#include "routines/Kirva.h"

namespace {

using kirva::fuzz::check;

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

void appendHexByte(std::string& out, unsigned byte, bool upper) {
    const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    out += digits[(byte >> 4) & 0xF];
    out += digits[byte & 0xF];
}

void appendHexUnit(std::string& out, unsigned unit, bool upper) {
    appendHexByte(out, unit & 0xFF, upper);
    appendHexByte(out, unit >> 8, upper);
}

bool validUtf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        std::size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (n == 0 || i + n > s.size()) return false;
        char32_t cp = n == 1 ? c : c & (0x3F >> (n - 1));
        for (std::size_t k = 1; k < n; ++k) {
            const auto b = static_cast<unsigned char>(s[i + k]);
            if ((b & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (b & 0x3F);
        }
        static const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < least[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += n;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(kirva::fuzz::asText(data, size));
    check(validUtf8(kirva::routines::HexParaTexto(input)), "hex text decodes to invalid UTF-8");

    // Characters from the input, three bytes each, written as UTF-16 hex.
    std::string hex, expected;
    for (std::size_t i = 0; i + 3 <= size; i += 3) {
        char32_t c =
            (static_cast<char32_t>(data[i]) << 16 | static_cast<char32_t>(data[i + 1]) << 8 | data[i + 2]) %
            0x110000;
        if (c >= 0xD800 && c <= 0xDFFF) c = 0xFFFD;
        appendUtf8(expected, c);
        const bool upper = data[i] & 1;
        if (c < 0x10000) {
            appendHexUnit(hex, c, upper);
        } else {
            appendHexUnit(hex, 0xD800 + ((c - 0x10000) >> 10), upper);
            appendHexUnit(hex, 0xDC00 + ((c - 0x10000) & 0x3FF), upper);
        }
    }
    check(kirva::routines::HexParaTexto(hex) == expected, "UTF-16 hex " + hex + " does not read back");

    // Binary data in PostgreSQL's text form.
    std::string escaped = "\\x";
    for (std::size_t i = 0; i < size; ++i) appendHexByte(escaped, data[i], data[i] & 1);
    const kirva::db::Blob bytes = kirva::db::Value(escaped).asBlob();
    check(std::string(bytes.begin(), bytes.end()) == input, "\\x hex does not read back its bytes");
    (void)kirva::db::Value(input).asBlob();

    // ^FH: each byte as the indicator and two hex digits; text without the indicator stays as it is.
    std::string fieldHex;
    for (std::size_t i = 0; i < size; ++i) {
        fieldHex += '_';
        appendHexByte(fieldHex, data[i], data[i] & 2);
    }
    std::vector<std::string> warnings;
    check(kirva::preview::applyHexEscapes(fieldHex, '_', warnings) == input, "^FH escapes do not read back");
    const std::string escapedInput = kirva::preview::applyHexEscapes(input, '_', warnings);
    if (input.find('_') == std::string::npos)
        check(escapedInput == input, "^FH changed text without escapes");
    return 0;
}
