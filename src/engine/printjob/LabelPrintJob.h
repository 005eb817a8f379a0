#pragma once
// The print job of one label copy: chooses the layout, reads its header and
// prints through the template path (label parameters and imprimirEtiquetaZPL)
// or the export-style path (data statement, export rendering, label file sent
// to the port or the spooler). It records the outcome in the engine and asks
// the engine to undo the label when an export-style label fails.

#include <string>

#include "engine/PrintJobHost.h"
#include "engine/printjob/LayoutHeader.h"
#include "engine/printjob/PrintJobServices.h"

namespace kirva::engine {

class LabelPrintJob {
public:
    LabelPrintJob(PrintJobHost& host, PrintJobServices services)
        : host_(host), services_(std::move(services)) {}

    // false: the primary layout; true: the secondary one (true at once when there is none).
    // Throws EngineAbort when the layout does not exist.
    bool imprimir(bool secundaria);

private:
    enum class Renderizacao { Gravada, Enviada, SemDados, Falhou };
    struct ResultadoRenderizacao {
        Renderizacao estado = Renderizacao::Falhou;
        bool impresso = false;
        std::string mensagem;  // of SemDados and Falhou
    };

    // Template path.
    bool imprimirModelo(const CabecalhoLayout& layout, double numero);

    // Export-style path.
    bool imprimirExportacao(const CabecalhoLayout& layout, double numero);
    ResultadoRenderizacao renderizar(const CabecalhoLayout& layout, double numero,
                                     const std::string& arquivo);
    void tratarResultado(const ResultadoRenderizacao& resultado);
    void vincularParametros(db::Query& dados);
    bool enviarArquivo(const std::string& arquivo);

    PrintJobHost& host_;
    PrintJobServices services_;
};

}  // namespace kirva::engine
