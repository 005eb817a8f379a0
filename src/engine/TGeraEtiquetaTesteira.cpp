#include "engine/TGeraEtiquetaTesteira.h"

#include <algorithm>

#include "engine/EngineRuns.h"
#include "text/Text.h"

namespace kirva::engine {

TGeraEtiquetaTesteira::TGeraEtiquetaTesteira(const TEtiqueta& etq, bool etqInterna, EngineServices services)
    : etiqueta_(etq), services_(services.completed()) {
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
    EngineRuns::instance().start(run);
    return run;
}

void TGeraEtiquetaTesteira::Terminate() {
    {
        std::lock_guard<std::mutex> hold(pauseMutex_);
        terminated_.store(true);
    }
    pauseWake_.notify_all();
}

void TGeraEtiquetaTesteira::runOnWorker() { Execute(); }

void TGeraEtiquetaTesteira::Execute() {
    if (ticket_) ticket_->enter();
    bool aborted = false;
    std::string error;
    try {
        prepararExecucao();
        const std::int32_t count = etiqueta_.qtdEtiquetas;
        for (std::int32_t label = 0; label < count; ++label) {
            if (Terminated()) {
                aborted = true;
                break;
            }
            if (!processarEtiqueta()) break;
        }
    } catch (const EngineAbort&) {
        aborted = true;
    } catch (const std::exception& e) {
        aborted = true;
        error = e.what();
    } catch (...) {
        aborted = true;
        error = "erro desconhecido";
    }
    finalizar(aborted, error);
}

void TGeraEtiquetaTesteira::finalizar(bool aborted, const std::string& error) {
    FprocessoTerminado.store(true);
    if (ticket_) ticket_->leave();
    report_.iterations = etiqueta_.iteracaoEtiquetas;
    report_.printed = etiquetaImpressa;
    report_.valid = etiqueta_.retornoValidacaoTesteira;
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
    sincronizar(&TGeraEtiquetaTesteira::iniciarStatus);
    sincronizar(&TGeraEtiquetaTesteira::iniciarProgresso);
}

bool TGeraEtiquetaTesteira::processarEtiqueta() {
    TEtiqueta& e = etiqueta_;
    ++e.iteracaoEtiquetas;
    // Each label's undo concerns its own entry only.
    e.idLoteEntradaGerado = db::Value();
    if (text::toUpper(e.numeroCaixa) != "ISENTO" && (e.numeroCaixa.empty() || e.iteracaoEtiquetas > 1))
        e.numeroCaixa = gerarNumeroCaixa();
    report_.boxNumbers.push_back(e.numeroCaixa);

    validouEtq = true;
    e.retornoValidacaoTesteira = true;
    if (e.validaTesteira) validarTesteira();
    if (e.etiquetaRetornoMateriaPrima) {
        e.pesoRetornoMateriaPrima -= static_cast<double>(e.pesoLiquido);
        e.qtdeEtiquetaRetorno -= 1;
        if (!validouEtq) return false;
    }
    if (validouEtq && e.geraLoteEntrada) {
        e.producao = 1;
        gerarLoteEntrada();
    }
    if (e.atualizaLoteAbate == 1) gravarLoteAbate();
    if (validouEtq && e.atualizaPrateleira) alocarPrateleira();
    if (validouEtq && e.imprimeTesteira) imprimirComLayouts();
    e.retornoValidacaoTesteira = validouEtq;

    sincronizar(&TGeraEtiquetaTesteira::avancarProgresso);
    sincronizar(&TGeraEtiquetaTesteira::atualizarStatus);
    sincronizar(&TGeraEtiquetaTesteira::atualizarRastreabilidade);
    sincronizar(&TGeraEtiquetaTesteira::atualizarResumo);
    sincronizar(&TGeraEtiquetaTesteira::atualizarBuscaPallet);
    sincronizar(&TGeraEtiquetaTesteira::atualizarSaldoProducao);

    if (validouEtq && (etiquetaImpressa || !e.imprimeTesteira))
        confirmarPesagem();
    else
        e.retornoValidacaoTesteira = etiquetaImpressa;
    return true;
}

void TGeraEtiquetaTesteira::imprimirComLayouts() {
    const bool segundaVia = etiqueta_.seta2ViaImpressa;
    if (segundaVia) marcarSegundaVia();
    bool impresso = services_.printJob(*this, false);
    if (impresso) impresso = services_.printJob(*this, true);
    if (!impresso && segundaVia) desmarcarSegundaVia();
}

void TGeraEtiquetaTesteira::confirmarPesagem() {
    sincronizar(&TGeraEtiquetaTesteira::mostrarConfirmaPesagem);
    pausar();
    sincronizar(&TGeraEtiquetaTesteira::ocultarConfirmaPesagem);
}

void TGeraEtiquetaTesteira::pausar() {
    const auto pause = services_.confirmationPause.value_or(std::chrono::milliseconds(0));
    if (pause.count() <= 0) return;
    std::unique_lock<std::mutex> hold(pauseMutex_);
    pauseWake_.wait_for(hold, pause, [&] { return terminated_.load(); });
}

void TGeraEtiquetaTesteira::mostrarMensagem(const std::string& texto, int tamanhoFonte, bool som) {
    mensagemSincronizada = texto;
    tamanhoFonteMsg = tamanhoFonte;
    disparaSomErro = som;
    sincronizar(&TGeraEtiquetaTesteira::mostrarMensagemSincronizada);
}

void TGeraEtiquetaTesteira::falharGravacao(const std::string& codigoMotivo, const std::string& erro) {
    const std::string mensagem = "Problemas ao gerar Etiqueta Testeira! \r" + erro;
    mostrarMensagem(mensagem, 12, true);
    cancelarImpressao(codigoMotivo + mensagem);
    throw EngineAbort();
}

}  // namespace kirva::engine
