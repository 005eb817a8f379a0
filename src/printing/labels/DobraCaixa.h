#pragma once
// Letter-case folding for placeholder matching: labels compared ignoring case
// fold the letters A to Z only, byte by byte (labels outside ASCII take the
// Unicode way instead). A key packs the first eight folded bytes of a text in
// a word, so one compare sets aside almost every other label.

#include <cstdint>
#include <cstring>
#include <string_view>

namespace kirva::printing {

inline char minuscula(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

inline bool iguaisIgnorandoCaixa(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (minuscula(a[i]) != minuscula(b[i])) return false;
    return true;
}

// The first eight bytes of `texto`, folded, packed in a word (zeros past its end).
inline std::uint64_t chaveDobrada(std::string_view texto) {
    char bytes[8] = {};
    for (std::size_t i = 0; i < 8 && i < texto.size(); ++i) bytes[i] = minuscula(texto[i]);
    std::uint64_t palavra;
    std::memcpy(&palavra, bytes, sizeof palavra);
    return palavra;
}

}  // namespace kirva::printing
