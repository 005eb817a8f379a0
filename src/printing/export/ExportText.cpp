/*
 * Trims blanks from layout text, tests for text made only of them, and quotes text for SQL.
 */
#include "printing/export/ExportText.h"

namespace kirva::printing::exportacao {

namespace {

// Without the cast, bytes from 0x80 up would be negative where char is signed, and accented UTF-8
// letters would count as blanks.
bool branco(char c) { return static_cast<unsigned char>(c) <= ' '; }

}  // namespace

std::string aparado(const std::string& texto) {
    std::size_t inicio = 0, fim = texto.size();
    while (inicio < fim && branco(texto[inicio])) ++inicio;
    while (fim > inicio && branco(texto[fim - 1])) --fim;
    return texto.substr(inicio, fim - inicio);
}

bool emBranco(const std::string& texto) { return aparado(texto).empty(); }

std::string literalSql(const std::string& texto) {
    std::string literal = "'";
    for (char c : texto) {
        literal += c;
        if (c == '\'') literal += '\'';
    }
    return literal + "'";
}

}  // namespace kirva::printing::exportacao
