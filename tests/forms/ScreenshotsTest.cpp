// Renders the screenshots of docs/screenshots: the error dialog, the standard
// message box and the inconsistency screen in the three languages. Runs only
// when KIRVA_SCREENSHOTS_DIR names the folder to write (scripts/screenshots.sh).

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <cstdlib>
#include <stdexcept>

#include "data/dialogs/TF_Erro.h"
#include "data/dialogs/TF_MensagemPadrao.h"
#include "forms/TF_ProcessarContabilizacaoInconsistencia.h"
#include "support/DatabaseFixture.h"
#include "support/ScreenshotFolder.h"
#include "support/ScriptedPrompter.h"
#include "ui/LanguageDispatcher.h"

namespace kirva::forms {
namespace {

// Seeds one company and three inconsistency rows, then goes through the languages and writes three
// PNG images for each, nine in all. SetUp opens the target folder before the database work, and
// save() builds each path from it. Within a language the order matters: the language is set and
// pending events run first, then each handler is installed before the call that shows its dialog,
// so the grab happens while that dialog is up.
class ScreenshotsTest : public test::DatabaseTest {
protected:
    void SetUp() override {
        // A fatal failure inside a helper only leaves that helper, so this macro is what ends
        // SetUp when the folder cannot be opened.
        ASSERT_NO_FATAL_FAILURE(kirva::test::openScreenshotFolder(folder));
        DatabaseTest::SetUp();
        exec(
            "INSERT INTO kirva_fis.empresa (codigo_empresa, razao_social) VALUES (1, 'Frigorífico Modelo "
            "Ltda')");
        const char* rows[][3] = {
            {"101", "NF-e", "Conta contábil do produto 4711 não cadastrada no plano de contas."},
            {"102", "NF-e", "Centro de custo inexistente para a filial 3."},
            {"205", "CT-e", "Histórico padrão 88 não encontrado; o lançamento ficou sem contrapartida."},
        };
        // The key is used twice, bare as chave and inside the document name, so 101 also gives
        // DOC-101.
        for (const auto& row : rows)
            exec(std::string(
                     "INSERT INTO kirva_fis.inconsistencia_contabilizacao (codigo_empresa, data, chave, "
                     "especie, documento, descricao_erro) VALUES (1, TRUNC(SYSDATE), ") +
                 row[0] + ", '" + row[1] + "', 'DOC-" + row[0] + "', '" + row[2] + "')");
    }

    void save(QWidget& widget, const QString& name) {
        QApplication::processEvents();
        // EXPECT lets the remaining images be written when one save fails, and the message names
        // the missing one.
        EXPECT_TRUE(widget.grab().save(folder.filePath(name + ".png"))) << name.toStdString();
    }

    QDir folder;
    test::ScopedPrompter prompter;
};

TEST_P(ScreenshotsTest, RendersTheSharedDialogsInTheThreeLanguages) {
    ui::LanguageDispatcher dispatcher;
    const std::pair<int, QString> languages[] = {{1, "pt"}, {2, "es"}, {3, "en"}};
    for (const auto& [language, code] : languages) {
        dispatcher.setActiveLanguage(language);
        QApplication::processEvents();
        prompter->onDialog = [&](QDialog& dialog) { save(dialog, "erro-" + code); };
        data::TF_Erro error;
        error.Translate(nullptr, std::runtime_error("ORA-01843: not a valid month"));

        prompter->onDialog = [&](QDialog& dialog) { save(dialog, "mensagem-padrao-" + code); };
        data::MostraMensagemPadrao("Caixa 000123 sem peso informado.\nVerifique a balança da linha 2.", 18,
                                   false);

        auto screen = createForm<TF_ProcessarContabilizacaoInconsistencia>();
        screen->show();
        save(*screen, "inconsistencias-" + code);
    }
}

// File names carry the language but not the backend, so a second backend would overwrite the same
// images.
INSTANTIATE_TEST_SUITE_P(Sqlite, ScreenshotsTest, ::testing::Values(db::Backend::Sqlite), test::backendName);

}  // namespace
}  // namespace kirva::forms
