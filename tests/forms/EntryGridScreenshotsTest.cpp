// Renders docs/screenshots of the entry-grid base form (a list screen with its
// grid table view), the listing its print button makes, and the criteria
// filter dialog with two criteria, in the three languages. Runs only when
// KIRVA_SCREENSHOTS_DIR names the folder to write (scripts/screenshots.sh).

#include <gtest/gtest.h>

#include <QDir>
#include <cstdlib>

#include "EntryGridFixture.h"
#include "forms/entrygrid/ListingHook.h"
#include "forms/listing/TF_Listagem5.h"
#include "forms/report/ReportRenderer.h"
#include "support/ScreenshotFolder.h"
#include "ui/LanguageDispatcher.h"

namespace kirva::forms::test {
namespace {

class EntryGridScreenshotsTest : public EntryGridTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(kirva::test::openScreenshotFolder(folder));
        EntryGridTest::SetUp();
    }

    void save(QWidget& widget, const QString& name) {
        QApplication::processEvents();
        EXPECT_TRUE(widget.grab().save(folder.filePath(name + ".png"))) << name.toStdString();
    }

    QDir folder;
};

TEST_P(EntryGridScreenshotsTest, RendersTheBaseFormItsListingAndTheFilterInTheThreeLanguages) {
    ui::LanguageDispatcher dispatcher;
    const std::tuple<int, QString, QString> languages[] = {
        {1, "pt", "Inconsistências"}, {2, "es", "Inconsistencias"}, {3, "en", "Inconsistencies"}};
    for (const auto& [language, code, title] : languages) {
        dispatcher.setActiveLanguage(language);
        QApplication::processEvents();
        auto form = createForm<ProbeList>();
        form->grid->hide();
        form->edit->hide();
        form->cxGridTV = form->view;
        form->resize(620, 300);
        form->show();
        form->setWindowTitle(title);
        const int widths[] = {70, 90, 90, 300};
        for (int column = 0; column < 4; ++column) form->view->setColumnWidth(column, widths[column]);
        form->view->setFocus();
        save(*form, "entry-grid-" + code);

        // The listing B_Print makes from the assigned grid, first page.
        auto previous = setListingPrinter([&, code = code](const GridListing& listing) {
            TF_Listagem5 report;
            report.CriaRelatorio(listing.tableView);
            report.QRLabel1->text = listing.title;
            const QImage page = report::ReportRenderer::pageImage(report.document(), 0, 96);
            EXPECT_TRUE(page.save(folder.filePath("entry-grid-listagem-" + code + ".png")));
        });
        form->B_Print->click();
        setListingPrinter(previous);

        // The filter dialog over the saved criteria.
        const char* rows[][5] = {{"E", "ESPECIE", "IGUAL", "NF-e", ""},
                                 {"OU", "DATA", "ENTRE", "01/02/2024", "29/02/2024"}};
        for (const auto& row : rows) {
            form->Q_Criterio_Filtro2.append();
            for (std::size_t i = 0; i < 5; ++i) form->Q_Criterio_Filtro2.setValue(i, db::Value(row[i]));
            form->Q_Criterio_Filtro2.post();
        }
        prompter->onDialog = [&, code = code](QDialog& dialog) { save(dialog, "filtro-" + code); };
        prompter->dialogResults = {QDialog::Rejected};
        form->B_FiltroClick();
        prompter->onDialog = nullptr;
    }
    dispatcher.setActiveLanguage(1);
}

INSTANTIATE_TEST_SUITE_P(Sqlite, EntryGridScreenshotsTest, ::testing::Values(db::Backend::Sqlite),
                         kirva::test::backendName);

}  // namespace
}  // namespace kirva::forms::test
