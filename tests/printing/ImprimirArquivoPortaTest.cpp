// Label files of export layouts to a port: joined lines, the code page, and
// each failure's own message.

#include <filesystem>

#include "OutputChannelsFixture.h"

namespace kirva::printing::test {
namespace {

using namespace std::chrono_literals;

// Sends small label files through imprimirArquivoPorta to a scratch file that takes the part of a
// port, or to a fake network printer, and compares the bytes that arrive. The routine returns true
// when it failed, so EXPECT_FALSE marks a send that worked. What the operator would see lands in
// the recording sink, which has to stay empty after a success. The fixture builds a new folder,
// channels and sink for each test, so nothing carries over between them.
TEST_F(OutputChannelsTest, FileLinesReachThePortAsOneLine) {
    std::string file = folder.write("etiqueta_1", "A\r\nB\nC\r\n");
    std::string port = folder.file("port");
    EXPECT_FALSE(channels.imprimirArquivoPorta(file, port, sink));
    EXPECT_EQ(ScratchFolder::read(port), "ABC\r\n");
    EXPECT_TRUE(sink.messages.empty());
}

// Bytes of the code page pass unchanged, whichever of the two is configured.
TEST_F(OutputChannelsTest, CodePageBytesPassUnchanged) {
    // 0x80 stands for different characters in the two code pages and 0x81 has none in
    // Windows-1252, so a detour through Unicode could change or lose them.
    std::string bytes = "^FD\xC9tiqueta \x80 \xE7\x81\xFF^FS";
    std::string file = folder.write("etiqueta_2", bytes + "\r\n^XZ");
    for (const char* page : {"Windows-1252", "ISO-8859-1"}) {
        platform::Settings withPage(settingsFile(std::string("CodePage=") + page + "\n"));
        OutputChannels pageChannels(
            OutputServices{withPage, devices, tcpPrinters, spooler, textPrinter, selection});
        EXPECT_FALSE(pageChannels.imprimirArquivoPorta(file, folder.file("port"), sink));
        // Both passes write to the same port file and one copy of the label is expected, so a send
        // has to replace what the file held, not append to it.
        EXPECT_EQ(ScratchFolder::read(folder.file("port")), bytes + "^XZ\r\n") << page;
    }
}

TEST_F(OutputChannelsTest, AnEmptyFileSendsNothingAndSucceeds) {
    // A file of nothing but line ends joins to an empty text, so it has to behave like the file of
    // zero bytes.
    for (const char* content : {"", "\r\n\r\n"}) {
        std::string file = folder.write("etiqueta_3", content);
        EXPECT_FALSE(channels.imprimirArquivoPorta(file, folder.file("port"), sink));
    }
    // The port file must not even be created: with nothing to send, the port is left unopened.
    EXPECT_FALSE(std::filesystem::exists(folder.file("port")));
    EXPECT_TRUE(sink.messages.empty());
}

TEST_F(OutputChannelsTest, AMissingFileFailsSilently) {
    EXPECT_TRUE(channels.imprimirArquivoPorta(folder.file("etiqueta_404"), folder.file("port"), sink));
    // The folder itself exists but is no label file; it fails as quietly as a missing one.
    EXPECT_TRUE(channels.imprimirArquivoPorta(folder.path().string(), folder.file("port"), sink));
    EXPECT_TRUE(sink.messages.empty());
    EXPECT_FALSE(std::filesystem::exists(folder.file("port")));
}

// /proc/self/mem exists and opens, but reading it at its start fails.
TEST_F(OutputChannelsTest, AnUnreadableFileShowsTheReadMessage) {
    EXPECT_TRUE(channels.imprimirArquivoPorta("/proc/self/mem", folder.file("port"), sink));
    std::vector<Message> expected{{"Problemas ao ler o arquivo de impressão \"/proc/self/mem\"!", 20, true}};
    EXPECT_EQ(sink.messages, expected);
    EXPECT_FALSE(std::filesystem::exists(folder.file("port")));
}

TEST_F(OutputChannelsTest, ANetworkPrinterGetsTheFileText) {
    FakeTcpPrinter printer;
    std::string file = folder.write("etiqueta_5", "^XA\r\n^FD\xE9^FS\r\n^XZ\r\n");
    EXPECT_FALSE(channels.imprimirArquivoPorta(file, printer.portString(), sink));
    EXPECT_EQ(printer.waitForJobs(1), std::vector<std::string>{"^XA^FD\xE9^FS^XZ\r\n"});
}

// Each step of the port output has its own message; one failure shows one message.
TEST_F(OutputChannelsTest, EachPortStepHasItsMessage) {
    std::string file = folder.write("etiqueta_6", "^XA^XZ");
    // More than a stalled printer's window takes, less than the send buffer holds:
    // every write succeeds and the bytes cannot all leave by the close.
    std::string unsent = folder.write("etiqueta_7", std::string(12000, 'x'));
    FakeTcpPrinter refusing(FakeTcpPrinter::Mode::Refuse);
    FakeTcpPrinter stalled(FakeTcpPrinter::Mode::Stall);
    struct Case {
        std::string port;
        std::string message;
    };
    // The first three ports fail on opening. /dev/full opens normally and refuses the write, which
    // reaches the second message, and the stalled printer fails only at the close.
    std::vector<Case> cases{
        {folder.file("no/such/folder"),
         "Problemas ao abrir a porta " + folder.file("no/such/folder") + " da impressora !"},
        {"LPT2", "Problemas ao abrir a porta LPT2 da impressora !"},
        {refusing.portString(), "Problemas ao abrir a porta " + refusing.portString() + " da impressora !"},
        {"/dev/full", "Problemas ao enviar dados para a impressora !"},
        {stalled.portString(), "Problemas ao fechar a conexão com a impressora !"},
    };
    const std::string stalledPort = stalled.portString();
    for (const Case& item : cases) {
        RecordingSink messages;
        // The stalled printer runs in this process, so the connections it holds are subtracted on
        // both sides of the call; otherwise its own descriptors would look like ones the channels
        // left open.
        int descriptors = kirva::test::openDescriptors() - static_cast<int>(stalled.heldConnections());
        auto started = std::chrono::steady_clock::now();
        EXPECT_TRUE(
            channels.imprimirArquivoPorta(item.port == stalledPort ? unsent : file, item.port, messages))
            << item.port;
        // The configured timeout is 200 ms, so five seconds leaves room for a slow machine and
        // still catches a send that hangs.
        EXPECT_LT(std::chrono::steady_clock::now() - started, 5s) << item.port;
        std::vector<Message> expected{{item.message, 20, true}};
        EXPECT_EQ(messages.messages, expected) << item.port;
        EXPECT_EQ(kirva::test::openDescriptors() - static_cast<int>(stalled.heldConnections()), descriptors)
            << item.port;
    }
}

}  // namespace
}  // namespace kirva::printing::test
