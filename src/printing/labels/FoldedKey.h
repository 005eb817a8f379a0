#pragma once
// Placeholder labels compared ignoring case fold the letters A to Z only, byte
// by byte (labels outside ASCII take the Unicode way instead). A key packs the
// first eight folded bytes of a text in a word, so one compare sets aside
// almost every other label.

#include <cstdint>
#include <cstring>
#include <string_view>

#include "text/Text.h"

namespace kirva::printing {

// The first eight bytes of `s`, folded, packed in a word (zeros past its end).
inline std::uint64_t foldedKey(std::string_view s) {
    char bytes[8] = {};
    for (std::size_t i = 0; i < 8 && i < s.size(); ++i) bytes[i] = text::lowerAscii(s[i]);
    std::uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

}  // namespace kirva::printing
