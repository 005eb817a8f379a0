// Renders the product pre-label screen of docs/screenshots on the demo plant's
// pieces line, in the three languages. Runs only when KIRVA_SCREENSHOTS_DIR
// names the folder to write (scripts/screenshots.sh).

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <cstdlib>

#include "db/Query.h"
#include "forms/TF_Global_Form5.h"
#include "prelabel/ProductFixture.h"
#include "prelabel/product/TF_PreEtiquetaProduto.h"
#include "schema/Schema.h"
#include "support/ScratchFolder.h"
#include "support/ScreenshotFolder.h"
#include "support/ScriptedPrompter.h"
#include "ui/LanguageDispatcher.h"

namespace kirva::prelabel::test {
namespace {

class ProductScreenshotsTest : public kirva::test::DatabaseTest {
protected:
    void SetUp() override {
        // The folder comes first: a fatal failure there returns at once, before the base fixture
        // and the demo plant are set up.
        ASSERT_NO_FATAL_FAILURE(kirva::test::openScreenshotFolder(folder));
        DatabaseTest::SetUp();
        schema::installDemoPlant(*connection);
        exec("BEGIN KIRVA.PKG_KIRVA.SET_EMPRESA(1); END;");
        // The demo plant's pieces line: the pieces table beside the list.
        overview.linha.idLinhaProducao = 1;
        overview.linha.codigoEmpresa = 1;
        overview.linha.idLayoutPreEtqProduto = 1.0;
        overview.linha.preEtiquetaQtdProdutos = true;
        overview.porta = "tcp://192.168.0.50:9100";
    }

    QDir folder;
    FakeOverview overview;
    kirva::test::ScopedPrompter prompter;
};

TEST_P(ProductScreenshotsTest, RendersTheProductScreenInTheThreeLanguages) {
    ui::LanguageDispatcher dispatcher;
    const std::pair<int, QString> languages[] = {{1, "pt"}, {2, "es"}, {3, "en"}};
    for (const auto& [language, code] : languages) {
        // The language is switched before the screen is created, with pending events handled in
        // between, so that the form is built with the new language in force.
        dispatcher.setActiveLanguage(language);
        QApplication::processEvents();
        auto screen = forms::createForm<TF_PreEtiquetaProduto>(overview);
        screen->setLinhaProducao(1);
        screen->resize(1180, 620);
        screen->show();
        screen->btnatualizar->click();
        // Marks the current row as chosen; post ends the edit, so the picture shows a stored row
        // and not one still being changed.
        screen->MainTable.setValue("SEL", 1.0);
        screen->MainTable.post();
        QApplication::processEvents();
        EXPECT_TRUE(screen->grab().save(folder.filePath("pre-etiqueta-produto-" + code + ".png")));
        screen->close();
    }
}

// The label preview beside the list (F7), following the chosen product.
TEST_P(ProductScreenshotsTest, RendersTheLabelPreviewInTheThreeLanguages) {
    kirva::test::ScratchFolder config;  // the pane's on/off choice goes here, not to the user's folder
    const char* oldConfig = std::getenv("XDG_CONFIG_HOME");
    // Copied before setenv, which may invalidate the pointer that getenv returned.
    const std::string restoreConfig = oldConfig ? oldConfig : "";
    ::setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
    ui::LanguageDispatcher dispatcher;
    const std::pair<int, QString> languages[] = {{1, "pt"}, {2, "es"}, {3, "en"}};
    for (const auto& [language, code] : languages) {
        dispatcher.setActiveLanguage(language);
        QApplication::processEvents();
        auto screen = forms::createForm<TF_PreEtiquetaProduto>(overview);
        screen->setLinhaProducao(1);
        screen->resize(1380, 680);
        screen->show();
        screen->btnatualizar->click();
        screen->setPreviewVisible(true);
        QApplication::processEvents();
        // Without this check an empty preview pane would still be saved as a valid picture.
        EXPECT_FALSE(screen->lblPreview->pixmap().isNull());
        EXPECT_TRUE(screen->grab().save(folder.filePath("pre-etiqueta-produto-previa-" + code + ".png")));
        screen->close();
    }
    // oldConfig only tells set from unset here, so a variable that was set but empty comes back
    // empty. The loop uses EXPECT, not ASSERT, so a failed check still reaches this restore.
    if (oldConfig)
        ::setenv("XDG_CONFIG_HOME", restoreConfig.c_str(), 1);
    else
        ::unsetenv("XDG_CONFIG_HOME");
}

// The file names carry the language but not the backend, so a second backend would overwrite the
// same pictures.
INSTANTIATE_TEST_SUITE_P(Sqlite, ProductScreenshotsTest, ::testing::Values(db::Backend::Sqlite),
                         kirva::test::backendName);

}  // namespace
}  // namespace kirva::prelabel::test
