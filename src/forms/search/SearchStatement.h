#pragma once
// Line editing of a search dialog's statement around the framework's markers,
// and the search condition. The typed text never becomes SQL: it travels as
// the bound parameter kSearchParameter; % and _ typed by the user keep their
// LIKE meaning. The column is a field name of the statement, never free text,
// written in double quotes.

#include <QString>
#include <string>
#include <vector>

#include "db/Connection.h"
#include "db/Value.h"

namespace kirva::forms {

inline constexpr const char* kWhereMarker = "/* Clausula WHERE */";
inline constexpr const char* kOrderByMarker = "/* Clausula ORDER BY */";
inline constexpr const char* kSearchParameter = "kirva_pesquisa";

// The condition that follows the column expression ("LIKE :p ") and the value bound to :p.
struct SearchCondition {
    std::string sql;
    std::string value;
};

// "Contendo", "Iniciado", "Finalizado": LIKE with %v%, v%, %v; any other
// operator compares with v; v is the text without leading and trailing blanks.
SearchCondition searchCondition(const QString& operador, const QString& valor);

enum class LetterCase { Upper, Lower, Identical };
// Upper("NOME"), Lower("NOME") or "NOME"; inner double quotes doubled. A
// number or date column that is compared as text (a LIKE operator or a
// letter-case mode) is turned into text first, as Oracle does by itself:
// Upper(TO_CHAR("CODIGO")); dates as DD/MM/YYYY, the screens' date format.
std::string columnExpression(const std::string& field, LetterCase letterCase,
                             db::ColumnClass columnClass = db::ColumnClass::Text, bool likeOperator = false);
bool isLikeOperator(const QString& operador);
// A LIKE pattern that means on the backend what it means on Oracle: % and _
// are wildcards, a backslash is a plain character. PostgreSQL takes the
// backslash as LIKE's escape character, so there it is doubled.
std::string likePattern(const std::string& pattern, db::Backend backend);
QString applyLetterCase(const QString& text, LetterCase letterCase);

// Index of the last line holding the text; -1 when none does.
int lastLineWith(const std::vector<std::string>& lines, const char* text);
// Replaces a previous search clause (the lines from the WHERE marker up to
// the ORDER BY marker) by the WHERE marker and "WHERE " + condition.
void placeSearchClause(std::vector<std::string>& lines, const std::string& condition);
// Drops the ORDER BY marker and what follows, then appends the marker and an
// ascending ORDER BY on the quoted field.
void placeTitleOrder(std::vector<std::string>& lines, const std::string& field);
// "text" with inner double quotes doubled.
std::string quotedName(const std::string& name);

}  // namespace kirva::forms
