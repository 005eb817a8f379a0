/*
 * Finds :name parameters in one pass over the SQL text and swaps each for a backend placeholder.
 * scanParameters() lets skipOpaque() jump over quoted text and comments first, so a colon inside
 * them is not seen, and records where each token lies. replaceParameters() then copies the
 * stretches between the tokens unchanged.
 */
#include "db/SqlScanner.h"

#include <cctype>

namespace kirva::db {

namespace {

bool isNameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$' || c == '#';
}

// Skips a literal, quoted identifier or comment starting at i; returns the index after it, or i when none.
std::size_t skipOpaque(const std::string& s, std::size_t i) {
    const char c = s[i];
    if (c == '\'' || c == '"') {
        for (std::size_t j = i + 1; j < s.size(); ++j) {
            if (s[j] == c) {
                if (j + 1 < s.size() && s[j + 1] == c) {
                    // Both quotes of the pair are passed, so 'it''s' stays one literal.
                    ++j;  // doubled quote inside
                    continue;
                }
                return j + 1;
            }
        }
        // An unclosed quote takes the rest of the text with it.
        return s.size();
    }
    if (c == '-' && i + 1 < s.size() && s[i + 1] == '-') {
        const auto end = s.find('\n', i);
        return end == std::string::npos ? s.size() : end;
    }
    if (c == '/' && i + 1 < s.size() && s[i + 1] == '*') {
        // Searching from i + 2 keeps the opening star from also serving as the closing one.
        const auto end = s.find("*/", i + 2);
        return end == std::string::npos ? s.size() : end + 2;
    }
    return i;
}

}  // namespace

std::vector<ParameterToken> scanParameters(const std::string& s) {
    std::vector<ParameterToken> out;
    std::size_t i = 0;
    while (i < s.size()) {
        const std::size_t after = skipOpaque(s, i);
        if (after != i) {
            i = after;
            continue;
        }
        if (s[i] == ':') {
            if (i + 1 < s.size() &&
                (s[i + 1] == ':' || s[i + 1] == '=')) {  // PostgreSQL cast, PL/SQL assignment
                // Both characters are passed together; otherwise the second colon of x::int would
                // start a parameter named int.
                i += 2;
                continue;
            }
            std::size_t j = i + 1;
            while (j < s.size() && isNameChar(s[j])) ++j;
            if (j > i + 1) {
                // For a=:id the token has position 2, length 3 and name id.
                out.push_back({i, j - i, s.substr(i + 1, j - i - 1)});
                i = j;
                continue;
            }
        } else if (isNameChar(s[i])) {
            while (i < s.size() && isNameChar(s[i]))
                ++i;  // a colon right after a name is not a parameter start
            continue;
        }
        ++i;
    }
    return out;
}

std::string replaceParameters(const std::string& sql,
                              const std::function<std::string(const std::string& name)>& placeholder) {
    std::string out;
    out.reserve(sql.size() + 16);
    std::size_t last = 0;
    for (const auto& token : scanParameters(sql)) {
        // placeholder() runs once per occurrence, so giving a repeated name the same number is up
        // to the callback.
        out.append(sql, last, token.position - last);
        out += placeholder(token.name);
        last = token.position + token.length;
    }
    out.append(sql, last, std::string::npos);
    return out;
}

}  // namespace kirva::db
