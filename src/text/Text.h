#pragma once
// Text helpers every layer shares. Letters are folded in ASCII only, byte by
// byte: identifiers, keywords, port names and format models are ASCII, and
// std::toupper on a plain char is undefined for bytes above 127 and follows
// whatever locale the host set. Text that may hold accented letters goes
// through text/UnicodeText.h instead.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kirva::text {

// Blanks as the rest of the system trims them: spaces, tabs and line breaks.
inline constexpr std::string_view kBlanks = " \t\r\n";

constexpr char upperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
constexpr char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
constexpr bool isUpperAscii(char c) { return c >= 'A' && c <= 'Z'; }

inline std::string toUpper(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = upperAscii(c);
    return out;
}

inline std::string toLower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = lowerAscii(c);
    return out;
}

// `s` without leading and trailing `blanks`.
inline std::string trimmed(std::string_view s, std::string_view blanks = kBlanks) {
    const auto first = s.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    return std::string(s.substr(first, s.find_last_not_of(blanks) - first + 1));
}

inline bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
    return true;
}

// Spaces and control characters: every byte up to the space, the way the
// host toolkit's Trim counts blanks.
constexpr bool isSpaceOrControl(char c) { return static_cast<unsigned char>(c) <= ' '; }

// `s` without leading and trailing spaces and control characters.
inline std::string trimmedOfControls(std::string_view s) {
    std::size_t first = 0, last = s.size();
    while (first < last && isSpaceOrControl(s[first])) ++first;
    while (last > first && isSpaceOrControl(s[last - 1])) --last;
    return std::string(s.substr(first, last - first));
}

// Nothing but spaces and control characters (or nothing at all).
inline bool isBlank(std::string_view s) {
    for (char c : s)
        if (!isSpaceOrControl(c)) return false;
    return true;
}

// `s` between `quote` characters, each `quote` inside doubled: 'an SQL literal', "an identifier".
inline std::string quoted(std::string_view s, char quote) {
    std::string out(1, quote);
    for (char c : s) {
        out += c;
        if (c == quote) out += c;
    }
    out += quote;
    return out;
}
inline std::string quotedLiteral(std::string_view s) { return quoted(s, '\''); }
inline std::string quotedIdentifier(std::string_view s) { return quoted(s, '"'); }

inline std::string join(const std::vector<std::string>& parts, std::string_view separator) {
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) out += separator;
        out += parts[i];
    }
    return out;
}

// Whether `s` begins with `prefix`, ignoring case.
inline bool startsWithIgnoringCase(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && equalsIgnoringCase(s.substr(0, prefix.size()), prefix);
}

}  // namespace kirva::text
