// The screen-side steps of a run. Each runs on the user-interface thread while
// the worker waits, and each does nothing when the request names no such
// screen object. Errors stay here: a screen refresh never ends a run.

#include <string>

#include "db/Swallowed.h"
#include "engine/TGeraEtiquetaTesteira.h"

namespace kirva::engine {

namespace {

void reopen(db::Dataset& dataset) {
    dataset.close();
    dataset.open();
}

// Turns whatever the step throws into a report under the given name, so the caller carries on as
// if it had returned. Statements after the throwing one are skipped, which is why independent
// actions get a call each.
template <typename Step>
void ignoringErrors(const char* name, Step step) {
    try {
        step();
    } catch (...) {
        // A screen dataset that cannot be refreshed keeps what it showed.
        db::reportSwallowed(name, std::current_exception());
    }
}

}  // namespace

// Steps take no arguments, so their inputs travel in members that must be set before this call.
void TGeraEtiquetaTesteira::synchronise(void (TGeraEtiquetaTesteira::*step)()) {
    services_.screen->synchronize([this, step] { (this->*step)(); });
}

void TGeraEtiquetaTesteira::showSynchronisedMessage() {
    services_.presenter->showStandardMessage(mensagemSincronizada, tamanhoFonteMsg, disparaSomErro);
}

void TGeraEtiquetaTesteira::iniciarStatus() {
    if (!etiqueta_.BarraStatus) return;
    auto& bar = *etiqueta_.BarraStatus;
    ignoringErrors("status bar: start", [&] {
        bar.clearPanels();
        bar.setSimplePanel(true);
        // Opens with 1 whatever iteracaoEtiquetas holds: a request for 50 shows "1 de 50".
        bar.setSimpleText("Etiquetas : 1 de " + std::to_string(etiqueta_.qtdEtiquetas));
    });
}

void TGeraEtiquetaTesteira::iniciarProgresso() {
    if (!etiqueta_.BarraProgressao) return;
    auto& gauge = *etiqueta_.BarraProgressao;
    ignoringErrors("progress bar: start", [&] {
        gauge.setMaxValue(etiqueta_.qtdEtiquetas);
        gauge.setProgress(0);
    });
}

// The count lives in the gauge itself: 3 is read back and 4 written, so iniciarProgresso() has to
// set it to 0 first.
void TGeraEtiquetaTesteira::avancarProgresso() {
    if (!etiqueta_.BarraProgressao) return;
    auto& gauge = *etiqueta_.BarraProgressao;
    ignoringErrors("progress bar: advance", [&] { gauge.setProgress(gauge.progress() + 1); });
}

void TGeraEtiquetaTesteira::atualizarStatus() {
    if (!etiqueta_.BarraStatus) return;
    auto& bar = *etiqueta_.BarraStatus;
    ignoringErrors("status bar: printed", [&] {
        bar.setSimpleText("Etiquetas Impressas: " + std::to_string(etiqueta_.iteracaoEtiquetas) + " de " +
                          std::to_string(etiqueta_.qtdEtiquetas));
    });
}

void TGeraEtiquetaTesteira::atualizarRastreabilidade() {
    if (etiqueta_.Q_Rastreabilidade)
        ignoringErrors("Q_Rastreabilidade", [&] { reopen(*etiqueta_.Q_Rastreabilidade); });
}

void TGeraEtiquetaTesteira::atualizarResumo() {
    if (etiqueta_.Q_Resumo) ignoringErrors("Q_Resumo", [&] { reopen(*etiqueta_.Q_Resumo); });
}

void TGeraEtiquetaTesteira::atualizarBuscaPallet() {
    if (!etiqueta_.Q_BuscaPallet) return;
    auto& dataset = *etiqueta_.Q_BuscaPallet;
    // Guarded on its own so that a failed close still lets the open below be tried.
    ignoringErrors("Q_BuscaPallet: close", [&] { dataset.close(); });
    // A failed open is caught here rather than by ignoringErrors() because the operator must also
    // be told.
    try {
        dataset.open();
    } catch (...) {
        db::reportSwallowed("Q_BuscaPallet", std::current_exception());
        // Already on the user-interface thread: the message box is shown directly.
        ignoringErrors("pallet label message", [&] {
            services_.presenter->showStandardMessage("Problemas com a impressão da Etiqueta Pallet!", 20,
                                                     true);
        });
    }
}

// Refreshes the dataset while keeping its place: the current product is remembered, the dataset
// reopened and the first row with that product looked up again. If the product has gone, the
// cursor stays where the reopening left it.
void TGeraEtiquetaTesteira::atualizarSaldoProducao() {
    if (!etiqueta_.Q_SaldoProducao) return;
    auto& dataset = *etiqueta_.Q_SaldoProducao;
    ignoringErrors("Q_SaldoProducao", [&] {
        std::string produto;
        if (dataset.active() && !dataset.isEmpty()) produto = dataset.value("CODIGO_PRODUTO").asString();
        reopen(dataset);
        // An empty result leaves the dataset closed, so the next refresh has no product to
        // remember.
        if (dataset.isEmpty()) {
            dataset.close();
            return;
        }
        if (produto.empty()) return;
        const int column = dataset.fieldIndex("CODIGO_PRODUTO");
        // A negative index means the column is absent; it must not reach the unsigned cast below.
        if (column < 0) return;
        for (std::size_t row = 0; row < dataset.recordCount(); ++row) {
            if (dataset.valueAt(row, static_cast<std::size_t>(column)).asString() == produto) {
                dataset.moveTo(row);
                return;
            }
        }
    });
}

void TGeraEtiquetaTesteira::mostrarConfirmaPesagem() {
    if (!etiqueta_.pnlConfirmaPesagem) return;
    ignoringErrors("pnlConfirmaPesagem: show", [&] {
        etiqueta_.pnlConfirmaPesagem->setVisible(true);
        // Requested in the same step, so the panel need not wait for a later paint.
        etiqueta_.pnlConfirmaPesagem->repaint();
    });
}

void TGeraEtiquetaTesteira::ocultarConfirmaPesagem() {
    if (etiqueta_.pnlConfirmaPesagem)
        ignoringErrors("pnlConfirmaPesagem: hide", [&] { etiqueta_.pnlConfirmaPesagem->setVisible(false); });
}

}  // namespace kirva::engine
