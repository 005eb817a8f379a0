// kirva-label preview on the demo plant, on both backends: the label a request
// would print, filled by the print job's own path, drawn at each resolution and
// read back by a scanner, with nothing numbered, recorded or stamped.

#include <gmock/gmock.h>

#include <QImage>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>

#include "BarcodeReader.h"
#include "LabelTool.h"
#include "db/Query.h"
#include "schema/DemoLabels.h"
#include "schema/Schema.h"
#include "support/DatabaseFixture.h"
#include "support/ScratchFolder.h"

namespace kirva::tools {
namespace {

using nlohmann::json;

// Runs the label tool in-process against the fixture's database and keeps its exit code, output
// and error text for the checks. footprint() is taken before and after the drawing runs to show
// that the counted rows did not change.
class PreviewCommandTest : public kirva::test::DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        // A skip in the base SetUp only returns from that function, so it is tested here before
        // the connection is used.
        if (IsSkipped()) return;
        schema::installDemoPlant(*connection);
    }

    int preview(std::vector<std::string> args) {
        // Both streams are emptied for each run, so the JSON or the message checked afterwards
        // comes from the latest call alone.
        out.str("");
        err.str("");
        args.insert(args.begin(), {"preview", "--database", url});
        const int code = runLabelTool(args, out, err);
        // The tool registered its own session under the shared alias; give the fixture's back.
        db::ConnectionRegistry::instance().setAlias("Data_Base", connection);
        return code;
    }
    // Finds a layout's id by its description, so the tests don't depend on the ids the demo plant
    // hands out.
    std::string layout(const std::string& descricao) {
        db::Query q = query("select id_layout_exp from kirva_ven.layout_exp where descricao = :d");
        q.bindString("d", descricao);
        q.open();
        return q.field("ID_LAYOUT_EXP").asString();
    }
    // Everything a preview must leave as it was.
    std::string footprint() {
        // count(data_ultima_utilizacao) skips nulls, so stamping a layout that had no date raises
        // the third number, while the first two grow with new lots and pre-labels.
        return scalar("select count(*) from kirva_pcp.lote_entrada").asString() + "/" +
               scalar("select count(*) from kirva_pcp.pre_etiqueta").asString() + "/" +
               scalar("select count(data_ultima_utilizacao) from kirva_ven.layout_exp").asString();
    }

    kirva::test::ScratchFolder folder;
    std::ostringstream out, err;
};

TEST_P(PreviewCommandTest, DrawsTheDemoLabelsAtEachResolutionWithoutRecordingAnything) {
    const std::string box = scalar("select min(id_pre_etiqueta) from kirva_pcp.pre_etiqueta").asString();
    db::Query gs1 = query(schema::demo::productPreLabelSql());
    gs1.bindString("numero_caixa", box);
    gs1.open();
    // The text form puts parentheses around the GS1 identifiers, but the bar code doesn't carry
    // them: (01)0789 is scanned as 010789.
    std::string productScan;
    for (char c : gs1.field("BARRAS_GS1").asString())
        if (c != '(' && c != ')') productScan += c;
    ASSERT_EQ(productScan.size(), 51u) << productScan;  // (10), the only variable field, comes last

    // One request serves both layouts. qtdPC is expected as 7 copies of the quantity label, while
    // the product label stays at one.
    const std::string request = folder.write(
        "pedido.json", R"({"numeroCaixa": ")" + box + R"(", "qtdPC": 7, "codigoProduto": "1001"})");
    const std::string before = footprint();
    // The sizes follow whole dots per millimetre, not the nominal dpi: 812 / 8, 1218 / 12 and 2436
    // / 24 all give a width of 101.5 mm.
    const struct {
        std::string layout, dpi;
        QSize size;
        std::string scanned;
        int copies;
    } cases[] = {
        {layout("Pré-etiqueta produto"), "203", {812, 609}, productScan, 1},
        {layout("Pré-etiqueta produto"), "300", {1218, 914}, productScan, 1},
        {layout("Pré-etiqueta produto"), "600", {2436, 1827}, productScan, 1},
        {layout("Pré-etiqueta quantidade"), "203", {812, 406}, box, 7},
        {layout("Pré-etiqueta quantidade"), "600", {2436, 1218}, box, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layout + " at " + c.dpi);
        const std::string png = folder.file("label-" + c.layout + "-" + c.dpi + ".png");
        // ASSERT stops here on a failed run, whose output might not parse as JSON below.
        ASSERT_EQ(preview({"--layout", c.layout, "--request", request, "--out", png, "--dpi", c.dpi}), 0)
            << err.str();
        const json summary = json::parse(out.str());
        EXPECT_EQ(summary["warnings"], json::array());
        EXPECT_EQ(summary["rows"], 1);
        EXPECT_EQ(summary["copies"], c.copies);
        const QImage image(QString::fromStdString(png));
        EXPECT_EQ(image.size(), c.size);
        EXPECT_THAT(preview::test::readBarcodes(image.convertToFormat(QImage::Format_Grayscale8)),
                    ::testing::ElementsAre(c.scanned));
    }
    EXPECT_EQ(footprint(), before);
}

// Exit code 1 means the command line was understood but the label could not be drawn; 2 means the
// command line itself was refused.
TEST_P(PreviewCommandTest, RefusesWhatItCannotDraw) {
    const std::string png = folder.file("label.png");
    const std::string product = layout("Pré-etiqueta produto");
    // No such layout; an export-style layout; a request whose statement finds no row.
    EXPECT_EQ(preview({"--layout", "999", "--out", png}), 1);
    EXPECT_EQ(preview({"--layout", layout("Pré-etiqueta produto (layout de exportação)"), "--out", png}), 1);
    EXPECT_THAT(err.str(), ::testing::HasSubstr("não é um modelo"));
    EXPECT_EQ(preview({"--layout", product, "--request",
                       folder.write("none.json", R"({"numeroCaixa": "999999"})"), "--out", png}),
              1);
    EXPECT_THAT(err.str(), ::testing::HasSubstr("nenhuma linha"));
    // ^XZ ends a label in ZPL, so this box number would cut the template short if it were filled
    // in.
    EXPECT_EQ(preview({"--layout", product, "--request",
                       folder.write("bad.json", R"({"numeroCaixa": "1^XZ"})"), "--out", png}),
              1);
    // Bad command lines.
    EXPECT_EQ(preview({"--layout", product}), 2);
    EXPECT_EQ(preview({"--layout", "x", "--out", png}), 2);
    EXPECT_EQ(preview({"--layout", product, "--out", png, "--dpi", "150"}), 2);
    // The runs that name an output all share this path, so one check at the end shows that none of
    // them left a file.
    EXPECT_FALSE(std::filesystem::exists(png));
}

KIRVA_INSTANTIATE_BACKENDS(PreviewCommandTest);

}  // namespace
}  // namespace kirva::tools
