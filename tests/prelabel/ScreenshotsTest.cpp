// Renders the pre-label overview and the quantity screen on the demo plant in
// the three languages into docs/screenshots. Runs only when
// KIRVA_SCREENSHOTS_DIR names the folder to write (scripts/screenshots.sh).

#include <QDir>
#include <QTest>
#include <cstdlib>

#include "PreLabelScreenFixture.h"
#include "prelabel/quantity/TF_PreEtiquetaQuantidade.h"
#include "support/FakeTcpPrinter.h"
#include "support/ScreenshotFolder.h"
#include "ui/LanguageDispatcher.h"

namespace kirva::prelabel {
namespace {

// Adds the picture folder to the keyboard-driven screen fixture, with one helper that saves a
// widget and one that presses a key wherever the focus is.
class PreLabelScreenshotsTest : public PreLabelScreenTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(kirva::test::openScreenshotFolder(folder));
        PreLabelScreenTest::SetUp();
    }

    void save(QWidget& widget, const QString& name) {
        // The wait comes before the grab, so that repaints still pending from the last key or
        // resize reach the picture.
        settle(100);
        EXPECT_TRUE(widget.grab().save(folder.filePath(name + ".png"))) << name.toStdString();
    }

    // Takes an int so that Qt key codes and plain digits both fit: '1' is 49, which is also
    // Qt::Key_1.
    static void key(int k) {
        QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(k));
        settle();
    }

    QDir folder;
};

TEST_P(PreLabelScreenshotsTest, RendersTheOverviewAndTheQuantityScreenInTheThreeLanguages) {
    test::FakeTcpPrinter printer;
    ui::LanguageDispatcher dispatcher;
    const std::pair<int, QString> languages[] = {{1, "pt"}, {2, "es"}, {3, "en"}};
    for (const auto& [language, code] : languages) {
        dispatcher.setActiveLanguage(language);
        settle();
        auto overview = showOverview("Linha 02");
        // A maximised window is put back to normal first, since the size set next is meant for the
        // normal state.
        overview->setWindowState(Qt::WindowNoState);
        overview->resize(900, 360);
        overview->ComboBox1->setEditText(QString::fromStdString(printer.portString()));
        save(*overview, "pre-etiqueta-" + code);

        chooseLine(*overview, "Linha 03");
        prompter->answers = {ui::Button::Yes};
        // The handler must be in place before the Space key below opens the dialog.
        prompter->onDialog = [&](QDialog& dialog) {
            for (const char* row : {"10\r5\r", "12\r2\r", "24\r1\r"}) {
                // "10\r5\r" types 10 pieces, Enter, 5 labels, Enter.
                for (const char* c = row; *c; ++c) key(*c == '\r' ? static_cast<int>(Qt::Key_Return) : *c);
                // Down opens another row, and B_Print is disabled while a new row is being typed,
                // so the last row is left without it.
                if (std::string(row) != "24\r1\r") {
                    key(Qt::Key_Down);
                    key(Qt::Key_Home);
                }
            }
            QTest::keyClick(static_cast<TF_PreEtiquetaQuantidade&>(dialog).B_Print, Qt::Key_Space);
            // Taken after printing, so the picture shows the rows' states once they were sent.
            save(dialog, "pre-etiqueta-quantidade-" + code);
        };
        QTest::keyClick(overview->B_Filtro, Qt::Key_Space);
    }
}

INSTANTIATE_TEST_SUITE_P(Sqlite, PreLabelScreenshotsTest, ::testing::Values(db::Backend::Sqlite),
                         test::backendName);

}  // namespace
}  // namespace kirva::prelabel
