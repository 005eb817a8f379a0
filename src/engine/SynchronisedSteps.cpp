// The screen-side steps of a run. Each runs on the user-interface thread while
// the worker waits, and each does nothing when the request names no such
// screen object. Errors stay here: a screen refresh never ends a run.

#include <string>

#include "engine/TGeraEtiquetaTesteira.h"

namespace kirva::engine {

namespace {

void reopen(db::Dataset& dataset) {
    dataset.close();
    dataset.open();
}

template <typename Step>
void ignoringErrors(Step step) {
    try {
        step();
    } catch (...) {
        // A screen dataset that cannot be refreshed keeps what it showed.
    }
}

}  // namespace

void TGeraEtiquetaTesteira::synchronise(void (TGeraEtiquetaTesteira::*step)()) {
    services_.screen->synchronize([this, step] { (this->*step)(); });
}

void TGeraEtiquetaTesteira::showSynchronisedMessage() {
    services_.presenter->mostraMensagemPadrao(mensagemSincronizada, tamanhoFonteMsg, disparaSomErro);
}

void TGeraEtiquetaTesteira::iniciarStatus() {
    if (!etiqueta_.BarraStatus) return;
    auto& bar = *etiqueta_.BarraStatus;
    ignoringErrors([&] {
        bar.clearPanels();
        bar.setSimplePanel(true);
        bar.setSimpleText("Etiquetas : 1 de " + std::to_string(etiqueta_.qtdEtiquetas));
    });
}

void TGeraEtiquetaTesteira::iniciarProgresso() {
    if (!etiqueta_.BarraProgressao) return;
    auto& gauge = *etiqueta_.BarraProgressao;
    ignoringErrors([&] {
        gauge.setMaxValue(etiqueta_.qtdEtiquetas);
        gauge.setProgress(0);
    });
}

void TGeraEtiquetaTesteira::avancarProgresso() {
    if (!etiqueta_.BarraProgressao) return;
    auto& gauge = *etiqueta_.BarraProgressao;
    ignoringErrors([&] { gauge.setProgress(gauge.progress() + 1); });
}

void TGeraEtiquetaTesteira::atualizarStatus() {
    if (!etiqueta_.BarraStatus) return;
    auto& bar = *etiqueta_.BarraStatus;
    ignoringErrors([&] {
        bar.setSimpleText("Etiquetas Impressas: " + std::to_string(etiqueta_.iteracaoEtiquetas) + " de " +
                          std::to_string(etiqueta_.qtdEtiquetas));
    });
}

void TGeraEtiquetaTesteira::atualizarRastreabilidade() {
    if (etiqueta_.Q_Rastreabilidade) ignoringErrors([&] { reopen(*etiqueta_.Q_Rastreabilidade); });
}

void TGeraEtiquetaTesteira::atualizarResumo() {
    if (etiqueta_.Q_Resumo) ignoringErrors([&] { reopen(*etiqueta_.Q_Resumo); });
}

void TGeraEtiquetaTesteira::atualizarBuscaPallet() {
    if (!etiqueta_.Q_BuscaPallet) return;
    auto& dataset = *etiqueta_.Q_BuscaPallet;
    ignoringErrors([&] { dataset.close(); });
    try {
        dataset.open();
    } catch (...) {
        // Already on the user-interface thread: the message box is shown directly.
        ignoringErrors([&] {
            services_.presenter->mostraMensagemPadrao("Problemas com a impressão da Etiqueta Pallet!", 20,
                                                      true);
        });
    }
}

void TGeraEtiquetaTesteira::atualizarSaldoProducao() {
    if (!etiqueta_.Q_SaldoProducao) return;
    auto& dataset = *etiqueta_.Q_SaldoProducao;
    ignoringErrors([&] {
        std::string produto;
        if (dataset.active() && !dataset.isEmpty()) produto = dataset.value("CODIGO_PRODUTO").asString();
        reopen(dataset);
        if (dataset.isEmpty()) {
            dataset.close();
            return;
        }
        if (produto.empty()) return;
        const int column = dataset.fieldIndex("CODIGO_PRODUTO");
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
    ignoringErrors([&] {
        etiqueta_.pnlConfirmaPesagem->setVisible(true);
        etiqueta_.pnlConfirmaPesagem->repaint();
    });
}

void TGeraEtiquetaTesteira::ocultarConfirmaPesagem() {
    if (etiqueta_.pnlConfirmaPesagem)
        ignoringErrors([&] { etiqueta_.pnlConfirmaPesagem->setVisible(false); });
}

}  // namespace kirva::engine
