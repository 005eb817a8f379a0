#include "printing/output/OutputChannels.h"

#include <QString>
#include <algorithm>

#include "platform/PortError.h"
#include "platform/TcpEndpoint.h"
#include "printing/output/OutputMessages.h"
#include "printing/output/PortPath.h"
#include "printing/output/PrinterPortError.h"
#include "printing/output/SpoolerDocumentStream.h"
#include "text/Text.h"
#include "text/UnicodeText.h"

namespace kirva::printing {

OutputChannels& OutputChannels::system() {
    static OutputChannels channels(OutputServices::system());
    return channels;
}

std::string OutputChannels::currentPrinter() {
    std::string selected = services_.selection.current();
    return selected.empty() ? services_.spooler.defaultPrinter() : selected;
}

// A device path the port map names (the port given by its device rather than its name).
bool OutputChannels::isMappedDevice(const std::string& porta) const {
    for (const char* name : {"LPT1", "LPT2", "LPT3", "LPT4", "COM1", "COM2", "COM3", "COM4", "PRN"})
        if (services_.settings.portDevice(name) == porta) return true;
    return false;
}

std::unique_ptr<platform::OutputStream> OutputChannels::openNamedPort(const std::string& porta) {
    auto timeout = services_.settings.printerTimeout();
    if (platform::TcpEndpoint::isTcpPortString(porta)) {
        auto endpoint = platform::TcpEndpoint::parse(porta);
        if (!endpoint) throw platform::PortOpenError("not a printer address: " + porta);
        refuseUnlessReady(*endpoint, porta);
        return services_.tcpPrinters.connect(*endpoint, timeout);
    }
    std::string device = services_.settings.portDevice(porta);
    if (!device.empty()) return services_.devices.open(device, platform::OpenMode::ExistingOnly, timeout);
    if (isMappedDevice(porta))
        return services_.devices.open(porta, platform::OpenMode::ExistingOnly, timeout);
    const auto printers = services_.spooler.printers();
    if (std::find(printers.begin(), printers.end(), porta) != printers.end())
        return std::make_unique<SpoolerDocumentStream>(services_.spooler, porta);
    // Any other text is a file, and only where the settings allow files.
    const std::string file = allowedPortFile(porta, services_.settings.portFileFolders());
    if (file.empty()) throw platform::PortOpenError("port is no known port and no allowed file: " + porta);
    return services_.devices.open(file, platform::OpenMode::CreateOrTruncate, timeout);
}

// A printer that answers it is out of paper or ribbon, has its head open or is
// paused takes nothing: it would accept the bytes and print nothing. One that
// does not answer in time, or answers garbled, gets the label as before.
void OutputChannels::refuseUnlessReady(const platform::TcpEndpoint& endpoint, const std::string& porta) {
    if (!services_.settings.printerStatusCheck(porta)) return;
    const auto wait =
        std::min(services_.settings.printerStatusTimeout(), services_.settings.printerTimeout());
    const auto status = services_.tcpPrinters.hostStatus(endpoint, wait);
    if (status && !status->ready())
        throw PrinterNotReadyError(messages::printerNotReady(porta, *status),
                                   messages::printerNotReadyReason(porta, *status));
}

void OutputChannels::enviarTextoImpressora(const std::string& texto, const std::string& porta) {
    if (text::isBlank(texto)) return;
    try {
        if (text::toUpperUnicode(porta) == "GENERIC") {
            // A label the spooler did not take was not printed: the caller undoes it.
            if (!enviarImpressoraWindows("Generic", texto))
                throw PrinterPortError(messages::openConnectionFailed(porta));
            return;
        }
        auto output = porta == "TSPRN" ? services_.textPrinter.open(currentPrinter()) : openNamedPort(porta);
        output->write(texto);
        output->write("\r\n");
        output->close();
    } catch (const PrinterNotReadyError&) {
        throw;
    } catch (const std::exception&) {
        throw PrinterPortError(messages::openConnectionFailed(porta));
    }
}

bool OutputChannels::enviarImpressoraWindows(const std::string& fragmento, const std::string& texto) {
    try {
        std::string wanted = text::toUpperUnicode(fragmento);
        for (const std::string& name : services_.spooler.printers()) {
            if (text::toUpperUnicode(name).find(wanted) != std::string::npos) {
                services_.selection.select(name);
                break;
            }
        }
        std::string impressora = currentPrinter();
        if (impressora.empty()) return false;
        return services_.spooler.sendRawDocument(impressora, "Spooler Document Name", texto);
    } catch (const std::exception&) {
        return false;
    }
}

void enviarTextoImpressora(const std::string& texto, const std::string& porta) {
    OutputChannels::system().enviarTextoImpressora(texto, porta);
}

bool enviarImpressoraWindows(const std::string& fragmento, const std::string& texto) {
    return OutputChannels::system().enviarImpressoraWindows(fragmento, texto);
}

bool imprimirArquivoPorta(const std::string& arquivo, const std::string& porta, MessageSink& sink) {
    return OutputChannels::system().imprimirArquivoPorta(arquivo, porta, sink);
}

std::uint32_t imprimirArquivoSpool(const std::string& arquivo, const std::string& impressora,
                                   MessageSink& sink) {
    return OutputChannels::system().imprimirArquivoSpool(arquivo, impressora, sink);
}

}  // namespace kirva::printing
