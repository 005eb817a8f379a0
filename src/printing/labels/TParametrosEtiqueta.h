#pragma once
// One label parameter: a value for a named parameter of a layout's data
// statement, with the type to bind it as. The type travels as the 8-bit code
// the layouts and the operator's messages know.

#include <cstdint>
#include <string>

#include "db/Value.h"

namespace kirva::printing {

// The data-type codes in use.
struct DataTypeCode {
    static constexpr std::uint8_t string = 1;
    static constexpr std::uint8_t integer = 3;  // 32-bit integer
    static constexpr std::uint8_t floating = 6;
    static constexpr std::uint8_t dateTime = 11;
};

struct TParametrosEtiqueta {
    std::string nome;  // as written after the colon in the statement; matched ignoring case
    db::Value valor;
    std::uint8_t tipoDados = DataTypeCode::string;
};

}  // namespace kirva::printing
