/*
 * Draws the word "KIRVA" as a small picture and returns it as the bytes of an uncompressed 24-bit
 * BMP file. The writer puts out the headers, then asks for the colour of one pixel at a time, and
 * the colour is computed from the coordinates with no image kept in between. Sizes come from the
 * constants, which the header and the drawing share. The company step stores the result as the
 * first company's logo.
 */
#include "schema/DemoLogo.h"

#include <array>
#include <cstdint>

namespace kirva::schema::demo {

namespace {

struct Rgb {
    std::uint8_t r, g, b;
};

constexpr int kScale = 4;  // pixels per glyph dot
constexpr int kGlyphWidth = 5, kGlyphHeight = 7, kGap = 6, kMargin = 12, kTop = 8;
constexpr const char* kWord = "KIRVA";
// Gives 24 + 100 + 24 = 148 pixels, and the height below gives 16 + 28 + 8 = 52. The 5 letters and
// 4 gaps are literals here, and pixel repeats the 5, so a word of another length needs all of them
// changed.
constexpr int kWidth = 2 * kMargin + 5 * kGlyphWidth * kScale + 4 * kGap;
constexpr int kHeight = 2 * kTop + kGlyphHeight * kScale + 8;

// 5 x 7 dot glyphs, top row first.
const std::array<const char*, kGlyphHeight>& glyph(char letter) {
    static const std::array<const char*, kGlyphHeight> k = {"10001", "10010", "10100", "11000",
                                                            "10100", "10010", "10001"};
    static const std::array<const char*, kGlyphHeight> i = {"11111", "00100", "00100", "00100",
                                                            "00100", "00100", "11111"};
    static const std::array<const char*, kGlyphHeight> r = {"11110", "10001", "10001", "11110",
                                                            "10100", "10010", "10001"};
    static const std::array<const char*, kGlyphHeight> v = {"10001", "10001", "10001", "10001",
                                                            "10001", "01010", "00100"};
    static const std::array<const char*, kGlyphHeight> a = {"01110", "10001", "10001", "11111",
                                                            "10001", "10001", "10001"};
    // Letters without a case of their own are drawn as A, so a new letter in the word needs a
    // glyph and a case.
    switch (letter) {
        case 'K':
            return k;
        case 'I':
            return i;
        case 'R':
            return r;
        case 'V':
            return v;
        default:
            return a;
    }
}

// The colour of pixel (x, y), y counted from the top.
Rgb pixel(int x, int y) {
    const Rgb white{255, 255, 255}, red{139, 26, 26}, blue{31, 58, 110};
    // The frame is tested first and so wins at the edges. The underline covers rows 42 to 45,
    // below the letters, which end at row 35.
    if (x < 2 || y < 2 || x >= kWidth - 2 || y >= kHeight - 2) return red;  // frame
    if (y >= kHeight - 10 && y < kHeight - 6 && x >= kMargin && x < kWidth - kMargin)
        return blue;  // underline
    const int gy = (y - kTop) / kScale;
    // The test on y itself is needed because division truncates towards zero: for y = 5, -3 / 4 is
    // 0 and would pass as the top glyph row.
    if (y < kTop || gy >= kGlyphHeight) return white;
    const int step = kGlyphWidth * kScale + kGap;
    const int letter = (x - kMargin) / step;
    // A letter and its gap take 26 pixels. For x = 40 the offset is 28, so letter 1 ("I") and dot
    // column 0. Offsets 20 to 25 within a step give column 5 or 6, which is the gap and stays
    // white.
    const int gx = ((x - kMargin) % step) / kScale;
    if (x < kMargin || letter >= 5 || gx >= kGlyphWidth) return white;
    return glyph(kWord[letter])[gy][gx] == '1' ? red : white;
}

// Lowest byte first, as the BMP format requires, whatever the machine's own byte order: 2835
// becomes 0x13, 0x0B, 0, 0.
void put32(db::Blob& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void put16(db::Blob& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

}  // namespace

db::Blob demoLogoBitmap() {
    // Rounds the row up to a multiple of four, as BMP rows require. 148 pixels take 444 bytes and
    // need no padding; 149 would take 447 and be stored as 448.
    const std::uint32_t rowBytes = (kWidth * 3 + 3) & ~3u;
    const std::uint32_t imageBytes = rowBytes * kHeight;
    db::Blob out;
    // 54 is the 14-byte file header plus the 40-byte information header.
    out.reserve(54 + imageBytes);
    out.push_back('B');
    out.push_back('M');
    put32(out, 54 + imageBytes);  // file size
    put32(out, 0);                // reserved
    put32(out, 54);               // offset of the pixels
    put32(out, 40);               // BITMAPINFOHEADER
    put32(out, kWidth);
    put32(out, kHeight);  // positive: rows stored bottom-up
    put16(out, 1);        // planes
    put16(out, 24);       // bits per pixel
    put32(out, 0);        // no compression
    put32(out, imageBytes);
    put32(out, 2835);  // 72 dpi, in pixels per metre
    put32(out, 2835);
    put32(out, 0);
    put32(out, 0);
    // Runs from the last row to the first to match the positive height in the header; the other
    // direction would show the logo upside down.
    for (int y = kHeight - 1; y >= 0; --y) {
        std::uint32_t written = 0;
        for (int x = 0; x < kWidth; ++x, written += 3) {
            const Rgb c = pixel(x, y);
            // BMP stores the colours as blue, green, red.
            out.push_back(c.b);
            out.push_back(c.g);
            out.push_back(c.r);
        }
        for (; written < rowBytes; ++written) out.push_back(0);
    }
    return out;
}

}  // namespace kirva::schema::demo
