// The label's records as one unit: the lot entry with its companions, the
// slaughter-lot links and the shelf place commit together or not at all,
// before anything is printed. The transaction holds the connection's lock, so
// the operator's message about a failure is shown only after it has ended.

#include <optional>

#include "db/Transaction.h"
#include "engine/TGeraEtiquetaTesteira.h"
#include "engine/run/RecordingFailure.h"

namespace kirva::engine {

void TGeraEtiquetaTesteira::recordLabel() {
    TEtiqueta& e = etiqueta_;
    const bool withSlaughterLots = e.atualizaLoteAbate == 1 && e.listaLoteAbate;
    if (!e.geraLoteEntrada && !withSlaughterLots && !e.atualizaPrateleira) return;
    // Kept so a label that is rolled back leaves the slaughter lots to the next one.
    const std::shared_ptr<TLoteAbateList> keptSlaughterLots = e.listaLoteAbate;
    const bool reprocessedBefore = previousEntryReprocessed_;
    std::optional<RecordingFailure> firstFailure;
    try {
        db::Transaction transaction(dataBaseNameThread_);
        if (e.geraLoteEntrada) {
            e.producao = 1;
            gerarLoteEntrada();
        }
        if (e.atualizaLoteAbate == 1) gravarLoteAbate();
        if (e.atualizaPrateleira) alocarPrateleira();
        try {
            transaction.commit();
        } catch (const std::exception& error) {
            throw RecordingFailure("05-", error.what());
        }
    } catch (const RecordingFailure& failure) {
        firstFailure = failure;
    }
    if (!firstFailure) {
        if (!e.idLoteEntradaGerado.isNull()) {
            currentLabel().lotEntryId = e.idLoteEntradaGerado.asDouble();
            report_.lotEntryIds.push_back(e.idLoteEntradaGerado.asDouble());
        }
        return;
    }
    // Nothing of the label stays: forget what it had recorded.
    e.idLoteEntradaGerado = db::Value();
    e.listaLoteAbate = keptSlaughterLots;
    reprocessed_ = false;
    reprocessedMovement_ = db::Value();
    previousEntryReprocessed_ = reprocessedBefore;
    validouEtq = false;
    const std::string mensagem = recordingFailureMessage(firstFailure->what());
    currentLabel().reason = firstFailure->code() + mensagem;
    mostrarMensagem(mensagem, 12, true);
    // A shelf that could not take the box refuses this label only.
    if (firstFailure->code() != "01-") throw EngineAbort();
}

}  // namespace kirva::engine
