#pragma once
// The label engine: one label request turned into a run of box labels on a
// worker thread of its own. For each label it draws the box number, validates,
// records the lot entry and its companions, prints through one or two layouts
// and reports progress to the requesting screen through synchronised steps.
// The run ends by itself and the object is freed when its last owner lets go
// (the registry of active runs holds it while it runs).

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "engine/EngineServices.h"
#include "engine/PrintJobHost.h"
#include "engine/RunReport.h"
#include "engine/TEtiqueta.h"
#include "engine/TFixCriticalSection.h"
#include "engine/TLoteAbate.h"

namespace kirva::engine {

class EngineRuns;

class TGeraEtiquetaTesteira : public PrintJobHost {
public:
    // Copies the request into a new engine and starts its run; the requester
    // does not wait. The returned reference is the requester's to keep or drop.
    static std::shared_ptr<TGeraEtiquetaTesteira> CriarEtq(const TEtiqueta& etq, bool etqInterna,
                                                           EngineServices services = {});
    ~TGeraEtiquetaTesteira() override;
    TGeraEtiquetaTesteira(const TGeraEtiquetaTesteira&) = delete;
    TGeraEtiquetaTesteira& operator=(const TGeraEtiquetaTesteira&) = delete;

    bool processoTerminado() const { return FprocessoTerminado.load(); }
    void setProcessoTerminado(bool value) { FprocessoTerminado.store(value); }
    // Asks the run to stop before its next label (and cuts a confirmation pause short).
    void Terminate();
    bool Terminated() const { return terminated_.load(); }

    TLoteAbate loteAbate;  // not used by the engine

    // The print job's view of the run (PrintJobHost).
    TEtiqueta& etiqueta() override { return etiqueta_; }
    const std::string& dataBaseNameThread() const override { return dataBaseNameThread_; }
    bool directSend() const override { return Impressaodll; }
    void setDirectSend(bool on) override { Impressaodll = on; }
    std::int32_t quantidadeEtiquetasInternas() const override { return quantidadeEtiquetasInternas_; }
    void setLabelPrinted(bool printed) override { etiquetaImpressa = printed; }
    void mostrarMensagem(const std::string& texto, int tamanhoFonte, bool disparaSomErro) override;
    void cancelarImpressao(const std::string& motivo) override;
    void marcarRegistroAbate(TEtiqueta copia) override;
    void labelPartlyOut() override;

protected:
    // Applies the copy rules of CriarEtq; the run does not start here.
    TGeraEtiquetaTesteira(const TEtiqueta& etq, bool etqInterna, EngineServices services);

    // The thread body: lock, prepare, the per-label loop, finish.
    virtual void Execute();

    // Steps of a label, in the order Execute runs them.
    void prepararExecucao();
    // Returns false when the run must stop after this label.
    bool processLabel();
    // The next box number; "" when none could be drawn (the reason is kept for the message).
    std::string gerarNumeroCaixa();
    void validarTesteira();
    // The label's records (lot entry and companions, slaughter lots, shelf
    // place) in one transaction, committed before anything prints. A failure
    // rolls it all back, tells the operator why and refuses the label; a lot
    // entry or slaughter-lot failure also ends the run.
    void recordLabel();
    // The recording steps; inside recordLabel they share its transaction.
    // Each failure leaves as a RecordingFailure carrying its reason code.
    void gerarLoteEntrada();
    void linkInternalLabels();
    void recordAutomaticProduction();
    void reprocessPreviousEntry();
    void gravarLoteAbate();
    bool alocarPrateleira();
    void markSecondCopy();
    void unmarkSecondCopy();
    void printWithLayouts();
    void confirmWeighing();
    void finishRun(bool aborted, const std::string& error);

    // Synchronised steps (each runs on the user-interface thread).
    void iniciarStatus();
    void iniciarProgresso();
    void avancarProgresso();
    void atualizarStatus();
    void atualizarRastreabilidade();
    void atualizarResumo();
    void atualizarBuscaPallet();
    void atualizarSaldoProducao();
    void mostrarConfirmaPesagem();
    void ocultarConfirmaPesagem();
    void synchronise(void (TGeraEtiquetaTesteira::*step)());
    void showSynchronisedMessage();

    // Waits the confirmation pause, or less when the run is asked to stop.
    void waitConfirmationPause();
    // The operator's message of a failed recording: "Problemas ao gerar Etiqueta Testeira! \r" + error.
    std::string recordingFailureMessage(const std::string& erro) const;
    // The report of the label being processed.
    LabelReport& currentLabel();
    // A label with nothing printed for its committed records is undone with this reason.
    void undoUnprinted(const std::string& motivo);

    // Fields of the engine.
    bool validouEtq = false;
    bool etiquetaImpressa = false;
    bool Impressaodll = false;
    std::string mensagemSincronizada;
    std::int32_t tamanhoFonteMsg = 0;
    bool disparaSomErro = false;
    std::int32_t quantidadeEtiquetasInternas_ = 0;
    TEtiqueta etiqueta_;  // the engine's own copy of the request (`etiqueta`)
    std::string dataBaseNameThread_;
    std::atomic<bool> FprocessoTerminado{false};

    EngineServices services_;
    RunReport report_;

    // State of the label being processed.
    std::string boxNumberError_;     // why the last box number could not be drawn
    bool primaryPrinted_ = false;    // its primary layout went out: its records stay
    bool undone_ = false;            // its records were undone already
    bool toldUndoFailed_ = false;    // the operator was told its undo failed
    bool reprocessed_ = false;       // it reprocessed the entry it replaces
    db::Value reprocessedMovement_;  // the lot-account movement it posted for that entry
    // The entry this run replaces is reprocessed already (once per run).
    bool previousEntryReprocessed_ = false;

private:
    friend class EngineRuns;
    // Runs Execute on the current thread and reports; called by the registry's thread.
    void runOnWorker();

    std::optional<TFixCriticalSection::Ticket> ticket_;
    std::optional<std::string> refusal_;  // why the request as given is refused, checked before any copy rule
    std::atomic<bool> terminated_{false};
    std::mutex pauseMutex_;
    std::condition_variable pauseWake_;
};

}  // namespace kirva::engine
