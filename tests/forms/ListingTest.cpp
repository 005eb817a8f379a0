// The listing and the house report frame over real product rows: column
// placement and the portrait/landscape fit rule, alignments per grid kind,
// hidden columns, the logo read once and never failing, preview and PDF.

#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include "db/Dataset.h"
#include "forms/listing/ListingPrinter.h"
#include "forms/listing/TF_Listagem5.h"
#include "support/DatabaseFixture.h"
#include "support/ScriptedPrompter.h"
#include "ui/DatasetModel.h"
#include "ui/DbGrid.h"
#include "ui/GridBandedTableView.h"
#include "ui/GridTableView.h"

namespace kirva::forms {
namespace {

using db::ColumnClass;

// Gives each test two products, an open dataset on them and a model with captions that differ from
// the field names. Tests that pass column lists use the dataset directly; those for the grid
// overloads go through the model.
class ListingTest : public test::DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        // Skipping ends only the base class's SetUp, so this one must stop by itself before it
        // uses the database.
        if (IsSkipped()) return;
        // One fractional and one whole weight, so that the report has to print both 1.25 and 20.
        exec(
            "INSERT INTO kirva_ven.produto (sequencial_produto, codigo_produto, descricao, peso_liquido) "
            "VALUES (1, 'P-100', 'Picanha resfriada', 1.25)");
        exec(
            "INSERT INTO kirva_ven.produto (sequencial_produto, codigo_produto, descricao, peso_liquido) "
            "VALUES (2, 'P-200', 'Alcatra', 20)");
        products = std::make_unique<db::Dataset>(connection);
        products->query().setSql(
            "select sequencial_produto, codigo_produto, descricao, peso_liquido from kirva_ven.produto "
            "order by sequencial_produto");
        products->open();
        model = std::make_unique<ui::DatasetModel>(
            *products, std::vector<ui::ColumnBinding>{{"SEQUENCIAL_PRODUTO", "Seq"},
                                                      {"CODIGO_PRODUTO", "Código"},
                                                      {"DESCRICAO", "Descrição"},
                                                      {"PESO_LIQUIDO", "Peso"}});
    }

    // The field name doubles as the caption, which lets a test tell from the caption which column
    // it has.
    static ListingColumn column(double width, const std::string& field = "DESCRICAO",
                                ColumnClass type = ColumnClass::Text, bool hidden = false) {
        return {QString::fromStdString(field), width, field, type, hidden};
    }
    // The left edges of the captions, in listing order; a dropped column has no entry.
    static std::vector<double> lefts(const TF_Listagem5& listing) {
        std::vector<double> out;
        for (const QRLabel* caption : listing.columnCaptions()) out.push_back(caption->left);
        return out;
    }

    // The model is built on the dataset and declared after it, so it is destroyed first.
    std::unique_ptr<db::Dataset> products;
    std::unique_ptr<ui::DatasetModel> model;
    test::ScopedPrompter prompter;
};

// Columns are placed from left to right with a gap of 10 units, up to 718 in portrait and 1046 in
// landscape. One that passes the portrait limit turns the frame; one that passes the landscape
// limit too is left out.
TEST_P(ListingTest, ColumnsFitPortraitThenTurnTheFrameToLandscapeOnceAndDropWhatFitsInNeither) {
    struct Case {
        const char* name;
        std::vector<double> widths;
        std::vector<double> expectedLefts;
        bool landscape;
    };
    // Widths 300, 300 and 98 start at 0, 310 and 620 and end at 718; with 99 the end is 719 and
    // the frame turns. In the third case 620 + 500 = 1120 passes 1046, so that column is dropped
    // and uses no space: the next one, 200 wide, starts at 620 as well. In the last case 1100 fits
    // nowhere, and the column of 50 starts at 0 in a frame already turned.
    const Case cases[] = {
        {"fits portrait", {300, 300, 98}, {0, 310, 620}, false},  // ends at 718 exactly
        {"one unit more turns", {300, 300, 99}, {0, 310, 620}, true},
        {"too wide for landscape, then a narrower one", {300, 300, 500, 200}, {0, 310, 620}, true},
        {"too wide even alone", {1100, 50}, {0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new listing for each case, since a frame once turned would carry its landscape
        // positions into the next.
        TF_Listagem5 listing;
        std::vector<ListingColumn> columns;
        for (double width : c.widths) columns.push_back(column(width));
        listing.CriaRelatorio(products.get(), columns, GridKind::Plain);
        EXPECT_EQ(lefts(listing), c.expectedLefts);
        EXPECT_EQ(listing.landscape(), c.landscape);
        // 328 is the difference between the two widths, 1046 - 718. The labels on the right move
        // by it, while QRLabel4 stays at the left edge.
        const double shift = c.landscape ? 328 : 0;
        EXPECT_EQ(listing.QRLabel5->left, 393 + shift);
        EXPECT_EQ(listing.QRSysData1->left, 451 + shift);
        EXPECT_EQ(listing.QRLabel6->left, 610 + shift);
        EXPECT_EQ(listing.QRSysData2->left, 668 + shift);
        EXPECT_EQ(listing.QRLabel4->left, 0);
        // Captions and fields are paired by index, so their number is settled before the loop
        // reads both.
        ASSERT_EQ(listing.columnFields().size(), c.expectedLefts.size());
        for (std::size_t i = 0; i < c.expectedLefts.size(); ++i) {
            EXPECT_EQ(listing.columnFields()[i]->left, listing.columnCaptions()[i]->left);
            EXPECT_EQ(listing.columnFields()[i]->width, listing.columnCaptions()[i]->width);
        }
    }
}

// Alignment comes from the grid kind and the class given with each column, not from the data. DATA
// and FOTO are not even in the product query, which does no harm here because no document is
// built.
TEST_P(ListingTest, AlignmentsAndHiddenColumnsFollowTheGridKind) {
    const std::vector<ListingColumn> columns{
        column(60, "SEQUENCIAL_PRODUTO", ColumnClass::Number), column(80, "DESCRICAO", ColumnClass::Text),
        column(80, "CODIGO_PRODUTO", ColumnClass::Text, true), column(80, "DATA", ColumnClass::DateTime),
        column(80, "FOTO", ColumnClass::Other)};
    struct Case {
        GridKind kind;
        std::vector<bool> rightAligned;
    };
    // A plain grid sets only numbers to the right. The two views also set text and dates there and
    // leave just the class Other on the left. The banded view drops the hidden column, so it has
    // four entries and not five.
    const Case cases[] = {{GridKind::Plain, {true, false, false, false, false}},
                          {GridKind::TableView, {true, true, true, true, false}},
                          {GridKind::BandedView, {true, true, true, false}}};  // hidden column not listed
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        TF_Listagem5 listing;
        listing.CriaRelatorio(products.get(), columns, c.kind);
        const auto captions = listing.columnCaptions();
        ASSERT_EQ(captions.size(), c.rightAligned.size());
        for (std::size_t i = 0; i < captions.size(); ++i) {
            EXPECT_EQ(captions[i]->alignment.testFlag(Qt::AlignRight), c.rightAligned[i]) << i;
            EXPECT_EQ(listing.columnFields()[i]->alignment, captions[i]->alignment);
            EXPECT_TRUE(captions[i]->font.bold());
        }
        // With the hidden column gone, everything behind it moves up by one: index 2 is DATA in
        // the banded view and CODIGO_PRODUTO in the others.
        EXPECT_EQ(captions[2]->text, c.kind == GridKind::BandedView ? "DATA" : "CODIGO_PRODUTO");
    }
}

// Takes the columns from a real grid instead of a list. Captions come from the model's bindings
// and widths from the grid, and the printed values from the dataset behind the model.
TEST_P(ListingTest, TheGridOverloadsListTheViewsColumnsWithTheirCaptionsWidthsAndValues) {
    ui::DbGrid grid;
    grid.setModel(model.get());
    grid.setColumnWidth(0, 50);
    grid.setColumnWidth(2, 200);
    grid.setColumnHidden(1, true);  // hidden on screen, still listed
    TF_Listagem5 listing;
    listing.CriaRelatorio(&grid);
    // The title is set after the columns and before document(), which reads the label when it
    // builds the pages.
    listing.QRLabel1->text = "Listagem Produtos";
    const auto captions = listing.columnCaptions();
    ASSERT_EQ(captions.size(), 4u);
    EXPECT_EQ(captions[0]->text, "Seq");
    EXPECT_EQ(captions[0]->width, 50);
    EXPECT_EQ(captions[1]->text, "Código");
    EXPECT_EQ(captions[2]->width, 200);
    EXPECT_FALSE(captions[2]->alignment.testFlag(Qt::AlignRight));  // text in a plain grid
    EXPECT_TRUE(captions[3]->alignment.testFlag(Qt::AlignRight));   // number

    const report::ReportDocument document = listing.document();
    ASSERT_EQ(document.pages.size(), 1u);
    const QStringList texts = document.pages[0].texts();
    // Whole items are compared, so the blank in front of KIRVA is part of the expected text. P-100
    // shows that the hidden column prints its values too.
    for (const char* expected :
         {"Listagem Produtos", "Seq", "Descrição", "P-100", "Picanha resfriada", "1.25", "Alcatra", "20",
          " KIRVA - Sistemas Corporativos", "Emissão:", "Página:", "1"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(expected))) << expected;
    // Paper and margins are in millimetres: A4 upright with 10 on the sides.
    EXPECT_EQ(document.setup.paper, QSizeF(210, 297));
    EXPECT_EQ(document.setup.left, 10);
    EXPECT_EQ(document.setup.bottom, 10);

    ui::GridTableView view;
    view.setModel(model.get());
    TF_Listagem5 viewListing;
    viewListing.CriaRelatorio(&view);
    ASSERT_EQ(viewListing.columnCaptions().size(), 4u);
    // The same model and column as in the plain grid, where this text was on the left.
    EXPECT_TRUE(viewListing.columnCaptions()[2]->alignment.testFlag(Qt::AlignRight));  // text in a view
}

TEST_P(ListingTest, ABandedViewListsOnlyItsVisibleColumns) {
    ui::GridBandedTableView view;
    view.setModel(model.get());
    view.setColumnHidden(0, true);
    TF_Listagem5 listing;
    listing.CriaRelatorio(&view);
    const auto captions = listing.columnCaptions();
    ASSERT_EQ(captions.size(), 3u);
    // With column 0 hidden the second column becomes the first of three.
    EXPECT_EQ(captions[0]->text, "Código");
    EXPECT_TRUE(captions[0]->alignment.testFlag(Qt::AlignRight));  // text in a grid view
}

// F_Listagem5 points to the listing only while its preview is open and is null again afterwards,
// so whatever needs it has to run within the dialog.
TEST_P(ListingTest, ThePrintedListingIsTheLibraryWideOneWhileItsPreviewShows) {
    ui::GridTableView view;
    view.setModel(model.get());
    TF_Listagem5* during = nullptr;
    QStringList texts;
    prompter->onDialog = [&](QDialog&) {
        during = F_Listagem5;
        ASSERT_NE(during, nullptr);
        // The texts are copied out here, because the listing cannot be reached through F_Listagem5
        // once printListing() has returned.
        texts = during->document().pages.at(0).texts();
    };
    printListing({nullptr, &view, nullptr, "Listagem Produtos"});
    // Only the pointer's value is checked; it must not be followed any more at this point.
    EXPECT_NE(during, nullptr);
    EXPECT_EQ(F_Listagem5, nullptr);
    EXPECT_TRUE(texts.contains("Listagem Produtos"));
    EXPECT_TRUE(texts.contains("Alcatra"));
    ASSERT_EQ(prompter->count("dialog"), 1);
    EXPECT_EQ(prompter->shown[0].text, "ReportPreview");
    printListing({});  // no grid: nothing shown
    // The count runs on over both calls, so it stays at one when the second shows nothing.
    EXPECT_EQ(prompter->count("dialog"), 1);
}

TEST_P(ListingTest, AGridWithoutDatasetGivesHeaderAndFooterOnly) {
    ui::DbGrid grid;
    TF_Listagem5 listing;
    listing.CriaRelatorio(&grid);
    // The cast chooses the overload for grid views. A null view is accepted and adds no columns,
    // like the grid without a model before it.
    listing.CriaRelatorio(static_cast<ui::GridTableView*>(nullptr));
    EXPECT_TRUE(listing.columnCaptions().empty());
    const report::ReportDocument document = listing.document();
    ASSERT_EQ(document.pages.size(), 1u);
    EXPECT_TRUE(document.pages[0].texts().contains("Título do Relatório"));  // no title given
    EXPECT_TRUE(document.pages[0].texts().contains("Página:"));
}

// The source is asked once for each listing, whatever comes of it. A missing, unreadable or
// failing logo leaves the picture empty, and the report is built all the same.
TEST_P(ListingTest, TheLogoIsReadOncePerReportAndNeverFailsIt) {
    QImage red(8, 4, QImage::Format_RGB32);
    red.fill(Qt::red);
    QByteArray png;
    // Encodes the picture in memory, so the test needs no image file.
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    red.save(&buffer, "PNG");
    const db::Blob logo(png.begin(), png.end());

    struct Case {
        const char* name;
        std::function<std::optional<db::Blob>()> source;
        bool shown;
    };
    const Case cases[] = {
        {"company logo", [&] { return std::optional<db::Blob>(logo); }, true},
        {"no logo", [] { return std::optional<db::Blob>(); }, false},
        {"unreadable bytes",
         [] {
             return std::optional<db::Blob>(db::Blob{1, 2, 3});
         },
         false},
        {"failing source", []() -> std::optional<db::Blob> { throw std::runtime_error("sem conexão"); },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int reads = 0;
        TF_Listagem5 listing;
        listing.logoSource = [&] {
            // Counted before the source is called, so an attempt that throws counts as a read too.
            ++reads;
            return c.source();
        };
        std::vector<ListingColumn> columns{column(100)};
        listing.CriaRelatorio(products.get(), columns, GridKind::Plain);
        // Eighty more rows push the listing past one page, so that a read for every page would
        // show in the count.
        for (int i = 0; i < 80; ++i)
            exec(
                "INSERT INTO kirva_ven.produto (sequencial_produto, descricao) "
                "VALUES (" +
                std::to_string(100 + i) + ", 'x')");
        // The rows were inserted behind the dataset's back; it sees them only after a refresh.
        products->refresh();
        report::ReportDocument document;
        ASSERT_NO_THROW(document = listing.document());
        EXPECT_GT(document.pages.size(), 1u);
        // A second document from the same listing must reuse the first outcome, even when that was
        // no logo or an error.
        ASSERT_NO_THROW(listing.document());
        EXPECT_EQ(reads, 1);
        EXPECT_EQ(listing.QRImage1->picture.isNull(), !c.shown);
        // The next case inserts the same keys, 100 to 179, so they have to be gone by then.
        exec("DELETE FROM kirva_ven.produto WHERE sequencial_produto >= 100");
        products->refresh();
    }
    TF_Listagem5 disabled;  // a disabled logo box is never loaded
    int reads = 0;
    // The comma expression counts the call and then returns no logo.
    disabled.logoSource = [&] { return ++reads, std::optional<db::Blob>(); };
    disabled.QRImage1->enabled = false;
    disabled.document();
    EXPECT_EQ(reads, 0);
}

TEST_P(ListingTest, PreviewAndPdfOfALandscapeListing) {
    TF_Listagem5 listing;
    // The second column would run from 410 to 810, past 718, which turns the page.
    std::vector<ListingColumn> columns{column(400, "DESCRICAO"), column(400, "CODIGO_PRODUTO")};
    listing.CriaRelatorio(products.get(), columns, GridKind::Plain);
    ASSERT_TRUE(listing.landscape());
    const report::ReportDocument document = listing.document();
    EXPECT_EQ(document.setup.paper, QSizeF(297, 210));
    // The page number sits at the right edge of the landscape band.
    for (const report::ReportItem& item : document.pages[0].items) {
        if (item.text == "1" && item.alignment.testFlag(Qt::AlignRight)) {
            // The right edge of the band lies 1046 units from the left margin of 10 mm, converted
            // to millimetres.
            EXPECT_NEAR(item.rect.right(), 10 + 1046 * kMmPerUnit, 0.01);
        }
    }

    QTemporaryDir folder;
    const QString pdf = folder.filePath("listagem.pdf");
    listing.writePdf(pdf);
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // A PDF file begins with this signature, so more than an empty file was written.
    EXPECT_TRUE(file.read(5).startsWith("%PDF"));

    listing.Preview();
    ASSERT_EQ(prompter->count("dialog"), 1);
    EXPECT_EQ(prompter->shown[0].text, "ReportPreview");
    EXPECT_EQ(prompter->shown[0].title, "Visualização");
}

KIRVA_INSTANTIATE_BACKENDS(ListingTest);

}  // namespace
}  // namespace kirva::forms
