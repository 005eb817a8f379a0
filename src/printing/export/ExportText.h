#pragma once
// Small text rules of export layouts: blanks as the layouts' statements and
// label lines count them, and SQL literals of field definitions.

#include <string>

namespace kirva::printing::exportacao {

// Without leading and trailing blanks and control characters.
std::string aparado(const std::string& texto);
bool emBranco(const std::string& texto);

// The text as an SQL string literal: single quotes doubled, enclosed in single quotes.
std::string literalSql(const std::string& texto);

}  // namespace kirva::printing::exportacao
