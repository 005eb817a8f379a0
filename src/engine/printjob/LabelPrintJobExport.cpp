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
class JobEnd {
public:
    explicit JobEnd(PrintJobHost& host) : host_(host) {}
    ~JobEnd() { finish(); }
    JobEnd(const JobEnd&) = delete;
    JobEnd& operator=(const JobEnd&) = delete;

    void finish() {
        if (finished_) return;
        finished_ = true;
        std::error_code ignored;
        if (!file.empty()) std::filesystem::remove(file, ignored);
        host_.setDirectSend(false);
    }
    std::string file;

private:
    PrintJobHost& host_;
    bool finished_ = false;
};

}  // namespace

bool LabelPrintJob::printExport(const LayoutHeader& layout, double layoutNumber) {
    const TEtiqueta& label = host_.etiqueta();
    JobEnd jobEnd(host_);
    RenderOutcome outcome;
    try {
        const std::string folder = labelFileFolder(services_.tempFolder);
        jobEnd.file = createLabelFile(folder, label.numeroCaixa, services_.clock);
        outcome = render(layout, layoutNumber, jobEnd.file);
    } catch (const printing::PrinterNotReadyError& e) {
        // A direct send the printer refused by its status: not printed, and the operator hears why.
        host_.mostrarMensagem(e.what(), messages::kWarningFont, true);
        outcome = {Rendering::Sent, false, {}};
    } catch (const EngineAbort&) {
        outcome = {Rendering::Failed, false, messages::printLabelError(layout, messages::kOperationAborted)};
    } catch (const std::exception& e) {
        outcome = {Rendering::Failed, false, messages::printLabelError(layout, e.what())};
    }
    handleOutcome(outcome);
    if (outcome.state == Rendering::Sent && !outcome.printed)
        host_.cancelarImpressao(messages::kReasonPrintFailure);

    try {
        if (layoutNumber != 0) routines::RegistraUsoLayout(host_.dataBaseNameThread(), layoutNumber);
        if (label.setaImpressaoClassificacaoFinalRastreabilidade && !text::isBlank(label.cracha))
            host_.marcarRegistroAbate(label);
    } catch (const EngineAbort&) {
        throw;
    } catch (const std::exception& e) {
        // A label already sent stays printed; one not sent yet is not sent and its records are undone.
        const std::string message = messages::printLabelError(layout, e.what());
        host_.mostrarMensagem(message, messages::kFailureFont, true);
        if (outcome.state == Rendering::Sent && outcome.printed) return true;
        host_.cancelarImpressao(messages::kReasonLayoutFailure + message);
        return false;
    }

    bool printed = outcome.printed;
    if (outcome.state == Rendering::Written) printed = sendFile(jobEnd.file);
    jobEnd.finish();
    return printed;
}

// Every statement it opens is released when it returns.
LabelPrintJob::RenderOutcome LabelPrintJob::render(const LayoutHeader& layout, double layoutNumber,
                                                   const std::string& file) {
    const TEtiqueta& label = host_.etiqueta();
    if (layout.isInactive()) {
        host_.mostrarMensagem(messages::layoutInactive(layoutNumber), messages::kWarningFont, true);
        throw EngineAbort();
    }
    const std::string& alias = host_.dataBaseNameThread();
    const std::string dataSql =
        text::isBlank(label.sqlFixaImpressao) ? layout.sql : text::trimmedOfControls(label.sqlFixaImpressao);
    db::Query data(alias);
    data.setSql(dataSql);
    bindParameters(data);
    data.open();

    printing::ExportRendering rendering(alias, layout.id.asDouble());
    const bool hasRow = rendering.open(data, dataSql);
    if (rendering.directSend()) host_.setDirectSend(true);
    if (!hasRow) return {Rendering::NoData, false, messages::labelWithoutData(layoutNumber, data.params())};
    if (host_.directSend())
        return {Rendering::Sent, rendering.sendDirect(label.portaImpressora, services_.channels), {}};
    rendering.writeFile(file, platform::CodePage::named(services_.settings.codePage()));
    return {Rendering::Written, true, {}};
}

void LabelPrintJob::bindParameters(db::Query& data) {
    std::vector<std::string> names;
    for (const db::Parameter& p : data.params()) names.push_back(p.name);
    const auto parameters =
        builtInParameters(LayoutPath::Export, names, host_.etiqueta(), host_.quantidadeEtiquetasInternas());
    for (const auto& p : parameters) data.bind(p.name, p.bindType, p.value);
}

// The operator hears of a missing data row after the undo, of any other failure before it.
void LabelPrintJob::handleOutcome(const RenderOutcome& outcome) {
    if (outcome.state == Rendering::NoData) {
        host_.cancelarImpressao(messages::kReasonNoData + outcome.message);
        host_.mostrarMensagem(outcome.message, messages::kWarningFont, true);
    } else if (outcome.state == Rendering::Failed) {
        host_.mostrarMensagem(outcome.message, messages::kFailureFont, true);
        host_.cancelarImpressao(messages::kReasonLayoutFailure + outcome.message);
    }
}

// The output routines show their own messages.
bool LabelPrintJob::sendFile(const std::string& file) {
    const TEtiqueta& label = host_.etiqueta();
    const bool printed = label.usaSpoolImpressora
                             ? services_.channels.imprimirArquivoSpool(file, "", host_) == 0
                             : !services_.channels.imprimirArquivoPorta(file, label.portaImpressora, host_);
    if (!printed) host_.cancelarImpressao(messages::kReasonPrintFailure);
    return printed;
}

}  // namespace kirva::engine
