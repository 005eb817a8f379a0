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

void runStatement(const std::string& alias, const std::string& sql, const std::string& parametro,
                  db::ParamType tipo, const db::Value& valor) {
    db::Query q(alias);
    q.setSql(sql);
    q.bind(parametro, tipo, valor);
    q.execute();
}

void setCancellationFlag(const std::string& alias, int valor) {
    db::Query q(alias);
    q.setSql("BEGIN kirva_pcp.pkg_lote_entrada.v_cancelando_impressao := " + std::to_string(valor) +
             "; END;");
    q.execute();
}

// The companions recorded with the entry go with it: no link or row may point
// to an entry that no longer exists.
void deleteCompanions(const std::string& alias, const db::Value& id) {
    runStatement(alias,
                 "delete from kirva_pcp.lote_entrada_lote_abate where id_lote_entrada = :id_lote_entrada",
                 "id_lote_entrada", db::ParamType::Float, id);
    runStatement(alias, "delete from kirva_pcp.producao_automatica where id_lote_entrada = :id_lote_entrada",
                 "id_lote_entrada", db::ParamType::Float, id);
    runStatement(alias,
                 "update KIRVA_PCP.ETIQUETA_INTERNA set ID_LOTE_ENTRADA = null where ID_LOTE_ENTRADA = "
                 ":id_lote_entrada",
                 "id_lote_entrada", db::ParamType::Float, id);
}

void deleteLotEntry(const std::string& alias, const db::Value& id, const std::string& motivo) {
    deleteCompanions(alias, id);
    setCancellationFlag(alias, 1);
    runStatement(alias, "BEGIN kirva_pcp.pkg_lote_entrada.v_motivo_nao_impressao := :motivo; END;", "motivo",
                 db::ParamType::String, db::Value(motivo));
    runStatement(alias, "delete from kirva_pcp.lote_entrada where id_lote_entrada = :id_lote_entrada",
                 "id_lote_entrada", db::ParamType::Float, id);
    setCancellationFlag(alias, 0);
}

void restoreReprocessedEntry(const std::string& alias, const db::Value& previousEntryId,
                             const db::Value& movement) {
    runStatement(alias,
                 "update KIRVA_PCP.LOTE_ENTRADA set REPROCESSAMENTO = 0, CANCELADO = 0\n"
                 " where ID_LOTE_ENTRADA = :id_lote_entrada",
                 "id_lote_entrada", db::ParamType::Float, previousEntryId);
    if (movement.isNull()) return;
    runStatement(alias, "delete from kirva_pcp.conta_corrente_lote where id_conta_corrente_lote = :movimento",
                 "movimento", db::ParamType::Float, movement);
}

}  // namespace

void TGeraEtiquetaTesteira::cancelarImpressao(const std::string& motivo) {
    LabelReport& report = currentLabel();
    if (primaryPrinted_ || undone_) {
        // The box is out with its label: its records stay, the failure is reported.
        if (report.reason.empty()) report.reason = motivo;
        return;
    }
    const db::Value id = etiqueta_.idLoteEntradaGerado;
    const bool hasEntry = etiqueta_.geraLoteEntrada && !id.isNull();
    if (hasEntry || reprocessed_) {
        try {
            db::Transaction transaction(dataBaseNameThread_);
            try {
                if (etiqueta_.atualizaPrateleira && !id.isNull())
                    runStatement(dataBaseNameThread_,
                                 "update kirva_pcp.item_prateleira set id_lote_entrada = null\n"
                                 " where id_lote_entrada = :id_lote_entrada",
                                 "id_lote_entrada", db::ParamType::Float, id);
                if (hasEntry) deleteLotEntry(dataBaseNameThread_, id, motivo);
                if (reprocessed_)
                    restoreReprocessedEntry(dataBaseNameThread_, etiqueta_.idLoteAnteriorRep,
                                            reprocessedMovement_);
                transaction.commit();
            } catch (...) {
                transaction.rollback();
                // Still under the lock: no other statement of the session sees the flag set.
                try {
                    setCancellationFlag(dataBaseNameThread_, 0);
                } catch (...) {
                    // The undo's own failure is the one that reaches the caller.
                    db::reportSwallowed("undo: clear the cancellation flag", std::current_exception());
                }
                throw;
            }
        } catch (const std::exception& error) {
            // The label stays whole, recorded and not printed: the report keeps
            // the reason it was to be undone for, and the operator is told once.
            if (report.reason.empty()) report.reason = motivo;
            if (!toldUndoFailed_) {
                toldUndoFailed_ = true;
                mostrarMensagem(recordingFailureMessage(error.what()), 12, true);
            }
            throw;
        }
    }
    undone_ = true;
    report.undone = hasEntry || reprocessed_;
    report.reason = motivo;
    if (reprocessed_) previousEntryReprocessed_ = false;
    reprocessed_ = false;
    reprocessedMovement_ = db::Value();
}

}  // namespace kirva::engine
