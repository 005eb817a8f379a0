// Renders the screenshots of the search dialogs and of a listing's first
// page in the three languages into docs/screenshots. Runs only when
// KIRVA_SCREENSHOTS_DIR names the folder to write (scripts/screenshots.sh).

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTest>
#include <cstdlib>

#include "db/Dataset.h"
#include "forms/listing/TF_Listagem5.h"
#include "forms/report/ReportRenderer.h"
#include "forms/search/TF_PesquisaGlobal.h"
#include "forms/search/TF_PesquisaGlobal2.h"
#include "forms/search/TF_PesquisaGlobal5.h"
#include "forms/search/TF_PesquisaGlobal5Report.h"
#include "support/DatabaseFixture.h"
#include "support/ScreenshotFolder.h"
#include "support/ScriptedPrompter.h"
#include "ui/DatasetModel.h"
#include "ui/DbGrid.h"
#include "ui/LanguageDispatcher.h"

namespace kirva::forms {
namespace {

// The text must keep starting with "select ": searchDialogs cuts off these seven characters to put
// a column of its own in front. The aliases are also the names that the listing's model asks for,
// in upper case.
const char* const kProducts =
    "select codigo_produto codigo, descricao nome, peso_liquido peso, ativo from kirva_ven.produto "
    "order by sequencial_produto";

class SearchScreenshotsTest : public test::DatabaseTest {
protected:
    // A fatal failure while opening the folder ends SetUp at the first line, before the database
    // is prepared.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(kirva::test::openScreenshotFolder(folder));
        DatabaseTest::SetUp();
        // Each value is text spliced into the INSERT, and only code and description get quotes, so
        // the first row becomes (1, '1010', 'Picanha bovina resfriada', 1.25, 1). Rows 3 and 6
        // have ativo 0, which gives the dialog with chkInativos something inactive to show.
        const char* rows[][5] = {{"1", "1010", "Picanha bovina resfriada", "1.25", "1"},
                                 {"2", "1020", "Alcatra completa", "6.8", "1"},
                                 {"3", "1030", "Costela minga", "12.4", "0"},
                                 {"4", "1040", "Fraldinha", "1.9", "1"},
                                 {"5", "1050", "Contrafilé", "4.35", "1"},
                                 {"6", "1060", "Maminha", "1.1", "0"}};
        for (const auto& r : rows)
            exec(std::string("INSERT INTO kirva_ven.produto (sequencial_produto, codigo_produto, descricao, "
                             "peso_liquido, ativo) VALUES (") +
                 r[0] + ", '" + r[1] + "', '" + r[2] + "', " + r[3] + ", " + r[4] + ")");
    }

    // Pending events are processed after the resize so that the layout has settled before the
    // widget is grabbed. A picture that can't be written fails the test under its name, but the
    // remaining ones are still made.
    void save(QWidget& widget, const QString& name) {
        widget.resize(760, 420);
        QApplication::processEvents();
        EXPECT_TRUE(widget.grab().save(folder.filePath(name + ".png"))) << name.toStdString();
    }

    // Open blocks in the prompter, so the picture is taken from onDialog and the scripted Rejected
    // then ends the dialog. The callbacks refer to local dialogs and to code, so each must be
    // replaced before the next Open.
    void searchDialogs(const QString& code) {
        TF_PesquisaGlobal5Report report;
        // Skipping seven characters turns the shared query into "select 0 sel, codigo_produto
        // codigo, ...", which adds the sel column for multiple selection.
        report.parametrosPesquisa.Sql = std::string("select 0 sel, ") + (kProducts + 7);
        report.parametrosPesquisa.utilizaMultiplasSelecao = true;
        prompter->onDialog = [&](QDialog&) {
            QTest::keyClick(report.chkInativos, Qt::Key_Space);  // inactive rows too, in red
            report.DataSource1->setMark(1, true);
            report.DataSource1->setMark(3, true);
            save(report, "pesquisa-global5-report-" + code);
        };
        prompter->dialogResults = {QDialog::Rejected};
        report.Open();

        TF_PesquisaGlobal5 five;
        prompter->onDialog = [&](QDialog&) { save(five, "pesquisa-global5-" + code); };
        prompter->dialogResults = {QDialog::Rejected};
        five.Open(kProducts, 1, 2, 3, pgWordSearch, "NOME");

        TF_PesquisaGlobal2 two;
        prompter->onDialog = [&](QDialog&) { save(two, "pesquisa-global2-" + code); };
        prompter->dialogResults = {QDialog::Rejected};
        two.Open(kProducts, 1, 2, 1, pgWordSearch);

        TF_PesquisaGlobal old;
        // This dialog takes its statement through its Query object rather than as an argument of
        // Open, so it must be set first. The typed word goes in at :WordSearch.
        old.Query().query().setSql(
            "select codigo_produto, descricao from kirva_ven.produto where upper(descricao) like "
            ":WordSearch");
        prompter->onDialog = [&](QDialog&) { save(old, "pesquisa-global-" + code); };
        prompter->dialogResults = {QDialog::Rejected};
        old.Open();
    }

    // Data runs from dataset to model to grid to report. Each object is declared after the one it
    // reads, so destruction in reverse order never leaves a reader without its source.
    void listing(const QString& code, const QString& title) {
        db::Dataset products(connection);
        products.query().setSql(kProducts);
        products.open();
        ui::DatasetModel model(
            products, {{"CODIGO", "Código"}, {"NOME", "Descrição"}, {"PESO", "Peso"}, {"ATIVO", "Ativo"}});
        ui::DbGrid grid;
        grid.setModel(&model);
        // One width for each of the model's four columns, set before CriaRelatorio reads the grid.
        const int widths[] = {80, 300, 80, 60};
        for (int column = 0; column < 4; ++column) grid.setColumnWidth(column, widths[column]);
        TF_Listagem5 report;
        report.CriaRelatorio(&grid);
        // The title has to be replaced before pageImage draws the document.
        report.QRLabel1->text = title;
        const QImage page = report::ReportRenderer::pageImage(report.document(), 0, 96);
        EXPECT_TRUE(page.save(folder.filePath("listagem-" + code + ".png")));
    }

    QDir folder;
    test::ScopedPrompter prompter;
};

// The language is switched before the dialogs are constructed. Each round writes five pictures
// with the code in their names, such as listagem-pt.png, so the three languages give fifteen.
TEST_P(SearchScreenshotsTest, RendersTheSearchDialogsAndAListingPageInTheThreeLanguages) {
    ui::LanguageDispatcher dispatcher;
    const std::tuple<int, QString, QString> languages[] = {
        {1, "pt", "Listagem Produtos"}, {2, "es", "Listado Productos"}, {3, "en", "Report Products"}};
    for (const auto& [language, code, title] : languages) {
        dispatcher.setActiveLanguage(language);
        QApplication::processEvents();
        searchDialogs(code);
        listing(code, title);
    }
}

// One backend is enough: the file names carry only the language, so a second backend would
// overwrite the same pictures.
INSTANTIATE_TEST_SUITE_P(Sqlite, SearchScreenshotsTest, ::testing::Values(db::Backend::Sqlite),
                         test::backendName);

}  // namespace
}  // namespace kirva::forms
