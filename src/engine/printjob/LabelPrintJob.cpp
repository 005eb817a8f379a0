#include "engine/printjob/LabelPrintJob.h"

#include <cmath>

#include "engine/printjob/PrintJobMessages.h"

namespace kirva::engine {

bool LabelPrintJob::imprimir(bool secundaria) {
    const TEtiqueta& etiqueta = host_.etiqueta();
    double numero = etiqueta.idLayoutImpressao;
    if (secundaria) {
        if (std::trunc(etiqueta.idLayoutImpressaoSecundaria) <= 0) return true;
        numero = etiqueta.idLayoutImpressaoSecundaria;
    }
    const auto layout = lerCabecalhoLayout(host_.dataBaseNameThread(), numero);
    if (!layout) {
        host_.mostrarMensagem(mensagens::layoutNaoEncontrado(numero), mensagens::kFonteAviso, true);
        throw EngineAbort();
    }
    const bool impresso =
        layout->modelo() ? imprimirModelo(*layout, numero) : imprimirExportacao(*layout, numero);
    host_.setEtiquetaImpressa(impresso);
    return impresso;
}

bool imprimirEtiqueta(PrintJobHost& host, bool secundaria) {
    return LabelPrintJob(host, PrintJobServices::system()).imprimir(secundaria);
}

}  // namespace kirva::engine
