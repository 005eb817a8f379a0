/*
 * Cuts and pads UTF-8 text by character. Both functions first turn the text into a table of byte
 * offsets, do their arithmetic on character counts, and use the table to get back to bytes, so no
 * multi-byte character is split.
 */
#include "db/sqlite/OracleText.h"

#include <vector>

namespace kirva::db::sqlite {

namespace {

// Byte offsets where each character starts, plus the end.
std::vector<std::size_t> characterStarts(std::string_view s) {
    // Bytes of the form 10xxxxxx continue a character and are skipped. The extra end entry lets
    // character c span starts[c] to starts[c + 1], even for the last one: "ção" gives 0, 2, 4, 5.
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < s.size(); ++i)
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) starts.push_back(i);
    starts.push_back(s.size());
    return starts;
}

}  // namespace

std::optional<std::string> oracleSubstr(std::string_view text, long long position,
                                        std::optional<long long> length) {
    const std::vector<std::size_t> starts = characterStarts(text);
    const long long count = static_cast<long long>(starts.size()) - 1;
    if (position == 0) position = 1;
    // In a five-character text, -2 becomes 4, while -7 becomes -1 and yields NULL.
    if (position < 0) position += count + 1;
    if (position < 1 || position > count) return std::nullopt;
    if (length && *length < 1) return std::nullopt;
    const long long last = length ? std::min(count, position - 1 + *length) : count;
    return std::string(text.substr(starts[position - 1], starts[last] - starts[position - 1]));
}

std::optional<std::string> oraclePad(std::string_view text, long long width, std::string_view fill,
                                     bool left) {
    if (width < 1) return std::nullopt;
    const std::vector<std::size_t> starts = characterStarts(text);
    const long long count = static_cast<long long>(starts.size()) - 1;
    if (count >= width) return std::string(text.substr(0, starts[width]));
    const std::vector<std::size_t> fillStarts = characterStarts(fill);
    const long long fillCount = static_cast<long long>(fillStarts.size()) - 1;
    // Tested only once padding is needed, so an empty fill doesn't affect a cut; it also keeps the
    // modulo below from dividing by zero.
    if (fillCount == 0) return std::nullopt;
    std::string padding;
    // The fill restarts from its first character when used up: "7" to width 4 with "ab" gets
    // "aba".
    for (long long k = 0; k < width - count; ++k) {
        const long long c = k % fillCount;
        padding += fill.substr(fillStarts[c], fillStarts[c + 1] - fillStarts[c]);
    }
    return left ? padding + std::string(text) : std::string(text) + padding;
}

}  // namespace kirva::db::sqlite
