// Label texts in memory to a port: files and devices, the port map, network printers.

#include <filesystem>

#include "OutputChannelsFixture.h"
#include "printing/output/PrinterPortError.h"

namespace kirva::printing::test {
namespace {

using namespace std::chrono_literals;

const std::string kLabel = "^XA^FO20,20^FDAçúcar 5 kg^FS^XZ";

std::string failureOf(OutputChannels& channels, const std::string& text, const std::string& port) {
    try {
        channels.enviarTextoImpressora(text, port);
    } catch (const PrinterPortError& error) {
        return error.what();
    }
    return "no failure";
}

TEST_F(OutputChannelsTest, TextGoesToANamedFileAsUtf8WithCrLf) {
    std::string port = folder.write("label.prn", "an older, longer label that must go");
    channels.enviarTextoImpressora(kLabel, port);
    EXPECT_EQ(ScratchFolder::read(port), kLabel + "\r\n");
}

TEST_F(OutputChannelsTest, ScreenPortsGoThroughThePortMap) {
    for (const char* name : {"lpt1", "com2", "prn"}) folder.write(name, "");
    channels.enviarTextoImpressora("one", "LPT1");
    channels.enviarTextoImpressora("two", "COM2");
    channels.enviarTextoImpressora("three", "PRN");
    EXPECT_EQ(ScratchFolder::read(folder.file("lpt1")), "one\r\n");
    EXPECT_EQ(ScratchFolder::read(folder.file("com2")), "two\r\n");
    EXPECT_EQ(ScratchFolder::read(folder.file("prn")), "three\r\n");
}

// A port string from a request must not reach a file outside the folders the
// settings allow: absolute paths, "..", a link out of the folder, or any path
// at all when no folder is allowed. The device a port map names still works.
TEST_F(OutputChannelsTest, PortPathsOutsideTheAllowedFoldersAreRefusedAndLeftUntouched) {
    ScratchFolder elsewhere;
    const std::string victim = elsewhere.write("victim.txt", "precious");
    std::filesystem::create_symlink(victim, folder.file("link.prn"));
    const std::string climbing = folder.file("../" + elsewhere.path().filename().string() + "/victim.txt");
    const std::string labelFile = elsewhere.write("etiqueta_1", kLabel);
    for (const std::string& port : {victim, climbing, folder.file("link.prn"), folder.path().string()}) {
        SCOPED_TRACE(port);
        EXPECT_EQ(failureOf(channels, kLabel, port),
                  "Problemas ao abrir conexão com a porta " + port + " da impressora !");
        // The label-file routine refuses the same ports with its own message.
        RecordingSink refused;
        EXPECT_TRUE(channels.imprimirArquivoPorta(labelFile, port, refused));
        const Message expected{"Problemas ao abrir a porta " + port + " da impressora !", 20, true};
        EXPECT_EQ(refused.messages, std::vector<Message>{expected});
    }
    EXPECT_EQ(ScratchFolder::read(victim), "precious");

    platform::Settings defaults{elsewhere.write("kirva.ini", "[Ports]\nLPT3=" + folder.file("lpt3") + "\n")};
    OutputChannels strict{OutputServices{defaults, devices, tcpPrinters, spooler, textPrinter, selection}};
    const std::string inside = folder.file("label.prn");
    EXPECT_EQ(failureOf(strict, kLabel, inside),
              "Problemas ao abrir conexão com a porta " + inside + " da impressora !");
    EXPECT_FALSE(std::filesystem::exists(inside));
    folder.write("lpt3", "");
    strict.enviarTextoImpressora(kLabel, folder.file("lpt3"));  // the mapped device, by its path
    EXPECT_EQ(ScratchFolder::read(folder.file("lpt3")), kLabel + "\r\n");
}

TEST_F(OutputChannelsTest, AnUnpluggedMappedDeviceFailsAndIsNotCreated) {
    EXPECT_EQ(failureOf(channels, kLabel, "LPT2"),
              "Problemas ao abrir conexão com a porta LPT2 da impressora !");
    EXPECT_FALSE(std::filesystem::exists(folder.file("absent")));
}

TEST_F(OutputChannelsTest, BlankTextIsNotSentAndRaisesNothing) {
    FakeTcpPrinter refusing(FakeTcpPrinter::Mode::Refuse);
    for (const std::string& blank : {std::string(), std::string(" \r\n\t \r\n"), std::string("\0\x1A ", 3)}) {
        EXPECT_NO_THROW(channels.enviarTextoImpressora(blank, folder.file("blank.prn")));
        EXPECT_NO_THROW(channels.enviarTextoImpressora(blank, refusing.portString()));
    }
    EXPECT_FALSE(std::filesystem::exists(folder.file("blank.prn")));
}

// Only "TSPRN" in capitals is the text device; "tsprn" is a file of that name.
TEST_F(OutputChannelsTest, LowerCaseTsprnIsADeviceName) {
    auto previous = std::filesystem::current_path();
    std::filesystem::current_path(folder.path());
    channels.enviarTextoImpressora(kLabel, "tsprn");
    std::filesystem::current_path(previous);
    EXPECT_EQ(ScratchFolder::read(folder.file("tsprn")), kLabel + "\r\n");
}

TEST_F(OutputChannelsTest, ANetworkPrinterGetsExactlyTheBytes) {
    FakeTcpPrinter printer;
    channels.enviarTextoImpressora(kLabel, printer.portString());
    EXPECT_EQ(printer.waitForJobs(1), std::vector<std::string>{kLabel + "\r\n"});
}

TEST_F(OutputChannelsTest, DeviceFailuresGiveTheOneMessage) {
    EXPECT_EQ(failureOf(channels, kLabel, "/dev/full"),
              "Problemas ao abrir conexão com a porta /dev/full da impressora !");
    EXPECT_EQ(failureOf(channels, kLabel, folder.file("no/such/folder")),
              "Problemas ao abrir conexão com a porta " + folder.file("no/such/folder") + " da impressora !");
    EXPECT_EQ(failureOf(channels, kLabel, "tcp://127.0.0.1"),
              "Problemas ao abrir conexão com a porta tcp://127.0.0.1 da impressora !");
}

struct PrinterFault {
    const char* name;
    FakeTcpPrinter::Mode mode;
    size_t limit;
    size_t labelSize = 0;  // 0: the usual small label
    friend void PrintTo(const PrinterFault& fault, std::ostream* out) { *out << fault.name; }
};

class EnviarTextoPrinterFault : public OutputChannelsTest,
                                public ::testing::WithParamInterface<PrinterFault> {};

// An offline or broken network printer fails within the configured timeout,
// with the routine's message, and leaves no connection open.
TEST_P(EnviarTextoPrinterFault, GivesTheMessageWithinTheTimeout) {
    FakeTcpPrinter printer(GetParam().mode, GetParam().limit);
    int descriptors = kirva::test::openDescriptors();
    auto started = std::chrono::steady_clock::now();
    const std::string text = GetParam().labelSize ? std::string(GetParam().labelSize, 'x') : kLabel;
    EXPECT_EQ(failureOf(channels, text, printer.portString()),
              "Problemas ao abrir conexão com a porta " + printer.portString() + " da impressora !");
    EXPECT_LT(std::chrono::steady_clock::now() - started, 5s);
    EXPECT_EQ(kirva::test::openDescriptors() - static_cast<int>(printer.heldConnections()), descriptors);
}

INSTANTIATE_TEST_SUITE_P(
    Printers, EnviarTextoPrinterFault,
    ::testing::Values(PrinterFault{"Refuses", FakeTcpPrinter::Mode::Refuse, 0},
                      PrinterFault{"HangsUp", FakeTcpPrinter::Mode::HangUp, 0},
                      PrinterFault{"HangsUpMidLabel", FakeTcpPrinter::Mode::HangUpAfter, 8},
                      // A small label a stalled printer has in its buffers is delivered.
                      PrinterFault{"StallsOnALargeLabel", FakeTcpPrinter::Mode::Stall, 0, 16 << 20}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kirva::printing::test
