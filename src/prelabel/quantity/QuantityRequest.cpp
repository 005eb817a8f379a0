/*
 * Turns one row's numbers, the port and the layout into a filled label request and returns it by
 * value, leaving the sending to the caller.
 */
#include "prelabel/quantity/QuantityRequest.h"

#include <cmath>
#include <cstdint>

#include "routines/Kirva.h"
#include "text/Text.h"

namespace kirva::prelabel {

engine::TEtiqueta quantityRequest(const std::string& port, double idLayout, const db::Value& idIdioma,
                                  double numero, double gerar) {
    engine::TEtiqueta etq;  // every field zero, false, empty or none
    etq.imprimeTesteira = true;
    etq.geraLoteEntrada = false;
    etq.validaTesteira = false;
    etq.atualizaPrateleira = false;
    etq.validaPeso = false;
    etq.validaPcPrdRastreabilidade = false;
    etq.usaSpoolImpressora = false;
    etq.atualizaLoteAbate = 0;
    etq.sqlFixaImpressao.clear();
    etq.portaImpressora = text::trimmed(port);
    etq.idLayoutImpressao = idLayout;
    // A null language stays null instead of turning into 0; other values are converted to a
    // floating-point number.
    etq.idIdioma = idIdioma.isNull() ? db::Value::null() : db::Value(idIdioma.asDouble());
    etq.codigoEmpresa = db::Value(static_cast<double>(routines::EmpresaAtual()));
    etq.qtdEtiquetas = 1;
    // Rounding to an integer first keeps decimals out of the text: 12.0 gives "12", where
    // to_string on the double would give "12.000000". With gerar 30, the request is one label with
    // box number "12" and piece quantity 30.
    etq.numeroCaixa = std::to_string(std::llround(numero));
    etq.qtdPC = static_cast<std::int32_t>(std::llround(gerar));
    return etq;
}

}  // namespace kirva::prelabel
