// The export-style path: the label file is named, the data statement bound
// and opened, the export rendering writes the file (or sends the text at
// once), and the file goes to the port or the spooler. A failure undoes the
// label with its reason code; the layout stamp and the slaughter mark happen
// whatever the output does, before the file is sent (when either fails, the
// file is not sent and the label is undone); the file never outlives the job.

#include <filesystem>

#include "engine/printjob/LabelParameters.h"
#include "engine/printjob/LabelPrintJob.h"
#include "engine/printjob/PrintJobMessages.h"
#include "printing/export/ExportRendering.h"
#include "printing/output/PrinterPortError.h"
#include "routines/Kirva.h"
#include "text/Text.h"

namespace kirva::engine {

namespace {

// The end of every export-style job, also when it leaves by an exception:
// the label file is deleted and the direct-send mode cleared.
class FimDoTrabalho {
public:
    explicit FimDoTrabalho(PrintJobHost& host) : host_(host) {}
    ~FimDoTrabalho() { encerrar(); }
    FimDoTrabalho(const FimDoTrabalho&) = delete;
    FimDoTrabalho& operator=(const FimDoTrabalho&) = delete;

    void encerrar() {
        if (encerrado_) return;
        encerrado_ = true;
        std::error_code ignorado;
        if (!arquivo.empty()) std::filesystem::remove(arquivo, ignorado);
        host_.setImpressaoDll(false);
    }
    std::string arquivo;

private:
    PrintJobHost& host_;
    bool encerrado_ = false;
};

}  // namespace

bool LabelPrintJob::imprimirExportacao(const CabecalhoLayout& layout, double numero) {
    const TEtiqueta& etiqueta = host_.etiqueta();
    FimDoTrabalho fim(host_);
    ResultadoRenderizacao resultado;
    try {
        const std::string pasta = pastaArquivosEtiqueta(services_.tempFolder);
        fim.arquivo = nomeArquivoEtiqueta(pasta, etiqueta.numeroCaixa, services_.clock);
        resultado = renderizar(layout, numero, fim.arquivo);
    } catch (const printing::PrinterNotReadyError& e) {
        // A direct send the printer refused by its status: not printed, and the operator hears why.
        host_.mostrarMensagem(e.what(), mensagens::kFonteAviso, true);
        resultado = {Renderizacao::Enviada, false, {}};
    } catch (const EngineAbort&) {
        resultado = {Renderizacao::Falhou, false,
                     mensagens::erroImprimirEtiqueta(layout, mensagens::kOperacaoAbortada)};
    } catch (const std::exception& e) {
        resultado = {Renderizacao::Falhou, false, mensagens::erroImprimirEtiqueta(layout, e.what())};
    }
    tratarResultado(resultado);
    if (resultado.estado == Renderizacao::Enviada && !resultado.impresso)
        host_.cancelarImpressao(mensagens::kMotivoFalhaImpressao);

    try {
        if (numero != 0) routines::RegistraUsoLayout(host_.dataBaseNameThread(), numero);
        if (etiqueta.setaImpressaoClassificacaoFinalRastreabilidade && !text::isBlank(etiqueta.cracha))
            host_.marcarRegistroAbate(etiqueta);
    } catch (const EngineAbort&) {
        throw;
    } catch (const std::exception& e) {
        // A label already sent stays printed; one not sent yet is not sent and its records are undone.
        const std::string mensagem = mensagens::erroImprimirEtiqueta(layout, e.what());
        host_.mostrarMensagem(mensagem, mensagens::kFonteFalha, true);
        if (resultado.estado == Renderizacao::Enviada && resultado.impresso) return true;
        host_.cancelarImpressao(mensagens::kMotivoFalhaLayout + mensagem);
        return false;
    }

    bool impresso = resultado.impresso;
    if (resultado.estado == Renderizacao::Gravada) impresso = enviarArquivo(fim.arquivo);
    fim.encerrar();
    return impresso;
}

// Every statement it opens is released when it returns.
LabelPrintJob::ResultadoRenderizacao LabelPrintJob::renderizar(const CabecalhoLayout& layout, double numero,
                                                               const std::string& arquivo) {
    const TEtiqueta& etiqueta = host_.etiqueta();
    if (layout.inativo()) {
        host_.mostrarMensagem(mensagens::layoutInativo(numero), mensagens::kFonteAviso, true);
        throw EngineAbort();
    }
    const std::string& alias = host_.dataBaseNameThread();
    const std::string sqlDados = text::isBlank(etiqueta.sqlFixaImpressao)
                                     ? layout.sql
                                     : text::trimmedOfControls(etiqueta.sqlFixaImpressao);
    db::Query dados(alias);
    dados.setSql(sqlDados);
    vincularParametros(dados);
    dados.open();

    printing::ExportRendering renderizacao(alias, layout.idLayoutExp.asDouble());
    const bool temLinha = renderizacao.abrir(dados, sqlDados);
    if (renderizacao.impressaoDll()) host_.setImpressaoDll(true);
    if (!temLinha)
        return {Renderizacao::SemDados, false, mensagens::etiquetaSemDados(numero, dados.params())};
    if (host_.impressaoDll())
        return {Renderizacao::Enviada,
                renderizacao.enviarDireto(etiqueta.portaImpressora, services_.channels),
                {}};
    renderizacao.gravarArquivo(arquivo, platform::CodePage::named(services_.settings.codePage()));
    return {Renderizacao::Gravada, true, {}};
}

void LabelPrintJob::vincularParametros(db::Query& dados) {
    std::vector<std::string> nomes;
    for (const db::Parameter& p : dados.params()) nomes.push_back(p.name);
    const auto parametros = parametrosEmbutidos(CaminhoLayout::Exportacao, nomes, host_.etiqueta(),
                                                host_.quantidadeEtiquetasInternas());
    for (const auto& p : parametros) dados.bind(p.nome, p.tipoVinculo, p.valor);
}

// The operator hears of a missing data row after the undo, of any other failure before it.
void LabelPrintJob::tratarResultado(const ResultadoRenderizacao& resultado) {
    if (resultado.estado == Renderizacao::SemDados) {
        host_.cancelarImpressao(mensagens::kMotivoSemDados + resultado.mensagem);
        host_.mostrarMensagem(resultado.mensagem, mensagens::kFonteAviso, true);
    } else if (resultado.estado == Renderizacao::Falhou) {
        host_.mostrarMensagem(resultado.mensagem, mensagens::kFonteFalha, true);
        host_.cancelarImpressao(mensagens::kMotivoFalhaLayout + resultado.mensagem);
    }
}

// The output routines show their own messages.
bool LabelPrintJob::enviarArquivo(const std::string& arquivo) {
    const TEtiqueta& etiqueta = host_.etiqueta();
    const bool impresso =
        etiqueta.usaSpoolImpressora
            ? services_.channels.imprimirArquivoSpool(arquivo, "", host_) == 0
            : !services_.channels.imprimirArquivoPorta(arquivo, etiqueta.portaImpressora, host_);
    if (!impresso) host_.cancelarImpressao(mensagens::kMotivoFalhaImpressao);
    return impresso;
}

}  // namespace kirva::engine
