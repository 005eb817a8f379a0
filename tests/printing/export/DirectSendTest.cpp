// Direct-send mode: a field holding hexadecimal UTF-16 text switches the whole
// label to one text sent straight to the printer, records no longer separated
// by line ends, the text in UTF-8.

#include <gtest/gtest.h>

#include <optional>

#include "printing/export/ExportLayoutBuilder.h"
#include "printing/export/ExportRendering.h"
#include "support/DatabaseFixture.h"
#include "support/FakeTcpPrinter.h"

namespace kirva::printing {
namespace {

using test::FakeTcpPrinter;

// "Açã" as UTF-16 little-endian, two hexadecimal digits per byte.
const char* const kHexData = "select '4100E700E300' NOME_HEX, 'Lote 7' LOTE from dual";

class DirectSendTest : public test::DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        if (IsSkipped()) return;
        builder.write({1,
                       kHexData,
                       {{1, 1, {{"C", "^XA", 4.0}, {"U", "NOME_HEX", 12.0, "", 1}}},
                        {2, 0, {{"C", "^FD"}, {"V", "LOTE"}, {"C", " ^XZ "}}}}});
        dados.emplace("Data_Base");
        dados->setSql(kHexData);
        dados->open();
    }

    test::ExportLayoutBuilder builder;
    std::optional<db::Query> dados;  // on the test's connection, once it exists
};

TEST_P(DirectSendTest, UnicodeFieldSendsTheWholeLabelAsOneDecodedText) {
    ExportRendering rendering("Data_Base", 1);
    ASSERT_TRUE(rendering.open(*dados, kHexData));
    EXPECT_TRUE(rendering.directSend());
    EXPECT_NE(rendering.formattingSql().find("AS X1UNICODE"), std::string::npos);

    FakeTcpPrinter printer;
    EXPECT_TRUE(rendering.sendDirect(printer.portString(), OutputChannels::system()));
    EXPECT_EQ(printer.waitForJobs(1), std::vector<std::string>{"^XA Açã^FDLote 7 ^XZ \r\n"});
}

TEST_P(DirectSendTest, FailedSendIsReportedWithoutRaising) {
    ExportRendering rendering("Data_Base", 1);
    ASSERT_TRUE(rendering.open(*dados, kHexData));
    FakeTcpPrinter refusing(FakeTcpPrinter::Mode::Refuse);
    EXPECT_FALSE(rendering.sendDirect(refusing.portString(), OutputChannels::system()));
}

KIRVA_INSTANTIATE_BACKENDS(DirectSendTest);

}  // namespace
}  // namespace kirva::printing
