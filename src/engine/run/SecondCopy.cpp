// Second copy of a box: marked before it is printed, unmarked when printing failed.
// The second-copy row itself stays.

#include "db/Query.h"
#include "db/Transaction.h"
#include "engine/TGeraEtiquetaTesteira.h"

namespace kirva::engine {

namespace {

void setSecondCopyFlag(const std::string& alias, const std::string& numeroCaixa, int secondCopy) {
    db::Query q(alias);
    q.setSql("update kirva_pcp.lote_entrada set segunda_via = " + std::to_string(secondCopy) +
             " where numero_caixa = :numero_caixa");
    q.bindString("numero_caixa", numeroCaixa);
    q.execute();
}

}  // namespace

void TGeraEtiquetaTesteira::markSecondCopy() {
    // The mark and the second-copy row go together.
    db::Transaction transaction(dataBaseNameThread_);
    setSecondCopyFlag(dataBaseNameThread_, etiqueta_.numeroCaixa, 1);
    db::Query q(dataBaseNameThread_);
    q.setSql(
        "insert into KIRVA_PCP.SEGUNDA_VIA (ID_LOTE_ENTRADA, ID_MOTIVO_SEGUNDA_VIA, ESTACAO)\n"
        "values (:ID_LOTE_ENTRADA, :ID_MOTIVO_SEGUNDA_VIA, :ESTACAO)");
    q.bind("ID_LOTE_ENTRADA", db::ParamType::Float, etiqueta_.idLoteEntrada);
    q.bind("ID_MOTIVO_SEGUNDA_VIA", db::ParamType::Float, etiqueta_.idMotivoSegundaVia);
    q.bindString("ESTACAO", etiqueta_.nomeTerminal);
    q.execute();
    transaction.commit();
}

void TGeraEtiquetaTesteira::unmarkSecondCopy() {
    setSecondCopyFlag(dataBaseNameThread_, etiqueta_.numeroCaixa, 0);
}

}  // namespace kirva::engine
