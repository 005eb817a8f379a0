/*
 * Chooses the route of a finished label and sends it: text device, network printer, mapped device,
 * spooler printer or allowed file. enviarTextoImpressora handles "GENERIC" and "TSPRN" itself and
 * leaves other ports to openNamedPort, which tries its routes in a fixed order and hands back a
 * stream to write and then close. The selected printer lives in the shared services:
 * enviarImpressoraWindows may change it, and currentPrinter reads it for later jobs. The free
 * functions at the end run on the one process-wide instance.
 */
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
    // Built once, on the first call. The channels copy a struct of references, so they work on the
    // same devices, spooler and selection as OutputServices::system().
    static OutputChannels channels(OutputServices::system());
    return channels;
}

std::string OutputChannels::currentPrinter() {
    std::string selected = services_.selection.current();
    return selected.empty() ? services_.spooler.defaultPrinter() : selected;
}

// A device path the port map names (the port given by its device rather than its name).
bool OutputChannels::isMappedDevice(const std::string& port) const {
    // With LPT1 mapped to /dev/usb/lp0, the port text "/dev/usb/lp0" matches here. The comparison
    // is exact, so another spelling of the same device does not.
    for (const char* name : {"LPT1", "LPT2", "LPT3", "LPT4", "COM1", "COM2", "COM3", "COM4", "PRN"})
        if (services_.settings.portDevice(name) == port) return true;
    return false;
}

// The order decides what an ambiguous text means: a mapped port name wins over a printer of the
// same name, and a file is considered last. Throws PortOpenError when no route takes the text.
std::unique_ptr<platform::OutputStream> OutputChannels::openNamedPort(const std::string& port) {
    auto timeout = services_.settings.printerTimeout();
    if (platform::TcpEndpoint::isTcpPortString(port)) {
        auto endpoint = platform::TcpEndpoint::parse(port);
        if (!endpoint) throw platform::PortOpenError("not a printer address: " + port);
        // Asked before connecting, so a printer that reports itself not ready gets no label
        // connection at all.
        refuseUnlessReady(*endpoint, port);
        return services_.tcpPrinters.connect(*endpoint, timeout);
    }
    std::string device = services_.settings.portDevice(port);
    if (!device.empty()) return services_.devices.open(device, platform::OpenMode::ExistingOnly, timeout);
    if (isMappedDevice(port)) return services_.devices.open(port, platform::OpenMode::ExistingOnly, timeout);
    const auto printers = services_.spooler.printers();
    // Unlike the "GENERIC" search, this needs the exact name: with a printer "Labels", the port
    // "LABELS" falls through to the file rule.
    if (std::find(printers.begin(), printers.end(), port) != printers.end())
        return std::make_unique<SpoolerDocumentStream>(services_.spooler, port);
    // Any other text is a file, and only where the settings allow files.
    const std::string file = allowedPortFile(port, services_.settings.portFileFolders());
    if (file.empty()) throw platform::PortOpenError("port is no known port and no allowed file: " + port);
    return services_.devices.open(file, platform::OpenMode::CreateOrTruncate, timeout);
}

// A printer that answers it is out of paper or ribbon, has its head open or is
// paused takes nothing: it would accept the bytes and print nothing. One that
// does not answer in time, or answers garbled, gets the label as before.
void OutputChannels::refuseUnlessReady(const platform::TcpEndpoint& endpoint, const std::string& port) {
    if (!services_.settings.printerStatusCheck(port)) return;
    // The status question may not outlast the printer's own timeout: limits of 5 and 3 seconds
    // give a wait of 3.
    const auto wait =
        std::min(services_.settings.printerStatusTimeout(), services_.settings.printerTimeout());
    const auto status = services_.tcpPrinters.hostStatus(endpoint, wait);
    if (status && !status->ready())
        throw PrinterNotReadyError(messages::printerNotReady(port, *status),
                                   messages::printerNotReadyReason(port, *status));
}

void OutputChannels::enviarTextoImpressora(const std::string& labelText, const std::string& port) {
    if (text::isBlank(labelText)) return;
    try {
        if (text::toUpperUnicode(port) == "GENERIC") {
            // A label the spooler did not take was not printed: the caller undoes it.
            if (!enviarImpressoraWindows("Generic", labelText))
                throw PrinterPortError(messages::openConnectionFailed(port));
            return;
        }
        // Only "TSPRN" reaches the text device here; "PRN" is looked up in the port map, whereas
        // label files send both to the text device.
        auto output = port == "TSPRN" ? services_.textPrinter.open(currentPrinter()) : openNamedPort(port);
        output->write(labelText);
        output->write("\r\n");
        // Must stay inside the try: a SpoolerDocumentStream submits its document only on close, so
        // a refusal first appears here.
        output->close();
    } catch (const PrinterNotReadyError&) {
        // Caught ahead of std::exception, its base, so that the causes and reason() reach the
        // caller instead of the general connection message.
        throw;
    } catch (const std::exception&) {
        throw PrinterPortError(messages::openConnectionFailed(port));
    }
}

bool OutputChannels::enviarImpressoraWindows(const std::string& fragment, const std::string& labelText) {
    try {
        // Both sides are upper-cased, so "generic" finds "Office Generic Text". An empty fragment
        // matches the first printer listed.
        std::string wanted = text::toUpperUnicode(fragment);
        for (const std::string& name : services_.spooler.printers()) {
            if (text::toUpperUnicode(name).find(wanted) != std::string::npos) {
                // The choice is stored in the shared selection, so it outlives this job.
                services_.selection.select(name);
                break;
            }
        }
        std::string printer = currentPrinter();
        if (printer.empty()) return false;
        return services_.spooler.sendRawDocument(printer, "Spooler Document Name", labelText);
    } catch (const std::exception&) {
        return false;
    }
}

void enviarTextoImpressora(const std::string& labelText, const std::string& port) {
    OutputChannels::system().enviarTextoImpressora(labelText, port);
}

bool enviarImpressoraWindows(const std::string& fragment, const std::string& labelText) {
    return OutputChannels::system().enviarImpressoraWindows(fragment, labelText);
}

bool imprimirArquivoPorta(const std::string& file, const std::string& port, MessageSink& sink) {
    return OutputChannels::system().imprimirArquivoPorta(file, port, sink);
}

std::uint32_t imprimirArquivoSpool(const std::string& file, const std::string& printer, MessageSink& sink) {
    return OutputChannels::system().imprimirArquivoSpool(file, printer, sink);
}

}  // namespace kirva::printing
