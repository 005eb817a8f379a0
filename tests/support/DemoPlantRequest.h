#pragma once
// A label request the demo plant takes as it is: product 1001 (sequence 5) on
// line 1, 12.5 kg in 4 pieces, produced on 14/03/2026 14:35, with its lot
// entry and its print through `layout` to `port`. Tests and benchmarks that
// run whole labels on the demo plant start from it and change what they vary.

#include <string>

#include "db/Value.h"
#include "engine/TEtiqueta.h"

namespace kirva::test {

inline engine::TEtiqueta demoPlantRequest(const std::string& port, double layout = 2, int labels = 2) {
    engine::TEtiqueta e;
    e.qtdEtiquetas = labels;
    e.idLinhaProducao = 1;
    e.sequencialProduto = 5;
    e.codigoProduto = "1001";
    e.pesoLiquido = 12.5L;
    e.qtdPC = 4;
    e.dataProducao = db::TDateTime::fromParts(2026, 3, 14, 14, 35);
    e.geraLoteEntrada = true;
    e.imprimeTesteira = true;
    e.idLayoutImpressao = layout;
    e.portaImpressora = port;
    e.nomeTerminal = "EST1";
    return e;
}

}  // namespace kirva::test
