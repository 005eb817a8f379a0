// The pure conversions of the utility routines: no database work, so the
// printing layer's fills and the fuzz targets take them alone.

#include "routines/Kirva.h"

namespace kirva::routines {

namespace {

// Writes one code point as one to four bytes: the lead byte carries the top bits and the sequence
// length, and each later byte carries six bits under 0x80. For example 0xE9 gives 0xC3 (0xC0 | 3)
// and 0xA9 (0x80 | 0x29). It does not test for surrogates, so HexParaTexto replaces them before
// calling.
void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Gives -1 for a character outside the three ranges; HexParaTexto takes a negative digit as the
// end of the input.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::string HexParaTexto(const std::string& hex) {
    std::string bytes;
    // Integer division ignores an unpaired last digit here, and an unpaired last byte in the count
    // of units below. "4100E9" gives three bytes but one whole unit, so the result is "A".
    const std::size_t n = hex.size() / 2;
    for (std::size_t i = 0; i < n; ++i) {
        const int hi = hexDigit(hex[2 * i]);
        const int lo = hexDigit(hex[2 * i + 1]);
        if (hi < 0 || lo < 0) break;
        bytes += static_cast<char>(hi * 16 + lo);
    }
    std::string out;
    const std::size_t units = bytes.size() / 2;
    for (std::size_t i = 0; i < units; ++i) {
        // The casts to unsigned char matter: where char is signed, a byte of 0x80 or more would
        // sign-extend and fill the high bits of the unit.
        char32_t unit =
            static_cast<unsigned char>(bytes[2 * i]) | (static_cast<unsigned char>(bytes[2 * i + 1]) << 8);
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < units) {
            const char32_t low = static_cast<unsigned char>(bytes[2 * i + 2]) |
                                 (static_cast<unsigned char>(bytes[2 * i + 3]) << 8);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                // Each half of a pair carries ten bits. "3DD800DE" holds the units 0xD83D and
                // 0xDE00: 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The extra ++i steps over the
                // low half, which would otherwise come out again as a lone surrogate.
                appendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
                ++i;
                continue;
            }
        }
        if (unit >= 0xD800 && unit <= 0xDFFF) unit = 0xFFFD;  // a lone surrogate cannot be written in UTF-8
        appendUtf8(out, unit);
    }
    return out;
}

// An ordinary function, so the caller evaluates both alternatives before the condition is looked
// at, unlike the built-in conditional operator.
db::Value Iif(const db::Value& condition, const db::Value& whenTrue, const db::Value& whenFalse) {
    return condition.asBool() ? whenTrue : whenFalse;
}

}  // namespace kirva::routines
