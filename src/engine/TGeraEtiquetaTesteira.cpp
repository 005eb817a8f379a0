/*
 * Drives one run of box labels, from the copied request to the final report. CriarEtq builds the
 * engine, queues it if it prints directly, and hands it to the registry, whose thread calls
 * Execute. Each pass of processLabel numbers a box, records it and only then prints it, with
 * validouEtq deciding whether the next stage runs. Failures leave as exceptions that Execute
 * gathers, and finishRun closes the run in all cases by releasing the turn, totalling the report
 * and calling the observer.
 */
#include "engine/TGeraEtiquetaTesteira.h"

#include <algorithm>

#include "engine/EngineRuns.h"
#include "engine/RequestLimits.h"
#include "engine/printjob/PrintJobMessages.h"
#include "text/Text.h"

namespace kirva::engine {

// The request is checked as given, since the rules below alter it: an internal run replaces
// qtdEtiquetas by 1, and a check made afterwards would no longer see the real count.
TGeraEtiquetaTesteira::TGeraEtiquetaTesteira(const TEtiqueta& etq, bool etqInterna, EngineServices services)
    : etiqueta_(etq), services_(services.completed()), refusal_(requestProblem(etq)) {
    if (etqInterna) {
        etiqueta_.etiquetaInterna = true;
        quantidadeEtiquetasInternas_ = etiqueta_.qtdEtiquetas;
        etiqueta_.qtdEtiquetas = 1;
    } else {
        etiqueta_.Q_ParametrosAdicionais.reset();
        etiqueta_.atualizarQuantidadeEtiquetasInternasImpressas = false;
        etiqueta_.etiquetaInterna = false;
    }
    dataBaseNameThread_ = text::trimmed(etiqueta_.dataBaseName);
    if (dataBaseNameThread_.empty()) dataBaseNameThread_ = "data_base";
}

TGeraEtiquetaTesteira::~TGeraEtiquetaTesteira() = default;

std::shared_ptr<TGeraEtiquetaTesteira> TGeraEtiquetaTesteira::CriarEtq(const TEtiqueta& etq, bool etqInterna,
                                                                       EngineServices services) {
    std::shared_ptr<TGeraEtiquetaTesteira> run(
        new TGeraEtiquetaTesteira(etq, etqInterna, std::move(services)));
    // The place in the queue is taken now, so direct-print runs are admitted in request order.
    if (!run->etiqueta_.usaSpoolImpressora)
        run->ticket_.emplace(TFixCriticalSection::instance().takeTicket());
    // The ticket must be set before this call, because Execute reads ticket_ on the worker without
    // a lock.
    EngineRuns::instance().start(run);
    return run;
}

void TGeraEtiquetaTesteira::Terminate() {
    {
        // Setting the flag under the mutex closes the gap between a waiter's test and its sleep;
        // without it the wake-up could be missed and the pause run its full length.
        std::lock_guard<std::mutex> hold(pauseMutex_);
        terminated_.store(true);
    }
    pauseWake_.notify_all();
}

void TGeraEtiquetaTesteira::runOnWorker() { Execute(); }

void TGeraEtiquetaTesteira::Execute() {
    // A refused request also waits here, so its message appears in its turn and finishRun then
    // frees the place.
    if (ticket_) ticket_->enter();
    bool aborted = false;
    std::string error;
    try {
        if (refusal_) {
            mostrarMensagem(*refusal_, 12, true);
            throw std::runtime_error(*refusal_);
        }
        prepararExecucao();
        const std::int32_t count = etiqueta_.qtdEtiquetas;
        for (std::int32_t label = 0; label < count; ++label) {
            // A stop request is looked at between labels, so a box already started is carried
            // through.
            if (Terminated()) {
                aborted = true;
                break;
            }
            // Ending the loop this way is not an abort: the report has aborted false and no error.
            if (!processLabel()) break;
        }
    } catch (const EngineAbort&) {
        // The error stays empty here; finishRun then uses EngineAbort's own text as the last
        // label's missing reason.
        aborted = true;
    } catch (const std::exception& e) {
        aborted = true;
        error = e.what();
    } catch (...) {
        aborted = true;
        error = "erro desconhecido";
    }
    finishRun(aborted, error);
}

void TGeraEtiquetaTesteira::finishRun(bool aborted, const std::string& error) {
    // processoTerminado() can turn true before the totals below are filled in; the report is
    // complete only when onFinished receives it.
    FprocessoTerminado.store(true);
    // Released before the observer is called, so a slow observer does not hold up the next
    // direct-print run.
    if (ticket_) ticket_->leave();
    report_.iterations = etiqueta_.iteracaoEtiquetas;
    if (aborted && !report_.labels.empty() && report_.labels.back().reason.empty())
        report_.labels.back().reason = error.empty() ? EngineAbort().what() : error;
    report_.printedLabels = 0;
    report_.failedLabels = 0;
    for (const LabelReport& label : report_.labels) {
        if (label.printed) ++report_.printedLabels;
        if (!label.ok) ++report_.failedLabels;
    }
    const auto labels = static_cast<std::int32_t>(report_.labels.size());
    // A run with no labels counts as neither printed nor valid. With three labels and two printed,
    // printed is false.
    report_.printed = labels > 0 && report_.printedLabels == labels;
    report_.valid = labels > 0 && report_.failedLabels == 0;
    report_.finished = true;
    report_.aborted = aborted;
    report_.error = error;
    if (services_.onFinished) {
        try {
            services_.onFinished(report_);
        } catch (...) {
            // A requester's observer must not take the worker down.
        }
    }
}

void TGeraEtiquetaTesteira::prepararExecucao() {
    FprocessoTerminado.store(false);
    etiqueta_.iteracaoEtiquetas = 0;
    if (etiqueta_.qtdEtiquetas <= 0) etiqueta_.qtdEtiquetas = 1;
    synchronise(&TGeraEtiquetaTesteira::iniciarStatus);
    synchronise(&TGeraEtiquetaTesteira::iniciarProgresso);
}

// Adds an entry when there is none, so a caller can write to the report even before the first
// label.
LabelReport& TGeraEtiquetaTesteira::currentLabel() {
    if (report_.labels.empty()) report_.labels.emplace_back();
    return report_.labels.back();
}

bool TGeraEtiquetaTesteira::processLabel() {
    TEtiqueta& e = etiqueta_;
    ++e.iteracaoEtiquetas;
    // Each label's undo concerns its own records only.
    e.idLoteEntradaGerado = db::Value();
    // These flags must not survive from the previous box: a primaryPrinted_ left true would make
    // undoUnprinted keep the records of a box that never printed.
    primaryPrinted_ = false;
    undone_ = false;
    toldUndoFailed_ = false;
    reprocessed_ = false;
    reprocessedMovement_ = db::Value();
    report_.labels.emplace_back();
    bool numbered = true;
    if (text::toUpper(e.numeroCaixa) != "ISENTO" && (e.numeroCaixa.empty() || e.iteracaoEtiquetas > 1)) {
        e.numeroCaixa = gerarNumeroCaixa();
        numbered = !e.numeroCaixa.empty();
    }
    report_.boxNumbers.push_back(e.numeroCaixa);
    currentLabel().boxNumber = e.numeroCaixa;

    validouEtq = true;
    e.retornoValidacaoTesteira = true;
    if (!numbered) {
        // A box without a number cannot be recorded or printed: its look-ups would match any other such box.
        validouEtq = false;
        currentLabel().reason = "Não foi possível gerar o número da caixa! \r" + boxNumberError_;
        mostrarMensagem(currentLabel().reason, 12, true);
    } else if (e.validaTesteira) {
        validarTesteira();
    }
    if (e.etiquetaRetornoMateriaPrima) {
        e.pesoRetornoMateriaPrima -= static_cast<double>(e.pesoLiquido);
        e.qtdeEtiquetaRetorno -= 1;
        // Leaves before the progress steps, so the screen is not advanced for this label.
        if (!validouEtq) return false;
    }
    if (validouEtq) recordLabel();
    // validouEtq is tested again because recordLabel can refuse the label, and a box without
    // records must not print.
    if (validouEtq && e.imprimeTesteira) printWithLayouts();
    e.retornoValidacaoTesteira = validouEtq;

    synchronise(&TGeraEtiquetaTesteira::avancarProgresso);
    synchronise(&TGeraEtiquetaTesteira::atualizarStatus);
    synchronise(&TGeraEtiquetaTesteira::atualizarRastreabilidade);
    synchronise(&TGeraEtiquetaTesteira::atualizarResumo);
    synchronise(&TGeraEtiquetaTesteira::atualizarBuscaPallet);
    synchronise(&TGeraEtiquetaTesteira::atualizarSaldoProducao);

    // Without printing there is no printed label to wait for, so a valid label is confirmed
    // directly.
    if (validouEtq && (etiquetaImpressa || !e.imprimeTesteira))
        confirmWeighing();
    else
        e.retornoValidacaoTesteira = etiquetaImpressa;
    currentLabel().ok = e.retornoValidacaoTesteira && validouEtq;
    return true;
}

// Runs the primary layout, then the secondary one, and counts the label as printed only if both
// succeed. Failures go through undoUnprinted, which decides whether the records stay; exceptions
// are passed on afterwards and end the run.
void TGeraEtiquetaTesteira::printWithLayouts() {
    const bool segundaVia = etiqueta_.seta2ViaImpressa;
    if (segundaVia) markSecondCopy();
    bool printed = false;
    try {
        printed = services_.printJob(*this, false);
        if (printed) {
            // Noted before the secondary layout starts, so a failure there keeps the records of a
            // box whose label is already out.
            primaryPrinted_ = true;
            currentLabel().primaryPrinted = true;
            printed = services_.printJob(*this, true);
        }
    } catch (const EngineAbort&) {
        undoUnprinted("03-" + std::string(EngineAbort().what()));
        throw;
    } catch (const std::exception& error) {
        undoUnprinted(std::string("04-") + error.what());
        throw;
    }
    if (!printed) undoUnprinted(messages::kReasonPrintFailure);
    if (!printed && segundaVia) unmarkSecondCopy();
    currentLabel().printed = printed;
}

// Lets the print job report that something came out before it failed; from then on undoUnprinted
// keeps the records, just as after a complete primary layout.
void TGeraEtiquetaTesteira::labelPartlyOut() {
    primaryPrinted_ = true;
    currentLabel().primaryPrinted = true;
}

// Whatever way the print job failed, no record stays for a box that never came out.
void TGeraEtiquetaTesteira::undoUnprinted(const std::string& motivo) {
    // The cancellation happens at most once per label, and a reason already in the report is not
    // replaced.
    if (primaryPrinted_ || undone_) {
        if (primaryPrinted_ && currentLabel().reason.empty()) currentLabel().reason = motivo;
        return;
    }
    cancelarImpressao(motivo);
}

void TGeraEtiquetaTesteira::confirmWeighing() {
    synchronise(&TGeraEtiquetaTesteira::mostrarConfirmaPesagem);
    waitConfirmationPause();
    synchronise(&TGeraEtiquetaTesteira::ocultarConfirmaPesagem);
}

void TGeraEtiquetaTesteira::waitConfirmationPause() {
    const auto pause = services_.confirmationPause.value_or(std::chrono::milliseconds(0));
    if (pause.count() <= 0) return;
    std::unique_lock<std::mutex> hold(pauseMutex_);
    // The flag is tested before sleeping too, so a run already asked to stop does not pause at
    // all.
    pauseWake_.wait_for(hold, pause, [&] { return terminated_.load(); });
}

// synchronise accepts only a step without arguments, so the text, font size and sound flag travel
// through fields.
void TGeraEtiquetaTesteira::mostrarMensagem(const std::string& texto, int tamanhoFonte, bool som) {
    mensagemSincronizada = texto;
    tamanhoFonteMsg = tamanhoFonte;
    disparaSomErro = som;
    synchronise(&TGeraEtiquetaTesteira::showSynchronisedMessage);
}

std::string TGeraEtiquetaTesteira::recordingFailureMessage(const std::string& erro) const {
    return "Problemas ao gerar Etiqueta Testeira! \r" + erro;
}

}  // namespace kirva::engine
