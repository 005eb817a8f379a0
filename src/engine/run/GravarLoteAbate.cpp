// The slaughter lots a box's pieces came from: one link row per lot entry and
// slaughter lot, quantities added up when the lot comes again.

#include "db/Query.h"
#include "engine/TGeraEtiquetaTesteira.h"
#include "engine/run/RecordingFailure.h"
#include "routines/Kirva.h"

namespace kirva::engine {

namespace {

void recordSlaughterLot(const std::string& alias, const TLoteAbate& item, const db::Value& idLoteEntrada) {
    // A sequence value is drawn for every item, also when the row exists.
    const double newId = routines::ProximoSequencial("KIRVA_PCP.SQ_LOTE_ENTRADA_LOTE_ABATE");
    db::Query sum(alias);
    sum.setSql(
        "update kirva_pcp.lote_entrada_lote_abate\n"
        "   set quantidade_peca = quantidade_peca + :quantidade_peca\n"
        " where id_lote_entrada = :id_lote_entrada\n"
        "   and id_lote_abate = :id_lote_abate");
    sum.bind("QUANTIDADE_PECA", db::ParamType::Float, item.quantidadePeca);
    sum.bind("ID_LOTE_ENTRADA", db::ParamType::Float, idLoteEntrada);
    sum.bind("ID_LOTE_ABATE", db::ParamType::Float, item.idLoteAbate);
    if (sum.execute() > 0) return;

    db::Query novo(alias);
    novo.setSql(
        "insert into kirva_pcp.lote_entrada_lote_abate\n"
        "  (quantidade_peca, id_lote_entrada_lote_abate, id_lote_entrada, id_lote_abate)\n"
        "values (:quantidade_peca, :id_lote_entrada_lote_abate, :id_lote_entrada, :id_lote_abate)");
    novo.bind("QUANTIDADE_PECA", db::ParamType::Float, item.quantidadePeca);
    novo.bindFloat("ID_LOTE_ENTRADA_LOTE_ABATE", newId);
    novo.bind("ID_LOTE_ENTRADA", db::ParamType::Float, idLoteEntrada);
    novo.bind("ID_LOTE_ABATE", db::ParamType::Float, item.idLoteAbate);
    novo.execute();
}

}  // namespace

void TGeraEtiquetaTesteira::gravarLoteAbate() {
    if (!validouEtq || !etiqueta_.listaLoteAbate) return;
    // The list serves the first valid label of the run only: it is let go here.
    const std::shared_ptr<TLoteAbateList> slaughterLots = std::move(etiqueta_.listaLoteAbate);
    etiqueta_.listaLoteAbate.reset();
    try {
        for (const auto& item : *slaughterLots)
            if (item) recordSlaughterLot(dataBaseNameThread_, *item, etiqueta_.idLoteEntradaGerado);
    } catch (const std::exception& error) {
        throw RecordingFailure("06-", error.what());
    }
}

}  // namespace kirva::engine
