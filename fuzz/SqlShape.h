#pragma once
// The shape of generated SQL: its tokens with every literal, number and
// bound parameter reduced to its kind, so two texts that differ only in the
// values they carry have the same shape.

#include <string>
#include <vector>

#include "db/DbError.h"
#include "db/dialect/Lexer.h"
#include "text/Text.h"

namespace kirva::fuzz {

// "S" a string literal, "N" a number, "P" a bound parameter, "F" a quoted
// name; words in upper case; symbols as written. Blanks and nothing else are
// left out: a comment is shape too. Unlexable text has no shape (empty).
inline std::vector<std::string> sqlShape(const std::string& sql) {
    using kirva::db::dialect::TokenKind;
    std::vector<std::string> shape;
    std::vector<kirva::db::dialect::Token> tokens;
    try {
        tokens = kirva::db::dialect::tokenize(sql);
    } catch (const kirva::db::DbError&) {
        return {};
    }
    for (const auto& token : tokens) {
        switch (token.kind) {
            case TokenKind::Space:
                break;
            case TokenKind::String:
                shape.emplace_back("S");
                break;
            case TokenKind::Number:
                shape.emplace_back("N");
                break;
            case TokenKind::Parameter:
                shape.emplace_back("P");
                break;
            case TokenKind::QuotedName:
                shape.emplace_back("F");
                break;
            case TokenKind::Word:
                shape.push_back(kirva::text::toUpper(token.text));
                break;
            case TokenKind::Comment:
            case TokenKind::Symbol:
                shape.push_back(token.text);
                break;
        }
    }
    return shape;
}

inline std::string shapeText(const std::vector<std::string>& shape) { return kirva::text::join(shape, " "); }

// The texts of the tokens of one kind, quotes as written.
inline std::vector<std::string> tokensOf(const std::string& sql, kirva::db::dialect::TokenKind kind) {
    std::vector<std::string> out;
    for (const auto& token : kirva::db::dialect::tokenize(sql))
        if (token.kind == kind) out.push_back(token.text);
    return out;
}

}  // namespace kirva::fuzz
