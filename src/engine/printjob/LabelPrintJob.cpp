/*
 * Picks the primary or secondary layout of the label, reads its header and hands the job to the
 * template or export path, then records the result in the host.
 */
#include "engine/printjob/LabelPrintJob.h"

#include <cmath>

#include "engine/printjob/PrintJobMessages.h"

namespace kirva::engine {

bool LabelPrintJob::print(bool secondary) {
    const TEtiqueta& label = host_.etiqueta();
    double layoutNumber = label.idLayoutImpressao;
    if (secondary) {
        // Truncation makes a fraction such as 0.4 count as no secondary layout; this return leaves
        // the recorded outcome untouched.
        if (std::trunc(label.idLayoutImpressaoSecundaria) <= 0) return true;
        layoutNumber = label.idLayoutImpressaoSecundaria;
    }
    const auto layout = readLayoutHeader(host_.dataBaseNameThread(), layoutNumber);
    if (!layout) {
        host_.mostrarMensagem(messages::layoutNotFound(layoutNumber), messages::kWarningFont, true);
        throw EngineAbort();
    }
    const bool printed =
        layout->isTemplate() ? printTemplate(*layout, layoutNumber) : printExport(*layout, layoutNumber);
    // Not reached when a path throws, so the earlier outcome then stays.
    host_.setLabelPrinted(printed);
    return printed;
}

bool imprimirEtiqueta(PrintJobHost& host, bool secondary) {
    return LabelPrintJob(host, PrintJobServices::system()).print(secondary);
}

}  // namespace kirva::engine
