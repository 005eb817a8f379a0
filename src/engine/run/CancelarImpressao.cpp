// The undo of a label that could not be completed, as one transaction under
// the connection's lock: its shelf position is freed, its slaughter-lot links,
// automatic-production row and internal-label links go, its lot entry is
// deleted while the database is told why (the deletion is then recorded with
// the reason), and the entry it reprocessed, if this label did, is restored with
// the lot-account movement this label posted. Two undos on a shared session
// never mix their reasons. A label whose primary layout went out keeps its
// records: the failure is only reported. Errors go to the caller, with the
// label's records whole, and the operator is told.

#include "db/Query.h"
#include "db/Swallowed.h"
#include "db/Transaction.h"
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

// The companions recorded with the entry go with it: no link or row may point
// to an entry that no longer exists.
void excluirCompanheiros(const std::string& alias, const db::Value& id) {
    executar(alias, "delete from kirva_pcp.lote_entrada_lote_abate where id_lote_entrada = :id_lote_entrada",
             "id_lote_entrada", db::ParamType::Float, id);
    executar(alias, "delete from kirva_pcp.producao_automatica where id_lote_entrada = :id_lote_entrada",
             "id_lote_entrada", db::ParamType::Float, id);
    executar(alias,
             "update KIRVA_PCP.ETIQUETA_INTERNA set ID_LOTE_ENTRADA = null where ID_LOTE_ENTRADA = "
             ":id_lote_entrada",
             "id_lote_entrada", db::ParamType::Float, id);
}

void excluirLoteEntrada(const std::string& alias, const db::Value& id, const std::string& motivo) {
    excluirCompanheiros(alias, id);
    sinalizarCancelamento(alias, 1);
    executar(alias, "BEGIN kirva_pcp.pkg_lote_entrada.v_motivo_nao_impressao := :motivo; END;", "motivo",
             db::ParamType::String, db::Value(motivo));
    executar(alias, "delete from kirva_pcp.lote_entrada where id_lote_entrada = :id_lote_entrada",
             "id_lote_entrada", db::ParamType::Float, id);
    sinalizarCancelamento(alias, 0);
}

void restaurarLoteReprocessado(const std::string& alias, const db::Value& idLoteAnterior,
                               const db::Value& movimento) {
    executar(alias,
             "update KIRVA_PCP.LOTE_ENTRADA set REPROCESSAMENTO = 0, CANCELADO = 0\n"
             " where ID_LOTE_ENTRADA = :id_lote_entrada",
             "id_lote_entrada", db::ParamType::Float, idLoteAnterior);
    if (movimento.isNull()) return;
    executar(alias, "delete from kirva_pcp.conta_corrente_lote where id_conta_corrente_lote = :movimento",
             "movimento", db::ParamType::Float, movimento);
}

}  // namespace

void TGeraEtiquetaTesteira::cancelarImpressao(const std::string& motivo) {
    LabelReport& relatorio = currentLabel();
    if (primaryPrinted_ || undone_) {
        // The box is out with its label: its records stay, the failure is reported.
        if (relatorio.reason.empty()) relatorio.reason = motivo;
        return;
    }
    const db::Value id = etiqueta_.idLoteEntradaGerado;
    const bool temLote = etiqueta_.geraLoteEntrada && !id.isNull();
    if (temLote || reprocessed_) {
        try {
            db::Transaction transacao(dataBaseNameThread_);
            try {
                if (etiqueta_.atualizaPrateleira && !id.isNull())
                    executar(dataBaseNameThread_,
                             "update kirva_pcp.item_prateleira set id_lote_entrada = null\n"
                             " where id_lote_entrada = :id_lote_entrada",
                             "id_lote_entrada", db::ParamType::Float, id);
                if (temLote) excluirLoteEntrada(dataBaseNameThread_, id, motivo);
                if (reprocessed_)
                    restaurarLoteReprocessado(dataBaseNameThread_, etiqueta_.idLoteAnteriorRep,
                                              reprocessedMovement_);
                transacao.commit();
            } catch (...) {
                transacao.rollback();
                // Still under the lock: no other statement of the session sees the flag set.
                try {
                    sinalizarCancelamento(dataBaseNameThread_, 0);
                } catch (...) {
                    // The undo's own failure is the one that reaches the caller.
                    db::reportSwallowed("undo: clear the cancellation flag", std::current_exception());
                }
                throw;
            }
        } catch (const std::exception& erro) {
            // The label stays whole, recorded and not printed: the report keeps
            // the reason it was to be undone for, and the operator is told once.
            if (relatorio.reason.empty()) relatorio.reason = motivo;
            if (!toldUndoFailed_) {
                toldUndoFailed_ = true;
                mostrarMensagem(recordingFailureMessage(erro.what()), 12, true);
            }
            throw;
        }
    }
    undone_ = true;
    relatorio.undone = temLote || reprocessed_;
    relatorio.reason = motivo;
    if (reprocessed_) previousEntryReprocessed_ = false;
    reprocessed_ = false;
    reprocessedMovement_ = db::Value();
}

}  // namespace kirva::engine
