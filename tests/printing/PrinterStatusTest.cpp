// Network printers are asked for their status before a label: one that says
// it is out of paper or ribbon, has its head open or is paused gets nothing
// and the send fails naming the cause; silence, noise or a check switched off
// for the port leave the send to decide, as before.

#include "OutputChannelsFixture.h"
#include "printing/output/PrinterPortError.h"
#include "ui/LanguageDispatcher.h"

namespace kirva::printing::test {
namespace {

using Status = FakeTcpPrinter::Status;

const std::string kLabel = "^XA^FO20,20^FDEtiqueta^FS^XZ";

std::string notReady(const std::string& port, const std::string& causes) {
    return "A impressora da porta " + port + " não está pronta (" + causes +
           "): a etiqueta não foi impressa!";
}

struct StatusCase {
    const char* name;
    Status status;
    const char* causes;  // empty: the label goes out
};

const StatusCase kStatusCases[] = {
    {"ready", Status::Ready, ""},
    {"paper out", Status::PaperOut, "sem papel"},
    {"head open", Status::HeadOpen, "cabeça de impressão aberta"},
    {"paused", Status::Paused, "em pausa"},
    {"ribbon out", Status::RibbonOut, "sem ribbon"},
    {"silent", Status::Silent, ""},
    {"garbled", Status::Garbled, ""},
};

// A label text and a label file, each to a printer in every state.
TEST_F(OutputChannelsTest, APrinterThatIsNotReadyGetsNoLabel) {
    const std::string file = folder.write("etiqueta_1", kLabel);
    for (const StatusCase& c : kStatusCases) {
        SCOPED_TRACE(c.name);
        FakeTcpPrinter printer;
        printer.setStatus(c.status);
        const std::string port = printer.portString();
        const bool refused = *c.causes != 0;

        std::string failure;
        try {
            channels.enviarTextoImpressora(kLabel, port);
        } catch (const PrinterNotReadyError& error) {
            failure = error.what();
            EXPECT_EQ(error.reason(), failure);  // no translation installed: both in Portuguese
        }
        sink.messages.clear();
        const bool fileFailed = channels.imprimirArquivoPorta(file, port, sink);

        EXPECT_EQ(printer.statusQueries(), 2u);
        if (refused) {
            EXPECT_EQ(failure, notReady(port, c.causes));
            EXPECT_TRUE(fileFailed);
            EXPECT_EQ(sink.messages, (std::vector<Message>{{notReady(port, c.causes), 20, true}}));
            EXPECT_TRUE(printer.jobs().empty());
        } else {
            EXPECT_EQ(failure, "");
            EXPECT_FALSE(fileFailed);
            EXPECT_TRUE(sink.messages.empty());
            EXPECT_EQ(printer.waitForJobs(2), (std::vector<std::string>{kLabel + "\r\n", kLabel + "\r\n"}));
        }
    }
}

// The check switched off for a port (any letter case) or for all: no query,
// the label goes to whatever state the printer is in.
TEST_F(OutputChannelsTest, APortWithoutTheStatusCheckIsNotAsked) {
    FakeTcpPrinter checked;
    FakeTcpPrinter unchecked;
    for (FakeTcpPrinter* printer : {&checked, &unchecked}) printer->setStatus(Status::PaperOut);
    for (const std::string& list :
         {"TCP://127.0.0.1:" + std::to_string(unchecked.port()), std::string("*")}) {
        SCOPED_TRACE(list);
        platform::Settings off(settingsFile("NoStatusCheck=" + list + "\n"));
        OutputChannels withoutCheck{
            OutputServices{off, devices, tcpPrinters, spooler, textPrinter, selection}};
        withoutCheck.enviarTextoImpressora(kLabel, unchecked.portString());
        if (list == "*")
            withoutCheck.enviarTextoImpressora(kLabel, checked.portString());
        else
            EXPECT_THROW(withoutCheck.enviarTextoImpressora(kLabel, checked.portString()),
                         PrinterNotReadyError);
    }
    EXPECT_EQ(unchecked.statusQueries(), 0u);
    EXPECT_EQ(unchecked.waitForJobs(2).size(), 2u);
    EXPECT_EQ(checked.statusQueries(), 1u);
    EXPECT_EQ(checked.waitForJobs(1).size(), 1u);
}

// The operator reads the cause in the screens' language; the reason the
// system records stays in Portuguese.
TEST_F(OutputChannelsTest, TheNotReadyMessageFollowsTheScreensLanguage) {
    FakeTcpPrinter printer;
    printer.setStatus(Status::HeadOpen);
    const std::string port = printer.portString();
    struct Case {
        ui::LanguageDispatcher::Language language;
        std::string message;
    };
    const Case cases[] = {
        {ui::LanguageDispatcher::Spanish,
         "¡La impresora del puerto " + port +
             " no está lista (cabezal de impresión abierto): la etiqueta no fue impresa!"},
        {ui::LanguageDispatcher::English,
         "The printer on port " + port + " is not ready (print head open): the label was not printed!"},
        {ui::LanguageDispatcher::Portuguese, notReady(port, "cabeça de impressão aberta")},
    };
    ui::LanguageDispatcher languages;
    for (const Case& c : cases) {
        languages.setActiveLanguage(c.language);
        try {
            channels.enviarTextoImpressora(kLabel, port);
            ADD_FAILURE() << "sent to a printer with its head open";
        } catch (const PrinterNotReadyError& error) {
            EXPECT_EQ(error.what(), c.message);
            EXPECT_EQ(error.reason(), notReady(port, "cabeça de impressão aberta"));
        }
    }
}

}  // namespace
}  // namespace kirva::printing::test
