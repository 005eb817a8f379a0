#pragma once
// The weight balance of a traceable receipt item: what was received, what has
// been produced from it already and what is left, for the production balance
// checks of label validation.

#include <string>

#include "db/Value.h"

namespace kirva::printing {

struct TRastreioOrigem {
    double idOrdemRecebimento = 0;  // receipt the item belongs to
    db::TDateTime dataRecebimento;
    double idRastreioOrigem = 0;  // the traceable receipt item
    double pesoRecepcionado = 0;
    double pesoProduzido = 0;
    double saldoProduzir = 0;  // received minus produced
    std::string unidadeMedida;
};

// Reads the balance of item `idRecepcaoItemRastreado` on "Data_Base". An item
// that is ignored, unknown or without any lot entry reads all zeros and an
// empty unit. Database errors propagate.
TRastreioOrigem lerSaldoRastreioOrigem(double idRecepcaoItemRastreado);

}  // namespace kirva::printing
