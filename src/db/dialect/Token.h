#pragma once
// One lexical token of Oracle-style SQL. The rewriter keeps every token,
// blanks and comments included, so untouched text comes out exactly as it went in.

#include <string>

namespace kirva::db::dialect {

enum class TokenKind {
    Space,       // blanks and line breaks
    Comment,     // -- to end of line, or /* ... */
    Word,        // unquoted identifier or keyword (letters, digits, _ $ #)
    QuotedName,  // "quoted identifier", quotes included
    String,      // 'string literal', quotes included, '' escapes kept
    Number,      // 12, 1.5, .5, 1e3
    Parameter,   // :name (left to the data layer)
    Symbol       // punctuation and operators: ( ) , ; . || := + - * / = <> != <= >= < > ...
};

struct Token {
    TokenKind kind;
    std::string text;

    bool isTrivia() const { return kind == TokenKind::Space || kind == TokenKind::Comment; }
    bool isSymbol(const char* s) const { return kind == TokenKind::Symbol && text == s; }
    // A word matched without regard to case ("from", "FROM").
    bool isWord(const char* upperWord) const;
};

}  // namespace kirva::db::dialect
