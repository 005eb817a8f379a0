// A label made from a traceable receipt item may not take more weight than the
// item has left to produce. Only balances kept in kilograms are weighed.

#include "engine/validation/BalanceChecks.h"
#include "engine/validation/MessageText.h"
#include "printing/labels/RastreioOrigem.h"
#include "routines/Kirva.h"
#include "text/Text.h"

namespace kirva::engine::validation {

namespace {

std::string insufficientBalance(const printing::TRastreioOrigem& saldo) {
    return "Atenção! Saldo a produzir insuficiente! Quantidade recepcionada: " +
           maskedNumber(saldo.pesoRecepcionado, "#####0.00") + " Kg, Quantidade Produzida " +
           maskedNumber(saldo.pesoProduzido, "#####0.00") + " Kg. Ordem de Recebimento " +
           numberText(saldo.idOrdemRecebimento) + " de " + dateText(saldo.dataRecebimento) +
           " ID. Rastreio: " + numberText(saldo.idRastreioOrigem);
}

}  // namespace

Verdict checkOriginBalance(const ValidationContext& context) {
    const TEtiqueta& e = context.etiqueta;
    // Not caught: a balance that cannot be read ends the run.
    const printing::TRastreioOrigem saldo = printing::lerSaldoRastreioOrigem(e.idRastreioOrigem.asDouble());
    if (text::toUpper(saldo.unidadeMedida) != "KG") return std::nullopt;
    const bool insufficient = e.etiquetaRetornoMateriaPrima ? saldo.saldoProduzir < e.pesoRetornoMateriaPrima
                                                            : e.pesoLiquido > saldo.saldoProduzir;
    if (!insufficient) return std::nullopt;
    return reject(insufficientBalance(saldo), 18);
}

}  // namespace kirva::engine::validation
