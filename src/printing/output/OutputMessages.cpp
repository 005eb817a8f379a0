/*
 * Builds the Portuguese texts the output channels show or throw, putting in the port, file or
 * error code. Only the not-ready message can be translated: notReady collects the causes from the
 * printer's status and is run once for the screen and once for the fixed Portuguese reason. The
 * queue messages share withCode, which appends the spooler's code.
 */
#include "printing/output/OutputMessages.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>

namespace kirva::printing::messages {

namespace {

// The two carriage returns set the code apart from the problem: code 5 ends the text with "Código
// Técnico do Erro => 5".
std::string withCode(const std::string& problem, std::uint32_t code) {
    return problem + "\r\rCódigo Técnico do Erro => " + std::to_string(code);
}

// The printer-status texts; their translations live in the library's translation files.
constexpr const char* kStatusContext = "kirva::printing::PrinterStatus";
// QT_TRANSLATE_NOOP only marks the literal for Qt's extraction tool and leaves it unchanged. The
// context is spelled out in each macro because the tool reads source text; it must equal
// kStatusContext, or the lookup at run time finds no translation.
constexpr const char* kNotReady =
    QT_TRANSLATE_NOOP("kirva::printing::PrinterStatus",
                      "A impressora da porta %1 não está pronta (%2): a etiqueta não foi impressa!");
constexpr const char* kPaperOut = QT_TRANSLATE_NOOP("kirva::printing::PrinterStatus", "sem papel");
constexpr const char* kRibbonOut = QT_TRANSLATE_NOOP("kirva::printing::PrinterStatus", "sem ribbon");
constexpr const char* kHeadOpen =
    QT_TRANSLATE_NOOP("kirva::printing::PrinterStatus", "cabeça de impressão aberta");
constexpr const char* kPaused = QT_TRANSLATE_NOOP("kirva::printing::PrinterStatus", "em pausa");

QString notReady(const std::string& port, const platform::PrinterHostStatus& status, bool translated) {
    // translate() returns the source text when no installed translation has it, so the message is
    // never empty.
    const auto text = [translated](const char* source) {
        return translated ? QCoreApplication::translate(kStatusContext, source) : QString::fromUtf8(source);
    };
    QStringList causes;
    // Causes add up in this fixed order: paper out and paused together give "sem papel, em pausa".
    if (status.paperOut) causes << text(kPaperOut);
    if (status.ribbonOut) causes << text(kRibbonOut);
    if (status.headOpen) causes << text(kHeadOpen);
    if (status.paused) causes << text(kPaused);
    // Both values go in with one arg() call, which replaces in a single pass, so a "%2" inside the
    // port text is left alone.
    return text(kNotReady).arg(QString::fromStdString(port), causes.join(", "));
}

}  // namespace

std::string printerNotReady(const std::string& port, const platform::PrinterHostStatus& status) {
    return notReady(port, status, true).toStdString();
}

std::string printerNotReadyReason(const std::string& port, const platform::PrinterHostStatus& status) {
    return notReady(port, status, false).toStdString();
}

std::string openConnectionFailed(const std::string& port) {
    return "Problemas ao abrir conexão com a porta " + port + " da impressora !";
}

// Shown on the label-file route when opening throws PortOpenError; enviarTextoImpressora reports
// the same failure with openConnectionFailed.
std::string openPortFailed(const std::string& port) {
    return "Problemas ao abrir a porta " + port + " da impressora !";
}

std::string sendDataFailed() { return "Problemas ao enviar dados para a impressora !"; }

std::string closeConnectionFailed() { return "Problemas ao fechar a conexão com a impressora !"; }

std::string readFileFailed(const std::string& file) {
    return "Problemas ao ler o arquivo de impressão \"" + file + "\"!";
}

std::string accessFileFailed(const std::string& file) {
    return "Problemas ao acessar o arquivo de impressão \"" + file + "\"!";
}

// Also shown when submitting a spool file throws, because the caller turns that into a failed
// OpenPrinter step. The code goes back to the caller but is not displayed.
std::string defaultPrinterNotFound() {
    return "Impressora Padrão não localizada !\r"
           "Caso não exista impressora Padrão Instale uma ou use impressão diretamente para porta da "
           "Impressora selecionando por exemplo a porta \"LPT1\"!";
}

std::string addToQueueFailed(std::uint32_t code) {
    return withCode("Problemas ao adicionar a impressão na fila de Impressão!", code);
}

std::string transferToQueueFailed(std::uint32_t code) {
    return withCode("Problemas ao transferir dados da impressão para fila de Impressão!", code);
}

std::string scheduleInQueueFailed(std::uint32_t code) {
    return withCode("Problemas ao escalonar impressão na fila de Impressão!", code);
}

}  // namespace kirva::printing::messages
