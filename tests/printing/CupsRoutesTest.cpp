// The routes through the spooler: GENERIC printers, the text device of "TSPRN"
// and "PRN", and spooled label files.

#include <cerrno>
#include <filesystem>
#include <thread>

#include "OutputChannelsFixture.h"
#include "printing/output/PrinterPortError.h"

namespace kirva::printing::test {
namespace {

bool isPdf(const std::string& job) { return job.rfind("%PDF-", 0) == 0; }

const std::string kLabel = "^XA^FDAçúcar^FS^XZ";

// Both routines pick the first printer, in the system's order, whose name
// contains GENERIC in any case; the selection stays for later output.
TEST_F(CupsOutputChannelsTest, GenericSelectsTheFirstMatchingPrinter) {
    channels.enviarTextoImpressora(kLabel, "generic");
    EXPECT_EQ(onlyJob(generic1), kLabel) << "raw document: UTF-8, nothing appended";
    EXPECT_EQ(cups->jobTitles("Zebra_Generic_1"), std::vector<std::string>{"Spooler Document Name"});
    EXPECT_EQ(channels.currentPrinter(), "Zebra_Generic_1");

    std::string file = folder.write("etiqueta_7", "^XA\r\n^FD\xE7\r\n^XZ\r\n");  // Windows-1252 ç
    EXPECT_FALSE(channels.imprimirArquivoPorta(file, "GeNeRiC", sink));
    EXPECT_EQ(generic1.waitForJobs(2).back(), "^XA^FDç^XZ");
    EXPECT_TRUE(sink.messages.empty());
    EXPECT_TRUE(generic2.jobs().empty());
    EXPECT_TRUE(office.jobs().empty());
}

TEST_F(CupsOutputChannelsTest, WithoutAMatchTheCurrentPrinterPrints) {
    selection.select("Alpha_Office");
    channels.enviarImpressoraWindows("Datamax", kLabel);
    EXPECT_EQ(onlyJob(office), kLabel);
    EXPECT_EQ(channels.currentPrinter(), "Alpha_Office");
}

TEST_F(CupsOutputChannelsTest, TheDefaultPrinterIsCurrentUntilOneIsSelected) {
    cups->setDefault("Alpha_Office");
    channels.enviarImpressoraWindows("no such printer", kLabel);
    EXPECT_EQ(onlyJob(office), kLabel);
}

// A GENERIC printer that refuses the job, or no printer at all, is a failure
// with the port's message: the engine then undoes the label.
TEST_F(CupsOutputChannelsTest, GenericFailuresAreReported) {
    EXPECT_FALSE(channels.enviarImpressoraWindows("no such printer", kLabel)) << "no match, no default";
    cups->rejectJobs("Zebra_Generic_1");
    EXPECT_FALSE(channels.enviarImpressoraWindows("Generic", kLabel));
    try {
        channels.enviarTextoImpressora(kLabel, "Generic");
        ADD_FAILURE() << "a refused GENERIC job counted as printed";
    } catch (const PrinterPortError& e) {
        EXPECT_STREQ(e.what(), "Problemas ao abrir conexão com a porta Generic da impressora !");
    }
    std::string file = folder.write("etiqueta_14", "^XA^XZ");
    EXPECT_TRUE(channels.imprimirArquivoPorta(file, "GENERIC", sink));
    std::vector<Message> expected{
        {"Problemas ao abrir conexão com a porta GENERIC da impressora !", 20, true}};
    EXPECT_EQ(sink.messages, expected);
    EXPECT_TRUE(generic1.jobs().empty());
}

// "TSPRN" draws on the text device of the current printer; "PRN" does so for
// label files only, while a label text goes to the PRN device.
TEST_F(CupsOutputChannelsTest, TsprnAndPrnUseTheTextDevice) {
    selection.select("Alpha_Office");
    channels.enviarTextoImpressora(kLabel, "TSPRN");
    EXPECT_TRUE(isPdf(onlyJob(office)));

    folder.write("prn", "");
    channels.enviarTextoImpressora(kLabel, "PRN");
    EXPECT_EQ(ScratchFolder::read(folder.file("prn")), kLabel + "\r\n");

    std::string file = folder.write("etiqueta_8", "^XA\r\n^XZ\r\n");
    EXPECT_FALSE(channels.imprimirArquivoPorta(file, "PRN", sink));
    EXPECT_FALSE(channels.imprimirArquivoPorta(file, "TSPRN", sink));
    auto jobs = office.waitForJobs(3);
    ASSERT_EQ(jobs.size(), 3u);
    EXPECT_TRUE(isPdf(jobs[1]) && isPdf(jobs[2]));
    EXPECT_TRUE(sink.messages.empty());
}

// A port string that names a printer the spooler lists gets a raw document
// there, never a file of that name; the names compare exactly.
TEST_F(CupsOutputChannelsTest, APrinterTheSpoolerListsIsAPort) {
    channels.enviarTextoImpressora(kLabel, "Alpha_Office");
    EXPECT_EQ(onlyJob(office), kLabel + "\r\n");
    EXPECT_FALSE(std::filesystem::exists("Alpha_Office"));
    EXPECT_THROW(channels.enviarTextoImpressora(kLabel, "alpha_office"), PrinterPortError);
    EXPECT_FALSE(std::filesystem::exists("alpha_office"));
}

TEST_F(CupsOutputChannelsTest, TheTextDeviceWithoutAPrinterFails) {
    selection.select("Removed_Printer");
    std::string file = folder.write("etiqueta_9", "^XA^XZ");
    EXPECT_TRUE(channels.imprimirArquivoPorta(file, "TSPRN", sink));
    std::vector<Message> expected{{"Problemas ao abrir a porta TSPRN da impressora !", 20, true}};
    EXPECT_EQ(sink.messages, expected);
}

TEST_F(CupsOutputChannelsTest, ASpooledFileArrivesByteForByte) {
    std::string bytes("^XA\r\n^FD\xC9\0^FS\r\n^XZ", 18);
    std::string file = folder.write("etiqueta_10", bytes);
    EXPECT_EQ(channels.imprimirArquivoSpool(file, "Zebra_Generic_2", sink), 0u);
    EXPECT_EQ(onlyJob(generic2), bytes);
    EXPECT_TRUE(sink.messages.empty());
    EXPECT_TRUE(std::filesystem::exists(file)) << "the print job deletes it, not the spooler route";
}

// The print job passes no printer name: the current printer takes the job.
TEST_F(CupsOutputChannelsTest, ASpooledFileWithoutPrinterGoesToTheCurrentOne) {
    channels.enviarImpressoraWindows("Generic", "first");
    std::string file = folder.write("etiqueta_11", "^XA^XZ");
    EXPECT_EQ(channels.imprimirArquivoSpool(file, "", sink), 0u);
    EXPECT_EQ(generic1.waitForJobs(2), (std::vector<std::string>{"first", "^XA^XZ"}));
}

// The engine prints from its worker threads: each route must work there too
// (libcups keeps its server per thread; the text device paints off the GUI thread).
TEST_F(CupsOutputChannelsTest, RoutesWorkFromAWorkerThread) {
    std::string file = folder.write("etiqueta_13", "^XA^XZ");
    std::uint32_t spooled = 1;
    std::thread worker([&] {
        channels.enviarTextoImpressora(kLabel, "GENERIC");
        spooled = channels.imprimirArquivoSpool(file, "", sink);
        channels.enviarTextoImpressora(kLabel, "TSPRN");
    });
    worker.join();
    EXPECT_EQ(spooled, 0u);
    auto jobs = generic1.waitForJobs(3);
    ASSERT_EQ(jobs.size(), 3u);
    EXPECT_EQ(jobs[0], kLabel);
    EXPECT_EQ(jobs[1], "^XA^XZ");
    EXPECT_TRUE(isPdf(jobs[2]));
    EXPECT_TRUE(sink.messages.empty());
}

TEST_F(CupsOutputChannelsTest, SpoolFailuresShowTheirMessageAndCode) {
    std::string file = folder.write("etiqueta_12", "^XA^XZ");

    EXPECT_EQ(channels.imprimirArquivoSpool(file, "", sink), 1030u);  // no default printer: not found
    EXPECT_EQ(channels.imprimirArquivoSpool(folder.file("etiqueta_404"), "Alpha_Office", sink),
              std::uint32_t(ENOENT));
    cups->rejectJobs("Alpha_Office");
    std::uint32_t rejected = channels.imprimirArquivoSpool(file, "Alpha_Office", sink);
    EXPECT_NE(rejected, 0u);

    std::vector<Message> expected{
        {"Impressora Padrão não localizada !\rCaso não exista impressora Padrão Instale uma ou use impressão "
         "diretamente para porta da Impressora selecionando por exemplo a porta \"LPT1\"!",
         9, true},
        {"Problemas ao transferir dados da impressão para fila de Impressão!\r\rCódigo Técnico do Erro => 2",
         9, true},
        {"Problemas ao adicionar a impressão na fila de Impressão!\r\rCódigo Técnico do Erro => " +
             std::to_string(rejected),
         9, true},
    };
    EXPECT_EQ(sink.messages, expected);
    EXPECT_TRUE(office.jobs().empty());
}

}  // namespace
}  // namespace kirva::printing::test
