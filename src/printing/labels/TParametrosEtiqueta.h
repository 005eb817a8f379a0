#pragma once
// One label parameter: a value for a named parameter of a layout's data
// statement, with the type to bind it as. The type travels as the 8-bit code
// the layouts and the operator's messages know.

#include <cstdint>
#include <string>

#include "db/Value.h"

namespace kirva::printing {

// The data-type codes in use.
struct TipoDados {
    static constexpr std::uint8_t texto = 1;
    static constexpr std::uint8_t inteiro = 3;  // 32-bit integer
    static constexpr std::uint8_t flutuante = 6;
    static constexpr std::uint8_t dataHora = 11;
};

struct TParametrosEtiqueta {
    std::string nome;  // as written after the colon in the statement; matched ignoring case
    db::Value valor;
    std::uint8_t tipoDados = TipoDados::texto;
};

}  // namespace kirva::printing
