#pragma once

// The value of one hexadecimal digit of ZPL data (^FH escapes, ^GF graphics),
// -1 for any other character.
namespace kirva::preview {

inline int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace kirva::preview
