// The free routines that the print job and the engine call: the process-wide
// channels over the system's services.

#include "OutputChannelsFixture.h"
#include "printing/output/PrinterPortError.h"
#include "support/TempFileFolders.h"

namespace kirva::printing::test {
namespace {

const auto* const kFileFolders = ::testing::AddGlobalTestEnvironment(new kirva::test::TempFileFolders);

TEST(OutputChannelsFreeRoutines, PrintThroughTheProcessWideChannels) {
    ScratchFolder folder;
    RecordingSink sink;
    enviarTextoImpressora("^XA^XZ", folder.file("port"));
    EXPECT_EQ(ScratchFolder::read(folder.file("port")), "^XA^XZ\r\n");

    std::string file = folder.write("etiqueta_1", "A\r\nB");
    EXPECT_FALSE(imprimirArquivoPorta(file, folder.file("port"), sink));
    EXPECT_EQ(ScratchFolder::read(folder.file("port")), "AB\r\n");

    EXPECT_THROW(enviarTextoImpressora("^XA^XZ", folder.file("no/such/folder")), PrinterPortError);
    EXPECT_TRUE(imprimirArquivoPorta(file, folder.file("no/such/folder"), sink));
    EXPECT_EQ(sink.messages.size(), 1u);
}

}  // namespace
}  // namespace kirva::printing::test
