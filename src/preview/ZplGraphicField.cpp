/*
 * Unpacks the data of a graphic into a bitmap with one bit per dot. decodeGraphicField checks the
 * declared size against the caller's bound, allocates a white image and then chooses the reader:
 * the base64 forms are known by their prefix, the others by the format letter. Hex is written
 * straight into the image, while the other forms give a byte string that is copied in. Data that
 * is too short leaves the rest white with a warning, and a result without an image also leaves a
 * warning that says why.
 */
#include "preview/ZplGraphicField.h"

#include <zlib.h>

#include <QByteArray>
#include <algorithm>
#include <string>

#include "preview/HexDigit.h"

namespace kirva::preview {

namespace {

// ASCII hex rows, with the run-length codes: G..Y repeat the next digit 1..19
// times, g..z 20..400 times (added up); ',' ends the row with zeros, '!' with
// ones, ':' repeats the row before.
void unpackAsciiHex(std::string_view data, MonoImage& image, std::vector<std::string>& warnings) {
    // Each hex digit covers four dots, so a byte takes two digits. The image must come in with its
    // bits zeroed, since rows that are never reached stay as they are.
    const int digitsPerRow = image.bytesPerRow * 2;
    int row = 0, digit = 0, repeat = 0;
    bool badCharacter = false;
    auto setDigit = [&](int value) {
        // Valid only while row is below the height and digit below digitsPerRow; the loops below
        // check both before each call. An even digit fills the high half of its byte, which is the
        // left one.
        unsigned char& byte = image.bits[static_cast<std::size_t>(row * image.bytesPerRow + digit / 2)];
        byte =
            static_cast<unsigned char>(digit % 2 == 0 ? (byte & 0x0f) | (value << 4) : (byte & 0xf0) | value);
        ++digit;
    };
    auto endRow = [&] {
        ++row;
        digit = 0;
    };
    for (char c : data) {
        if (row >= image.height) break;
        if (c == '\r' || c == '\n' || c == ' ') continue;
        if (c >= 'G' && c <= 'Y') {
            // Codes add up until a digit uses them: "gKF" is 20 + 5, so 25 times F.
            repeat += c - 'F';
        } else if (c >= 'g' && c <= 'z') {
            repeat += (c - 'f') * 20;
        } else if (const int value = hexValue(c); value >= 0) {
            // Without a run code the digit is written once. A count that goes past the end of the
            // row is cut there and does not carry over to the next row.
            for (int n = std::max(repeat, 1); n > 0 && digit < digitsPerRow; --n) setDigit(value);
            repeat = 0;
            if (digit == digitsPerRow) endRow();
        } else if (c == ',' || c == '!') {
            while (digit < digitsPerRow) setDigit(c == '!' ? 0xf : 0);
            repeat = 0;
            endRow();
        } else if (c == ':') {
            // On the first row there is nothing to copy, and the row stays white.
            if (row > 0) {
                const auto width = static_cast<std::size_t>(image.bytesPerRow);
                std::copy_n(image.bits.begin() + static_cast<std::ptrdiff_t>((row - 1) * width), width,
                            image.bits.begin() + static_cast<std::ptrdiff_t>(row * width));
            }
            repeat = 0;
            endRow();
        } else {
            badCharacter = true;
        }
    }
    if (badCharacter)
        warnings.push_back("^GF: characters that are neither hex digits nor run codes were skipped");
    if (row < image.height && (row < image.height - 1 || digit > 0))
        warnings.push_back("^GF: the data ends before the image; the rest is white");
}

// Inflates a zlib stream, refusing to grow beyond `limit` bytes.
std::optional<std::string> inflateBounded(const QByteArray& in, std::size_t limit) {
    // Value initialization leaves the allocator fields null, which makes zlib use its own.
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK) return std::nullopt;
    // Starts with at most 64 KiB and doubles when full, so memory follows what the stream really
    // yields and not what the label declares.
    std::string out(std::min<std::size_t>(limit, 1 << 16), '\0');
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.constData()));
    zs.avail_in = static_cast<uInt>(in.size());
    int rc = Z_OK;
    while (rc == Z_OK) {
        if (zs.total_out == out.size()) {
            // The buffer is at its limit and the stream has not ended. rc is still Z_OK, so the
            // check after the loop turns this into a failure.
            if (out.size() >= limit) break;
            out.resize(std::min(limit, out.size() * 2));
        }
        // Set again on each pass because resize may have moved the buffer.
        zs.next_out = reinterpret_cast<Bytef*>(out.data() + zs.total_out);
        zs.avail_out = static_cast<uInt>(out.size() - zs.total_out);
        rc = inflate(&zs, Z_NO_FLUSH);
    }
    const std::size_t produced = zs.total_out;
    inflateEnd(&zs);
    // A cut or damaged stream ends the loop with another code, and what was inflated so far is
    // dropped.
    if (rc != Z_STREAM_END) return std::nullopt;
    out.resize(produced);
    return out;
}

// ":B64:<base64>:<crc>" or ":Z64:<base64 of zlib data>:<crc>".
std::optional<std::string> unpackBase64(std::string_view data, std::size_t limit) {
    const bool zlib = data.substr(0, 5) == ":Z64:";
    // Needs at least five characters, which the prefix test in decodeGraphicField guarantees. The
    // body ends at the next colon, or at the end of the data if there is none.
    std::string_view body = data.substr(5);
    body = body.substr(0, body.find(':'));
    const QByteArray decoded =
        QByteArray::fromBase64(QByteArray(body.data(), static_cast<qsizetype>(body.size())));
    if (!zlib) return std::string(decoded.constData(), static_cast<std::size_t>(decoded.size()));
    return inflateBounded(decoded, limit);
}

}  // namespace

std::optional<MonoImage> decodeGraphicField(char format, long long totalBytes, long long bytesPerRow,
                                            std::string_view data, long long maxBytes,
                                            std::vector<std::string>& warnings) {
    if (bytesPerRow <= 0 || totalBytes <= 0) {
        warnings.push_back("^GF: no image size");
        return std::nullopt;
    }
    // Must come before the casts to int and the allocation below, as both sizes come from the
    // label.
    if (totalBytes > maxBytes || bytesPerRow > maxBytes) {
        warnings.push_back("^GF: image of " + std::to_string(totalBytes) +
                           " bytes is beyond the preview's bound");
        return std::nullopt;
    }
    MonoImage image;
    image.bytesPerRow = static_cast<int>(bytesPerRow);
    image.width = image.bytesPerRow * 8;
    // Bytes that do not fill a row are dropped: 100 bytes at 12 per row give 8 rows, and only 96
    // bytes are used.
    image.height = static_cast<int>(totalBytes / bytesPerRow);
    if (image.height == 0) {
        warnings.push_back("^GF: fewer bytes than one row");
        return std::nullopt;
    }
    image.bits.assign(static_cast<std::size_t>(image.height) * static_cast<std::size_t>(image.bytesPerRow),
                      0);

    std::optional<std::string> binary;
    // The prefix is tested before the format letter, so these forms are read under any letter.
    // Format C without a prefix ends in the last branch.
    if (data.substr(0, 5) == ":B64:" || data.substr(0, 5) == ":Z64:") {
        binary = unpackBase64(data, image.bits.size());
        if (!binary) {
            warnings.push_back("^GF: compressed data that does not unpack");
            return std::nullopt;
        }
    } else if (format == 'A') {
        unpackAsciiHex(data, image, warnings);
        return image;
    } else if (format == 'B') {
        binary = std::string(data);
    } else {
        warnings.push_back(std::string("^GF: data format ") + format + " is not drawn");
        return std::nullopt;
    }
    if (binary->size() < image.bits.size())
        warnings.push_back("^GF: the data ends before the image; the rest is white");
    // Data longer than the image is cut, so the copy cannot run past the bits.
    std::copy_n(binary->begin(), std::min(binary->size(), image.bits.size()), image.bits.begin());
    return image;
}

}  // namespace kirva::preview
