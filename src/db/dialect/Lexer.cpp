/*
 * Cuts the SQL text into consecutive tokens in a single pass. next() picks the kind from one or
 * two characters at pos_, an ...End() helper finds the position one past the token, and take()
 * copies the text and moves pos_ there. No character is skipped, so joining the token texts gives
 * back the input. Letter case is kept as written, and isWord() compares without regard to it.
 */
#include "db/dialect/Lexer.h"

#include <cctype>

#include "db/DbError.h"
#include "text/Text.h"

namespace kirva::db::dialect {

bool Token::isWord(const char* upperWord) const {
    if (kind != TokenKind::Word) return false;
    std::size_t i = 0;
    for (; i < text.size() && upperWord[i] != '\0'; ++i)
        if (text::upperAscii(this->text[i]) != upperWord[i]) return false;
    // Both strings must end together, so SEL does not match SELECT, nor the reverse.
    return i == text.size() && upperWord[i] == '\0';
}

namespace {

// Bytes with the high bit set count as letters, which keeps multi-byte UTF-8 characters inside one
// word.
bool isWordStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_' || (c & 0x80); }
bool isWordChar(char c) {
    return isWordStart(c) || std::isdigit(static_cast<unsigned char>(c)) || c == '$' || c == '#';
}
bool isDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

class Lexer {
public:
    explicit Lexer(std::string_view sql) : s_(sql) {}

    // Each token covers at least one character, so the loop ends. The vector is moved out, so a
    // Lexer serves for one run.
    std::vector<Token> run() {
        while (pos_ < s_.size()) tokens_.push_back(next());
        return std::move(tokens_);
    }

private:
    Token next() {
        const char c = s_[pos_];
        if (std::isspace(static_cast<unsigned char>(c))) return take(TokenKind::Space, spaceEnd());
        if (c == '-' && peek(1) == '-') return take(TokenKind::Comment, lineEnd());
        if (c == '/' && peek(1) == '*') return take(TokenKind::Comment, blockCommentEnd());
        if (c == '\'') return take(TokenKind::String, quotedEnd('\'', "string literal"));
        if (c == '"') return take(TokenKind::QuotedName, quotedEnd('"', "quoted identifier"));
        // A colon followed by neither a name nor a digit falls through to symbolEnd(), which is
        // how := and :: stay operators.
        if (c == ':' && isWordStart(peek(1))) return take(TokenKind::Parameter, wordEnd(pos_ + 1));
        if (c == ':' && isDigit(peek(1))) return take(TokenKind::Parameter, digitsEnd(pos_ + 1));
        if (isDigit(c) || (c == '.' && isDigit(peek(1)))) return take(TokenKind::Number, numberEnd());
        if (isWordStart(c)) return take(TokenKind::Word, wordEnd(pos_));
        return take(TokenKind::Symbol, symbolEnd());
    }

    char peek(std::size_t ahead) const { return pos_ + ahead < s_.size() ? s_[pos_ + ahead] : '\0'; }

    Token take(TokenKind kind, std::size_t end) {
        Token t{kind, std::string(s_.substr(pos_, end - pos_))};
        pos_ = end;
        return t;
    }

    std::size_t spaceEnd() const {
        std::size_t e = pos_;
        while (e < s_.size() && std::isspace(static_cast<unsigned char>(s_[e]))) ++e;
        return e;
    }
    std::size_t lineEnd() const {
        // The newline stays outside the comment and starts the next Space token.
        const std::size_t e = s_.find('\n', pos_);
        return e == std::string_view::npos ? s_.size() : e;
    }
    std::size_t blockCommentEnd() const {
        // The search starts after the two opening characters, so the opening star cannot also
        // serve as the closing one.
        const std::size_t e = s_.find("*/", pos_ + 2);
        if (e == std::string_view::npos)
            throw DbError(ErrorCategory::Syntax, "comentário sem fim na instrução SQL");
        return e + 2;
    }
    // A doubled quote inside is an escaped quote, not the end.
    std::size_t quotedEnd(char quote, const char* what) const {
        std::size_t e = pos_ + 1;
        for (;;) {
            e = s_.find(quote, e);
            if (e == std::string_view::npos)
                throw DbError(ErrorCategory::Syntax, std::string(what) + " sem fim na instrução SQL");
            // In 'it''s' the quote after t is followed by another, so the search resumes two
            // characters on and the whole literal is one token.
            if (e + 1 < s_.size() && s_[e + 1] == quote) {
                e += 2;
                continue;
            }
            return e + 1;
        }
    }
    std::size_t wordEnd(std::size_t from) const {
        while (from < s_.size() && isWordChar(s_[from])) ++from;
        return from;
    }
    std::size_t digitsEnd(std::size_t from) const {
        while (from < s_.size() && isDigit(s_[from])) ++from;
        return from;
    }
    std::size_t numberEnd() const {
        std::size_t e = digitsEnd(pos_);
        // A dot followed by a second dot is left for the ".." symbol: 1..10 gives 1, ".." and 10,
        // while 1. and 1.5 are single numbers.
        if (e < s_.size() && s_[e] == '.' && !(e + 1 < s_.size() && s_[e + 1] == '.')) e = digitsEnd(e + 1);
        if (e < s_.size() && (s_[e] == 'e' || s_[e] == 'E')) {
            std::size_t x = e + 1;
            if (x < s_.size() && (s_[x] == '+' || s_[x] == '-')) ++x;
            // The exponent is taken only if a digit follows: 2e-3 is one number, but in 2e the e
            // becomes a separate word.
            if (x < s_.size() && isDigit(s_[x])) e = digitsEnd(x);
        }
        return e;
    }
    std::size_t symbolEnd() const {
        static const char* const twoChar[] = {"||", ":=", "<>", "!=", "^=", "<=", ">=", "=>", "::", ".."};
        for (const char* op : twoChar)
            if (s_[pos_] == op[0] && peek(1) == op[1]) return pos_ + 2;
        return pos_ + 1;
    }

    std::string_view s_;
    std::size_t pos_ = 0;
    std::vector<Token> tokens_;
};

}  // namespace

std::vector<Token> tokenize(std::string_view sql) { return Lexer(sql).run(); }

}  // namespace kirva::db::dialect
