// The undo of a label that could not be completed: its shelf position is
// freed, its lot entry deleted while the database is told why (the deletion is
// then recorded with the reason), and the entry it reprocessed is restored.
// Errors go to the caller.

#include "db/Query.h"
#include "engine/TGeraEtiquetaTesteira.h"

namespace kirva::engine {

namespace {

void executar(const std::string& alias, const std::string& sql, const std::string& parametro,
              db::ParamType tipo, const db::Value& valor) {
    db::Query q(alias);
    q.setSql(sql);
    q.bind(parametro, tipo, valor);
    q.execute();
}

void sinalizarCancelamento(const std::string& alias, int valor) {
    db::Query q(alias);
    q.setSql("BEGIN kirva_pcp.pkg_lote_entrada.v_cancelando_impressao := " + std::to_string(valor) +
             "; END;");
    q.execute();
}

void excluirLoteEntrada(const std::string& alias, const db::Value& id, const std::string& motivo) {
    try {
        sinalizarCancelamento(alias, 1);
        executar(alias, "BEGIN kirva_pcp.pkg_lote_entrada.v_motivo_nao_impressao := :motivo; END;", "motivo",
                 db::ParamType::String, db::Value(motivo));
        executar(alias, "delete from kirva_pcp.lote_entrada where id_lote_entrada = :id_lote_entrada",
                 "id_lote_entrada", db::ParamType::Float, id);
        sinalizarCancelamento(alias, 0);
    } catch (...) {
        sinalizarCancelamento(alias, 0);
        throw;
    }
}

void restaurarLoteReprocessado(const std::string& alias, const db::Value& idLoteAnterior) {
    executar(alias,
             "update KIRVA_PCP.LOTE_ENTRADA set REPROCESSAMENTO = 0, CANCELADO = 0\n"
             " where ID_LOTE_ENTRADA = :id_lote_entrada",
             "id_lote_entrada", db::ParamType::Float, idLoteAnterior);
    executar(alias,
             "delete from kirva_pcp.conta_corrente_lote\n"
             " where id_conta_corrente_lote =\n"
             "       (select max(id_conta_corrente_lote) from kirva_pcp.conta_corrente_lote\n"
             "         where id_lote_entrada = :id_lote_entrada\n"
             "           and data_criacao between trunc(SYSDATE) and trunc(SYSDATE)+0.99999)",
             "id_lote_entrada", db::ParamType::Float, idLoteAnterior);
}

}  // namespace

void TGeraEtiquetaTesteira::cancelarImpressao(const std::string& motivo) {
    // Every statement takes effect by itself: there is no transaction to commit.
    if (etiqueta_.atualizaPrateleira)
        executar(dataBaseNameThread_,
                 "update kirva_pcp.item_prateleira set id_lote_entrada = null\n"
                 " where id_lote_entrada = :id_lote_entrada",
                 "id_lote_entrada", db::ParamType::Float, etiqueta_.idLoteEntradaGerado);
    if (etiqueta_.geraLoteEntrada)
        excluirLoteEntrada(dataBaseNameThread_, etiqueta_.idLoteEntradaGerado, motivo);
    if (etiqueta_.reprocessamento == 1)
        restaurarLoteReprocessado(dataBaseNameThread_, etiqueta_.idLoteAnteriorRep);
}

}  // namespace kirva::engine
