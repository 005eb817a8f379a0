/*
 * Writes a range of Oracle SQL nodes as text for a backend, leaving the backend's own forms to
 * spelling_. write walks the nodes and hands a SELECT list to writeSelect and operands to
 * writeExpression, which collects them through parsePrimary and lets composeExpression choose the
 * kind of arithmetic. Names pass through writeChain, and the contents of groups, arguments and
 * CASE bodies come back to write, so recursion follows the nesting. The functions that consume
 * nodes return the index of the first node they did not write, and the caller must go on from
 * there. Constructs with no translation raise DbError.
 */
#include "db/dialect/ExpressionWriter.h"

#include <cctype>

#include "db/DbError.h"
#include "db/dialect/Keywords.h"
#include "db/dialect/OracleLabel.h"
#include "text/Text.h"

namespace kirva::db::dialect {

namespace {

// Bytes from 0x80 up count as name characters, so names with UTF-8 letters are kept apart too. The
// cast matters: isalnum is undefined for a negative char.
bool isNameChar(char c) {
    const auto u = static_cast<unsigned char>(c);
    return std::isalnum(u) || c == '_' || c == '$' || c == '#' || u >= 0x80;
}

// Oracle needs no blank between a word and a symbol (select:d - 1), but the
// written text may begin with a name where the source began with the symbol
// (kirva_date_subtract(:d, 1)): a blank keeps it from running into the word.
void appendSeparated(std::string& out, const std::string& text) {
    if (!out.empty() && !text.empty() && isNameChar(out.back()) && isNameChar(text.front())) out += ' ';
    out += text;
}

bool isPlainWord(const Node& n) { return n.is(TokenKind::Word) && !isKeyword(text::toUpper(n.token.text)); }

// CASE is a keyword and has to be let in by name. Other keywords and symbols are refused, which is
// what makes write copy them token by token.
bool startsOperand(const Node& n) {
    if (n.isGroup) return true;
    switch (n.token.kind) {
        case TokenKind::String:
        case TokenKind::Number:
        case TokenKind::Parameter:
        case TokenKind::QuotedName:
            return true;
        case TokenKind::Word:
            return isPlainWord(n) || n.isWord("CASE");
        default:
            return false;
    }
}

// True for a node that can be the last one of an operand (so a name after it is an alias).
bool endsOperand(const Node& n) { return startsOperand(n) || n.isWord("END"); }

// A word right after a dot is part of a name (schema.start), never a keyword or a clause.
bool afterDot(const Nodes& nodes, std::size_t k, std::size_t begin) {
    const std::size_t before = previousSignificant(nodes, k, begin);
    return before != std::string::npos && nodes[before].isSymbol(".");
}

// True when the END after `range` closes a CASE in it (Oracle does not reserve
// END: after an operand with no CASE open, it is an alias).
bool closesCase(const Nodes& nodes, Range range) {
    // In CASE WHEN a THEN 1 END the nodes before END hold one CASE, so the count is 1 and END
    // closes it; in x END the count is 0 and END is an alias. A CASE inside parentheses is within
    // a group node and is not counted.
    int open = 0;
    for (std::size_t i = range.begin; i < range.end; ++i) {
        if (nodes[i].isWord("CASE")) ++open;
        if (nodes[i].isWord("END")) --open;
    }
    return open > 0;
}

// True when the node before `k` is a keyword Oracle reserves (FOR, BY),
// other than AS and END, which may stand before a name in a valid item.
bool followsReservedKeyword(const Nodes& nodes, std::size_t k, std::size_t begin) {
    const std::size_t before = previousSignificant(nodes, k, begin);
    if (before == std::string::npos || !nodes[before].is(TokenKind::Word) || afterDot(nodes, before, begin))
        return false;
    const std::string word = text::toUpper(nodes[before].token.text);
    return isKeyword(word) && !isUnreservedKeyword(word) && word != "AS" && word != "END";
}

bool isOperator(const Node& n) {
    return n.isSymbol("+") || n.isSymbol("-") || n.isSymbol("*") || n.isSymbol("/") || n.isSymbol("||");
}

// True when the expression in `range` yields an Oracle DATE, as far as its first
// operand shows: SYSDATE, TO_DATE(...), TRUNC(date), ADD_MONTHS(...) and the like.
bool isDateValued(const Nodes& nodes, Range range) {
    const std::size_t s = skipTrivia(nodes, range.begin, range.end);
    if (s == range.end || !nodes[s].is(TokenKind::Word)) return false;
    const std::string w = text::toUpper(nodes[s].token.text);
    // A dot right after the word makes it a qualifier, so the rest is not the built-in of that
    // name.
    if (s + 1 < range.end && nodes[s + 1].isSymbol(".")) return false;
    if (w == "SYSDATE") return true;
    const std::size_t g = skipTrivia(nodes, s + 1, range.end);
    if (g == range.end || !nodes[g].isGroup) return false;
    if (w == "TO_DATE" || w == "ADD_MONTHS" || w == "LAST_DAY" || w == "NEXT_DAY") return true;
    if (w == "TRUNC" || w == "ROUND") {
        // TRUNC and ROUND take dates and numbers alike, so the first argument decides:
        // TRUNC(SYSDATE, 'MM') counts as a date, TRUNC(2.5) does not.
        const Nodes& args = nodes[g].children;
        return isDateValued(args, splitAt(args, {0, args.size()}, ",").front());
    }
    return false;
}

// True when the call or name in `range` visibly yields a number.
bool isNumberValued(const Nodes& nodes, Range range) {
    const std::size_t s = skipTrivia(nodes, range.begin, range.end);
    if (s == range.end) return false;
    if (nodes[s].is(TokenKind::Number)) return true;
    if (!nodes[s].is(TokenKind::Word)) return false;
    const std::size_t last = previousSignificant(nodes, range.end, range.begin);
    // A sequence name may have several parts (s.seq.NEXTVAL), so the last node is tested rather
    // than the first.
    if (nodes[last].isWord("NEXTVAL")) return true;
    const std::size_t g = skipTrivia(nodes, s + 1, range.end);
    // In a qualified call such as p.count(x) a dot follows the first word, not a group, so a
    // user's own function is not taken for the built-in.
    if (g == range.end || !nodes[g].isGroup) return false;
    static const char* const numeric[] = {"COUNT", "SUM",  "AVG",  "ABS",   "LENGTH", "INSTR",    "MOD",
                                          "FLOOR", "CEIL", "SIGN", "POWER", "SQRT",   "TO_NUMBER"};
    const std::string w = text::toUpper(nodes[s].token.text);
    for (const char* name : numeric)
        if (w == name) return true;
    if (w == "TRUNC" || w == "ROUND") {
        const Nodes& args = nodes[g].children;
        return isNumberValued(args, splitAt(args, {0, args.size()}, ",").front());
    }
    return false;
}

}  // namespace

std::string ExpressionWriter::write(const Nodes& nodes, Range range) const {
    std::string out;
    // position tells how to read the next operand. Blanks and comments leave it alone, and the
    // first operand uses it up.
    Position position = Position::Expression;
    bool inFromList = false;
    std::size_t i = range.begin;
    while (i < range.end) {
        const Node& n = nodes[i];
        if (n.isTrivia()) {
            out += n.token.text;
            ++i;
        } else if (n.isWord("SELECT")) {
            i = writeSelect(nodes, i, range.end, out);
        } else if (startsOperand(n)) {
            i = writeExpression(nodes, i, range.end, position, out);
            position = Position::Expression;
        } else {
            out += n.token.text;
            // In FROM a x, b WHERE c the list opens at FROM, the comma makes b a source again and
            // WHERE closes it. In LEFT JOIN the word LEFT closes the list and JOIN reopens it.
            if (n.isWord("FROM") || n.isWord("JOIN"))
                inFromList = true;
            else if (n.is(TokenKind::Word))
                inFromList = false;
            // After INTO the name is a table, so the parentheses in INSERT INTO t (a, b) are a
            // column list and not call arguments.
            position = n.isWord("INTO")                                           ? Position::TableName
                       : inFromList && (n.is(TokenKind::Word) || n.isSymbol(",")) ? Position::Source
                                                                                  : Position::Expression;
            ++i;
        }
    }
    return out;
}

// SELECT [DISTINCT] item, item ... up to the clause that ends the list.
std::size_t ExpressionWriter::writeSelect(const Nodes& nodes, std::size_t select, std::size_t end,
                                          std::string& out) const {
    out += nodes[select].token.text;
    std::size_t i = select + 1;
    for (;; ++i) {
        if (i < end && nodes[i].isTrivia()) {
            out += nodes[i].token.text;
        } else if (i < end &&
                   (nodes[i].isWord("DISTINCT") || nodes[i].isWord("UNIQUE") || nodes[i].isWord("ALL"))) {
            out += nodes[i].token.text;
        } else {
            break;
        }
    }
    const auto endsList = [&](std::size_t k) {
        return nodes[k].is(TokenKind::Word) && endsSelectList(text::toUpper(nodes[k].token.text)) &&
               !afterDot(nodes, k, i);
    };
    // Only this level is searched: the FROM of a subquery sits inside its group node and cannot
    // end the outer list.
    std::size_t listEnd = i;
    while (listEnd < end && !nodes[listEnd].isSymbol(";") && !endsList(listEnd)) ++listEnd;
    const std::vector<Range> items = splitAt(nodes, {i, listEnd}, ",");
    for (std::size_t k = 0; k < items.size(); ++k) {
        if (k > 0) out += ",";
        appendSeparated(out, writeSelectItem(nodes, items[k]));
    }
    // The node that ends the list is left unwritten, so write handles FROM itself and enters the
    // source list.
    return listEnd;
}

// An item keeps its alias. Without one, an item that is not a plain column gets
// the label Oracle would report, so every backend returns the same label.
std::string ExpressionWriter::writeSelectItem(const Nodes& nodes, Range item) const {
    const std::size_t first = skipTrivia(nodes, item.begin, item.end);
    // An item of blanks or comments alone has no last node to inspect, so it leaves before the
    // tests below.
    if (first == item.end) return sourceText(nodes, item.begin, item.end);
    const std::size_t last = previousSignificant(nodes, item.end, item.begin);
    const std::string lastWord = nodes[last].is(TokenKind::Word) ? text::toUpper(nodes[last].token.text) : "";
    const bool keywordAlias =
        isUnreservedKeyword(lastWord) || (lastWord == "END" && !closesCase(nodes, {first, last}));
    // aliasStart is the first node of the alias, AS included. In a b it is b, in a AS b it is AS;
    // a + b has none, because + cannot end an operand, and neither has t.b, because b follows a
    // dot.
    std::size_t aliasStart = std::string::npos;
    if (last != first &&
        (isPlainWord(nodes[last]) || nodes[last].is(TokenKind::QuotedName) || keywordAlias)) {
        // There is a node to find here: last differs from first, so at least first lies before it.
        const std::size_t before = previousSignificant(nodes, last, item.begin);
        if (nodes[before].isWord("AS"))
            aliasStart = before;
        else if (endsOperand(nodes[before]) || afterDot(nodes, before, item.begin) ||
                 (nodes[before].is(TokenKind::Word) &&
                  isUnreservedKeyword(text::toUpper(nodes[before].token.text))))
            aliasStart = last;  // a column named with an unreserved keyword (begin x) counts as an operand
    }
    // A keyword as alias is written AS "WORD", the label Oracle reports:
    // SQLite and PostgreSQL reserve some words Oracle does not (LEFT, WHEN).
    if (aliasStart != std::string::npos && keywordAlias)
        return write(nodes, {item.begin, aliasStart}) + "AS " +
               text::quotedIdentifier(text::toUpper(nodes[last].token.text)) +
               sourceText(nodes, last + 1, item.end);
    // The alias bypasses write, which would read it as an operand and could turn a word such as
    // SYSDATE into the backend's expression.
    if (aliasStart != std::string::npos)
        return write(nodes, {item.begin, aliasStart}) + writeVerbatim(nodes, {aliasStart, item.end});
    // Trailing blanks and comments are held back until after the label; otherwise a closing --
    // comment would swallow the AS.
    std::string text = write(nodes, {item.begin, last + 1});
    // An item ending in a keyword Oracle reserves (x BY), or in a name right
    // after one (a/FOR x), is no expression: it is passed on as it stands, for
    // the backend to judge, and not labelled.
    const bool endsInKeyword = (isKeyword(lastWord) && lastWord != "END") ||
                               (last != first && followsReservedKeyword(nodes, last, first));
    if (!endsInKeyword && needsLabel(nodes, {first, last + 1}))
        text += " AS " + text::quotedIdentifier(oracleLabel(nodes, {first, last + 1}));
    return text + sourceText(nodes, last + 1, item.end);
}

// Operands joined by + - * / ||, written as one expression.
std::size_t ExpressionWriter::writeExpression(const Nodes& nodes, std::size_t begin, std::size_t end,
                                              Position position, std::string& out) const {
    // For n operators there are n + 1 pieces and 2n gaps: gaps[2k] is the source text before
    // ops[k], gaps[2k + 1] the text after it. composeExpression depends on this layout.
    std::vector<Piece> pieces(1);
    std::vector<std::string> ops, gaps;
    std::size_t i = parsePrimary(nodes, begin, end, position, false, pieces[0]);
    for (;;) {
        const std::size_t op = skipTrivia(nodes, i, end);
        if (op == end || !isOperator(nodes[op])) break;
        const std::size_t next = skipTrivia(nodes, op + 1, end);
        // An operator with no operand after it is not consumed. In a - -1 the expression ends at
        // a, and write copies the first minus, the blank and the second minus before it starts a
        // new expression at 1.
        if (next == end || !startsOperand(nodes[next])) break;
        ops.push_back(nodes[op].token.text);
        gaps.push_back(sourceText(nodes, i, op));
        gaps.push_back(sourceText(nodes, op + 1, next));
        pieces.emplace_back();
        // Only the first operand can be a source or a table name; whatever follows an operator is
        // an ordinary expression.
        i = parsePrimary(nodes, next, end, Position::Expression, false, pieces.back());
    }
    appendSeparated(out, composeExpression(pieces, ops, gaps));
    return i;
}

// Oracle gives || the precedence of + and -, * and / bind tighter. Date
// arithmetic is written as such when the left operand is visibly a date, stays
// plain when it is visibly a number, and is left to the backend (which sees the
// values' types) otherwise. Every quotient is real, as Oracle's.
std::string ExpressionWriter::composeExpression(const std::vector<Piece>& pieces,
                                                const std::vector<std::string>& ops,
                                                const std::vector<std::string>& gaps) const {
    if (ops.empty()) return pieces[0].text;
    std::vector<Operand> operands;
    // acc is the text built so far since the last ||, and the three flags describe that text, so
    // they must change together with it.
    std::string acc = pieces[0].text;
    bool accIsDate = pieces[0].isDate;
    bool accIsNumber = pieces[0].isNumber;
    bool accIsParameter = pieces[0].isParameter;
    // The operand after ops[k], with "/" giving it a real divisor.
    auto operandAfter = [&](std::size_t k) {
        const std::string& text = pieces[k + 1].text;
        return gaps[2 * k] + ops[k] + gaps[2 * k + 1] + (ops[k] == "/" ? spelling_.divisor(text) : text);
    };
    std::size_t k = 0;
    while (k < ops.size()) {
        const std::string& op = ops[k];
        const Piece& next = pieces[k + 1];
        // A || closes the current operand, and the last one is added after the loop: a || b * 2 ||
        // c gives a, b * 2 and c, passed to concat in a single call.
        if (op == "||") {
            operands.push_back({acc, accIsParameter});
            acc = next.text;
            accIsDate = next.isDate;
            accIsNumber = next.isNumber;
            accIsParameter = next.isParameter;
            ++k;
            continue;
        }
        // The flag is for an operand that is a bare parameter and nothing else, so any arithmetic
        // clears it.
        accIsParameter = false;
        // This branch serves factors with no + or - before them; those after a + or - are taken
        // into the term below.
        if (op == "*" || op == "/") {
            acc += operandAfter(k++);
            accIsDate = false;
            accIsNumber = true;
            continue;
        }
        // + or -: the term takes the * and / that follow it
        std::string term = next.text;
        bool termIsDate = next.isDate, termIsNumber = next.isNumber;
        // plain is the same sum spelled as ordinary arithmetic, built alongside term because the
        // branch is chosen only once the whole term is known. For SYSDATE - 1/24 the term grows
        // from 1 to the quotient before dateSubtract sees it, so a fraction of a day is
        // subtracted.
        std::string plain = acc + operandAfter(k++);
        while (k < ops.size() && (ops[k] == "*" || ops[k] == "/")) {
            const std::string more = operandAfter(k++);
            term += more;
            plain += more;
            termIsDate = false;
            termIsNumber = true;
        }
        if (accIsDate) {
            acc = op == "+" ? spelling_.dateAdd(acc, term) : spelling_.dateSubtract(acc, term);
            // A date minus a date is a number of days, while a date plus or minus a number stays a
            // date. In SYSDATE - TO_DATE(:d) + 1 the final + is therefore plain addition.
            accIsDate = !(op == "-" && termIsDate);
            accIsNumber = !accIsDate;
        } else if (accIsNumber && (termIsNumber || (op == "-" && !termIsDate))) {
            acc = plain;  // number + number, number - number
        } else if (accIsNumber && op == "+" && termIsDate) {
            // In 1 + SYSDATE the operands change places, since dateAdd takes the date first.
            acc = spelling_.dateAdd(term, acc);
            accIsDate = true;
            accIsNumber = false;
        } else {
            // Here a type is still open. 5 + x arrives because x may be a date, whereas 5 - x was
            // settled above as a number. The result's type is unknown as well, so in :a - :b + 1
            // the second operator is passed to arithmetic too.
            acc = spelling_.arithmetic(acc, op, term, plain);
            accIsDate = accIsNumber = false;
        }
    }
    if (operands.empty()) return acc;
    operands.push_back({acc, accIsParameter});
    return spelling_.concat(operands);
}

// Reads one operand at begin, which must be a significant node inside the range, fills piece and
// returns the index after it. With forceCall a name without parentheses is written as a call.
std::size_t ExpressionWriter::parsePrimary(const Nodes& nodes, std::size_t begin, std::size_t end,
                                           Position position, bool forceCall, Piece& piece) const {
    const Node& n = nodes[begin];
    if (n.isGroup) {
        // The date and number flags are not set for a group, so a parenthesised expression is not
        // examined for its type.
        piece.text = position == Position::Source ? writeDerivedTable(nodes, begin, end) : writeGroup(n);
        return begin + 1;
    }
    if (n.isWord("CASE")) return parseCase(nodes, begin, end, piece);
    if (!n.is(TokenKind::Word) && !n.is(TokenKind::QuotedName)) {
        piece.text = n.token.text;
        piece.isParameter = n.is(TokenKind::Parameter);
        piece.isNumber = n.is(TokenKind::Number);
        return begin + 1;
    }
    Chain chain;
    std::size_t i = begin;
    for (;;) {
        chain.parts.push_back(nodes[i].token.text);
        chain.upper.push_back(text::toUpper(nodes[i].token.text));
        chain.allWords = chain.allWords && nodes[i].is(TokenKind::Word);
        // Oracle lets blanks and comments stand around the dot (t . col).
        const std::size_t dot = skipTrivia(nodes, i + 1, end);
        const std::size_t next =
            dot < end && nodes[dot].isSymbol(".") ? skipTrivia(nodes, dot + 1, end) : end;
        // The chain stops when no name follows the dot: in t.* only t is taken, and the dot and
        // star stay for write. Keywords are accepted after a dot, as in t.start.
        if (next == end || !(nodes[next].is(TokenKind::Word) || nodes[next].is(TokenKind::QuotedName))) break;
        i = next;
    }
    chain.end = i + 1;
    const std::size_t g = skipTrivia(nodes, chain.end, end);
    // A group after a table name is not taken into the operand; write meets it next and writes it
    // as a group of its own.
    const bool isCall = position != Position::TableName && g < end && nodes[g].isGroup;
    piece.isDate = isDateValued(nodes, {begin, isCall ? g + 1 : chain.end});
    piece.isNumber = isNumberValued(nodes, {begin, isCall ? g + 1 : chain.end});
    piece.text = writeChain(nodes, chain, begin, isCall ? &nodes[g] : nullptr,
                            isCall ? sourceText(nodes, chain.end, g) : std::string(), forceCall);
    return isCall ? g + 1 : chain.end;
}

std::size_t ExpressionWriter::parseCase(const Nodes& nodes, std::size_t begin, std::size_t end,
                                        Piece& piece) const {
    // Nested CASEs at this level raise the depth, so the END that brings it back to 0 is the
    // matching one. The body goes through write, which translates the inner CASE in its turn.
    int depth = 0;
    for (std::size_t i = begin; i < end; ++i) {
        if (nodes[i].isWord("CASE")) ++depth;
        if (nodes[i].isWord("END") && --depth == 0) {
            piece.text = nodes[begin].token.text;
            appendSeparated(piece.text, write(nodes, {begin + 1, i}));
            appendSeparated(piece.text, nodes[i].token.text);
            return i + 1;
        }
    }
    throw DbError(ErrorCategory::Syntax, "CASE sem END na instrução SQL");
}

// Chooses the form of a dotted name by its parts, and the order of the tests matters: quoted names
// first, then sequences, then names under the schema, and bare words last. What matches none of
// them keeps its source spelling.
std::string ExpressionWriter::writeChain(const Nodes& nodes, const Chain& chain, std::size_t begin,
                                         const Node* call, const std::string& gap, bool forceCall) const {
    const std::string source = writeVerbatim(nodes, {begin, chain.end});
    const auto& up = chain.upper;
    const std::size_t size = up.size();
    // Building the arguments up front also lets writeGroup refuse an outer join mark after a bare
    // column, as in id(+); writeArgs does not look for it.
    const std::string argList = call ? gap + writeGroup(*call) : (forceCall ? "()" : "");
    // One quoted part is enough to rule out built-ins, sequences and schema objects; only the
    // quoting goes through spelling_.
    if (!chain.allWords) return source + argList;
    if (size >= 2 && up.back() == "NEXTVAL" && !call) {
        std::vector<std::string> sequence;
        // The last part, NEXTVAL, is left out: s.seq.NEXTVAL passes s and seq in lower case.
        for (std::size_t i = 0; i + 1 < size; ++i) sequence.push_back(text::toLower(chain.parts[i]));
        return spelling_.nextval(sequence);
    }
    if (up.back() == "CURRVAL")
        throw DbError(ErrorCategory::Unsupported, "CURRVAL não é suportado: " + source);
    if (isKirvaSchema(up[0]) && size == 2) {
        const std::string schema = text::toLower(chain.parts[0]), object = text::toLower(chain.parts[1]);
        if (call || forceCall) return spelling_.schemaFunction(schema, object, source) + argList;
        return spelling_.schemaObject(schema, object, source);
    }
    if (isKirvaSchema(up[0]) && size == 3) {
        const PackageMember member{text::toLower(chain.parts[0]), text::toLower(chain.parts[1]),
                                   text::toLower(chain.parts[2])};
        // Oracle lets a function without parameters be called without parentheses, so the member's
        // name has to tell a variable from a routine. A routine gets () when the source has none.
        if (!call && !forceCall && isPackageVariableName(up[2])) return spelling_.packageVariable(member);
        return spelling_.packageRoutine(member) + (call ? argList : "()");
    }
    // SYSDATE and USER have their meaning only as bare words; t.user remains a column.
    if (size == 1 && !call && !forceCall) {
        if (up[0] == "SYSDATE") return spelling_.sysdate();
        if (up[0] == "USER") return spelling_.user();
    }
    if (size == 1 && call) return writeBuiltin(chain, *call, gap);
    return source + argList;
}

std::string ExpressionWriter::writeBuiltin(const Chain& chain, const Node& call,
                                           const std::string& gap) const {
    const std::string& name = chain.upper[0];
    std::string trimmed;
    // Tested before the arguments are split, because this form separates its parts with FROM and
    // not with commas.
    if (name == "TRIM" && trimWithFrom(chain.parts[0], call, trimmed)) return trimmed;
    const std::vector<std::string> args = writeArgs(call);
    const std::string spelled = spelling_.builtin(name, chain.parts[0], args);
    // An empty result means the spelling has no form of its own for this name. The call is then
    // put together again from arguments that are already translated, so nested functions are
    // converted in either case.
    if (!spelled.empty()) return spelled;
    return chain.parts[0] + gap + "(" + text::join(args, ",") + ")";
}

// TRIM([LEADING|TRAILING|BOTH] [chars] FROM text): passed to the spelling as
// TRIM_LEADING / TRIM_TRAILING / TRIM_BOTH (text[, chars]).
bool ExpressionWriter::trimWithFrom(const std::string& name, const Node& group, std::string& out) const {
    const Nodes& c = group.children;
    std::size_t from = 0;
    while (from < c.size() && !c[from].isWord("FROM")) ++from;
    // Without a FROM directly in this group it is an ordinary call; one inside a nested subquery
    // does not count.
    if (from == c.size()) return false;
    std::size_t i = skipTrivia(c, 0, from);
    std::string mode = "BOTH";
    if (i < from && (c[i].isWord("LEADING") || c[i].isWord("TRAILING") || c[i].isWord("BOTH"))) {
        mode = text::toUpper(c[i].token.text);
        ++i;
    }
    // The text comes first and the characters second, the reverse of the source: TRIM(LEADING '0'
    // FROM x) becomes TRIM_LEADING with x and '0', and TRIM('0' FROM x) becomes TRIM_BOTH with the
    // same arguments.
    std::vector<std::string> args{text::trimmed(write(c, {from + 1, c.size()}))};
    const std::string chars = text::trimmed(write(c, {i, from}));
    if (!chars.empty()) args.push_back(chars);
    out = spelling_.builtin("TRIM_" + mode, name, args);
    if (out.empty()) out = name + writeGroup(group);
    return true;
}

std::string ExpressionWriter::writeGroup(const Node& group) const {
    const Nodes& c = group.children;
    const std::size_t s = skipTrivia(c, 0, c.size());
    // A lone + between parentheses is Oracle's outer join mark. It stops the translation, since
    // passing it on as a group would not express the join.
    if (s < c.size() && c[s].isSymbol("+") && skipTrivia(c, s + 1, c.size()) == c.size())
        throw DbError(ErrorCategory::Unsupported, "junção externa com (+) não é suportada; use LEFT JOIN");
    return "(" + write(c, {0, c.size()}) + ")";
}

std::string ExpressionWriter::writeDerivedTable(const Nodes& nodes, std::size_t group,
                                                std::size_t end) const {
    std::string text = writeGroup(nodes[group]);
    const Nodes& c = nodes[group].children;
    const std::size_t first = skipTrivia(c, 0, c.size());
    // Only a subquery can need an alias; a parenthesised join is returned as it is.
    if (first == c.size() || !(c[first].isWord("SELECT") || c[first].isWord("WITH"))) return text;
    const std::size_t next = skipTrivia(nodes, group + 1, end);
    const bool hasAlias = next < end && (isPlainWord(nodes[next]) || nodes[next].is(TokenKind::QuotedName) ||
                                         nodes[next].isWord("AS"));
    // The node index is passed on as a number that differs between the derived tables of one node
    // list. An empty answer adds nothing.
    const std::string alias = hasAlias ? std::string() : spelling_.derivedTableAlias(group);
    return alias.empty() ? text : text + " " + alias;
}

// Copies without translating, groups included; only quoted names are respelled. It suits names and
// aliases, where a word must not be read as a function.
std::string ExpressionWriter::writeVerbatim(const Nodes& nodes, Range range) const {
    std::string text;
    for (std::size_t i = range.begin; i < range.end; ++i) {
        const Node& n = nodes[i];
        if (n.isGroup)
            text += "(" + writeVerbatim(n.children, {0, n.children.size()}) + ")";
        else
            text += n.is(TokenKind::QuotedName) ? spelling_.quotedName(n.token.text) : n.token.text;
    }
    return text;
}

std::vector<std::string> ExpressionWriter::writeArgs(const Node& group) const {
    std::vector<std::string> args;
    // Commas of inner calls lie in their own groups, so f(a, g(b, c)) has two arguments here.
    for (const Range& r : splitAt(group.children, {0, group.children.size()}, ","))
        args.push_back(write(group.children, r));
    return args;
}

std::string ExpressionWriter::writeCall(const Nodes& nodes, Range range) const {
    const std::size_t s = skipTrivia(nodes, range.begin, range.end);
    Piece piece;
    if (s == range.end || !nodes[s].is(TokenKind::Word))
        throw DbError(ErrorCategory::Unsupported,
                      "instrução de bloco não suportada: " + sourceText(nodes, range.begin, range.end));
    // forceCall is true because a block may call a procedure by name alone: a package routine
    // written without parentheses gets its ().
    const std::size_t after = parsePrimary(nodes, s, range.end, Position::Expression, true, piece);
    // The range must be exactly one call. Anything significant left over, such as an operator, is
    // refused rather than dropped.
    if (skipTrivia(nodes, after, range.end) != range.end)
        throw DbError(ErrorCategory::Unsupported,
                      "instrução de bloco não suportada: " + sourceText(nodes, range.begin, range.end));
    return piece.text;
}

std::optional<PackageMember> ExpressionWriter::packageVariable(const Nodes& nodes, Range range) const {
    const std::size_t s = skipTrivia(nodes, range.begin, range.end);
    // The name is five adjacent nodes, three words and two dots. This bound has to come before the
    // loop, which indexes all five without checking.
    if (s + 5 > range.end) return std::nullopt;
    for (std::size_t k = 0; k < 5; ++k)
        if (k % 2 == 0 ? !nodes[s + k].is(TokenKind::Word) : !nodes[s + k].isSymbol(".")) return std::nullopt;
    // A variable followed by anything but blanks or comments is part of a larger expression and
    // does not match.
    if (skipTrivia(nodes, s + 5, range.end) != range.end) return std::nullopt;
    // Unlike writeChain, this accepts any third part and does not ask isPackageVariableName, so
    // the caller gets a match for every three-word name under the schema.
    if (!isKirvaSchema(text::toUpper(nodes[s].token.text))) return std::nullopt;
    return PackageMember{text::toLower(nodes[s].token.text), text::toLower(nodes[s + 2].token.text),
                         text::toLower(nodes[s + 4].token.text)};
}

}  // namespace kirva::db::dialect
