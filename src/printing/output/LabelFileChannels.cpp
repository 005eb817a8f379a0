// The two routes of label files written by export layouts: a printer port and
// the spooler. They never raise: every failure goes to the operator through the
// engine's message step and comes back as the result.

#include <QString>

#include "platform/CodePage.h"
#include "platform/PortError.h"
#include "printing/output/LabelFileReader.h"
#include "printing/output/OutputChannels.h"
#include "printing/output/OutputMessages.h"
#include "printing/output/PrinterPortError.h"
#include "text/UnicodeText.h"

namespace kirva::printing {

namespace {

// Counts the failures shown, so the routine can return whether any happened.
class FailureReport {
public:
    FailureReport(MessageSink& sink, int fontSize) : sink_(sink), fontSize_(fontSize) {}
    void operator()(const std::string& message) {
        failed_ = true;
        sink_.mostrarMensagem(message, fontSize_, true);
    }
    bool failed() const { return failed_; }

private:
    MessageSink& sink_;
    int fontSize_;
    bool failed_ = false;
};

bool textDevice(const std::string& port) { return port == "TSPRN" || port == "PRN"; }

}  // namespace

// "TSPRN" and "PRN" draw on the text device; other names get the text in the code page.
std::unique_ptr<platform::OutputStream> OutputChannels::openFileOutput(const std::string& port) {
    if (textDevice(port)) return services_.textPrinter.open(currentPrinter());
    return openNamedPort(port);
}

std::string OutputChannels::bytesForPort(const std::string& labelText, const std::string& port) const {
    if (textDevice(port)) return labelText;
    return platform::CodePage::named(services_.settings.codePage()).fromUtf8(labelText);
}

bool OutputChannels::sendFileText(const std::string& labelText, const std::string& port, MessageSink& sink) {
    FailureReport report(sink, messages::kPortFont);
    try {
        if (text::toUpperUnicode(port) == "GENERIC") {
            // No printer, or a job the spooler refused: the label was not printed.
            if (enviarImpressoraWindows(port, labelText)) return false;
            report(messages::openConnectionFailed(port));
            return true;
        }
        std::unique_ptr<platform::OutputStream> output;
        try {
            output = openFileOutput(port);
        } catch (const platform::PortOpenError&) {
            report(messages::openPortFailed(port));
            return true;
        } catch (const PrinterNotReadyError& notReady) {
            report(notReady.what());
            return true;
        }
        try {
            output->write(bytesForPort(labelText, port) + "\r\n");
        } catch (const platform::PortWriteError&) {
            report(messages::sendDataFailed());
            return true;  // the output is released unreported: one failure, one message
        }
        try {
            output->close();
        } catch (const platform::PortCloseError&) {
            report(messages::closeConnectionFailed());
        }
    } catch (const std::exception&) {
        report(messages::openConnectionFailed(port));
    }
    return report.failed();
}

bool OutputChannels::imprimirArquivoPorta(const std::string& file, const std::string& port,
                                          MessageSink& sink) {
    if (!labelFileExists(file)) return true;
    FailureReport report(sink, messages::kPortFont);
    auto codePage = platform::CodePage::named(services_.settings.codePage());
    LabelFileText fileText = readLabelFile(file, codePage);
    if (fileText.problem == LabelFileText::Problem::Read) report(messages::readFileFailed(file));
    if (fileText.problem == LabelFileText::Problem::Access) report(messages::accessFileFailed(file));
    if (fileText.text.empty()) return report.failed();
    bool sendFailed = sendFileText(fileText.text, port, sink);
    return report.failed() || sendFailed;
}

std::uint32_t OutputChannels::imprimirArquivoSpool(const std::string& file, const std::string& printer,
                                                   MessageSink& sink) {
    using Step = platform::SpoolResult::Step;
    FailureReport report(sink, messages::kSpoolFont);
    platform::SpoolResult result;
    try {
        std::string name = printer.empty() ? currentPrinter() : printer;
        result = services_.spooler.submitFile(name, file);
    } catch (const std::exception&) {
        result = {Step::OpenPrinter, 1};
    }
    switch (result.failedStep) {
        case Step::None:
            return 0;
        case Step::OpenPrinter:
            report(messages::defaultPrinterNotFound());
            break;
        case Step::AddJob:
            report(messages::addToQueueFailed(result.code));
            break;
        case Step::CopyFile:
            report(messages::transferToQueueFailed(result.code));
            break;
        case Step::Schedule:
            report(messages::scheduleInQueueFailed(result.code));
            break;
    }
    return result.code != 0 ? result.code : 1;
}

}  // namespace kirva::printing
