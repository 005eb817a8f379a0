#pragma once
// The printer output channels: the last step of every print job, turning a
// finished label (printer command text, as a rule ZPL) into bytes on a printer.
//
// Port strings: "GENERIC" in any letter case goes to the first installed
// printer whose name contains the fragment, as one raw document; exactly
// "TSPRN" (and, for label files, exactly "PRN") to the printer text device;
// "tcp://HOST:PORT" to a network printer over a raw socket; LPT1-LPT4,
// COM1-COM4 and PRN to the devices of the port map in the settings (or a
// device path the map names); a printer the spooler lists by its exact name,
// as one raw document; anything else is a file, written only inside the
// folders the settings allow ([Printing] FileFolders, none by default), else
// refused with the port's message.
//
// A network printer is asked for its status before each text ([Printing]
// NoStatusCheck lists the ports that are not): one out of paper or ribbon,
// with its head open or paused gets nothing, and the send fails with
// PrinterNotReadyError naming the causes.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/OutputStream.h"
#include "platform/TcpEndpoint.h"
#include "printing/output/MessageSink.h"
#include "printing/output/OutputServices.h"

namespace kirva::printing {

class OutputChannels {
public:
    explicit OutputChannels(OutputServices services) : services_(services) {}
    static OutputChannels& system();

    // The text in UTF-8 plus CR LF; a text of blanks and control characters only
    // is not sent. Throws PrinterPortError with the operator's message.
    void enviarTextoImpressora(const std::string& labelText, const std::string& port);
    // Selects the first printer whose upper-cased name contains the upper-cased
    // fragment (else keeps the current one) and sends the text to it as one raw
    // document named "Spooler Document Name". True when the spooler took the
    // document; false when there is no printer or the job was refused (never throws).
    bool enviarImpressoraWindows(const std::string& fragment, const std::string& labelText);
    // Sends a label file's joined lines plus CR LF; true means failure. Failures
    // are shown through `sink` (font 20, error sound); a missing file fails silently.
    bool imprimirArquivoPorta(const std::string& file, const std::string& port, MessageSink& sink);
    // Hands the file byte for byte to the spooler as a job of `printer` (empty:
    // the current printer). 0 when scheduled, else the error code; failures are
    // shown through `sink` (font 9, error sound).
    std::uint32_t imprimirArquivoSpool(const std::string& file, const std::string& printer,
                                       MessageSink& sink);

    // The selected printer, else the system's default (empty when there is none).
    std::string currentPrinter();

private:
    std::unique_ptr<platform::OutputStream> openNamedPort(const std::string& port);
    // Throws PrinterNotReadyError when the printer answers its status as not ready.
    void refuseUnlessReady(const platform::TcpEndpoint& endpoint, const std::string& port);
    bool isMappedDevice(const std::string& port) const;
    std::unique_ptr<platform::OutputStream> openFileOutput(const std::string& port);
    std::string bytesForPort(const std::string& labelText, const std::string& port) const;
    bool sendFileText(const std::string& labelText, const std::string& port, MessageSink& sink);

    OutputServices services_;
};

// The free routines over the process-wide channels.
void enviarTextoImpressora(const std::string& labelText, const std::string& port);
bool enviarImpressoraWindows(const std::string& fragment, const std::string& labelText);
bool imprimirArquivoPorta(const std::string& file, const std::string& port, MessageSink& sink);
std::uint32_t imprimirArquivoSpool(const std::string& file, const std::string& printer, MessageSink& sink);

}  // namespace kirva::printing
