/*
 * Builds new strings for case folding, joining, trimming and SQL quoting, leaving the inputs
 * untouched.
 */
#include "db/dialect/TextUtil.h"

#include <cctype>

namespace kirva::db::dialect {

std::string toLower(std::string_view s) {
    std::string out(s);
    // The cast to unsigned char matters: std::tolower is undefined for negative values, which
    // bytes above 127 can be where char is signed.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string toUpper(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

std::string join(const std::vector<std::string>& parts, std::string_view separator) {
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) out += separator;
        out += parts[i];
    }
    return out;
}

std::string trimBlanks(std::string_view s) {
    const auto b = s.find_first_not_of(" \t\r\n");
    // An empty or all-blank text ends here, so the second search below always finds a character.
    if (b == std::string_view::npos) return {};
    const auto e = s.find_last_not_of(" \t\r\n");
    return std::string(s.substr(b, e - b + 1));
}

namespace {
// Doubles only the given quote character: with ', the text a'b becomes 'a''b'.
std::string quoted(std::string_view s, char quote) {
    std::string out(1, quote);
    for (char c : s) {
        out += c;
        if (c == quote) out += c;
    }
    out += quote;
    return out;
}
}  // namespace

std::string quoteLiteral(std::string_view s) { return quoted(s, '\''); }
std::string quoteIdentifier(std::string_view s) { return quoted(s, '"'); }

}  // namespace kirva::db::dialect
