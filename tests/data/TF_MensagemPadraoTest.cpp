/*
 * Checks the message box with both of its outlets replaced: a recording sound output takes the
 * sounds and a scripted prompter takes the dialog. Tests that show a message first build the data
 * module on a temporary INI file, then call MostraMensagemPadrao and read the widgets from the
 * prompter's hook while the box is open. The layout test builds the box directly, without showing
 * it.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "TempSettings.h"
#include "data/dialogs/TF_MensagemPadrao.h"
#include "data/module/TDataModule_Library.h"
#include "support/ScriptedPrompter.h"

namespace kirva::data {
namespace {

// Keeps the calls in order as texts, so one list comparison tells which sound came, how often, and
// that nothing else did.
class RecordingSound : public SoundOutput {
public:
    QStringList events;
    void play(const QString& file) override { events << "play " + file; }
    void beep() override { events << "beep"; }
};

class TF_MensagemPadraoTest : public ::testing::Test {
protected:
    // The output that was replaced is kept so that TearDown can put it back; otherwise later tests
    // in the process would still reach this fixture's recorder.
    void SetUp() override { previous_ = setSoundOutput(sound); }
    void TearDown() override { setSoundOutput(previous_); }

    // The data module carries the sound setting while the library is loaded.
    std::unique_ptr<TDataModule_Library> moduleWithSound(const std::string& file) {
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before the settings are read from it.
        std::ofstream(settings.path()) << "[Sound]\nErrorFile=" << file << "\n";
        return std::make_unique<TDataModule_Library>(settings.library());
    }

    // The defaults are the reverse of what the test expects for the buttons, so a hook that never
    // runs makes the checks fail.
    struct Seen {
        QString text;
        int pointSize = 0;
        bool ok = false, yes = true, no = true;
    };
    Seen showAndCapture(const QString& text, int size, bool sound) {
        Seen seen;
        // The hook refers to the local variable, so it is valid only during this call; a test that
        // opens another dialog afterwards must install its own hook first.
        prompter->onDialog = [&](QDialog& dialog) {
            auto& box = static_cast<TF_MensagemPadrao&>(dialog);
            // isVisible is true only while the window itself is shown, so the buttons have to be
            // read inside the hook.
            seen = {box.lblMsg->text(), box.lblMsg->font().pointSize(), box.btnOk->isVisible(),
                    box.btnSim->isVisible(), box.btnNao->isVisible()};
        };
        MostraMensagemPadrao(text, size, sound);
        return seen;
    }

    test::TempSettings settings;
    test::ScopedPrompter prompter;
    std::shared_ptr<RecordingSound> sound = std::make_shared<RecordingSound>();

private:
    std::shared_ptr<SoundOutput> previous_;
};

TEST_F(TF_MensagemPadraoTest, ShowsTheTrimmedTextAtTheGivenSizeWithOnlyOk) {
    auto module = moduleWithSound(settings.folder() + "/none.wav");
    const Seen seen = showAndCapture("   Caixa sem peso!  ", 22, false);
    EXPECT_EQ(seen.text, "Caixa sem peso!");
    EXPECT_EQ(seen.pointSize, 22);
    EXPECT_TRUE(seen.ok);
    EXPECT_FALSE(seen.yes);
    EXPECT_FALSE(seen.no);
    ASSERT_EQ(prompter->count("dialog"), 1);
    EXPECT_EQ(prompter->shown[0].text, "F_MensagemPadrao");
    EXPECT_TRUE(sound->events.isEmpty());
}

// Messages break lines with "\r" (validation, spooler) or "\r\n"; each is one
// line break on the screen, and nothing in a message is taken for markup.
TEST_F(TF_MensagemPadraoTest, CarriageReturnsBreakLines) {
    auto module = moduleWithSound(settings.folder() + "/none.wav");
    // The pair "\r\n" counts as one break, while "\r\r" keeps both and so leaves an empty line
    // between the texts.
    const std::pair<QString, QString> cases[] = {
        {"Peso inválido!\rPeso 0(zerado)!", "Peso inválido!\nPeso 0(zerado)!"},
        {"Fila!\r\rCódigo Técnico do Erro => 2", "Fila!\n\nCódigo Técnico do Erro => 2"},
        {"A\r\nB\nC", "A\nB\nC"},
        {"<b>Peso</b> < 1", "<b>Peso</b> < 1"}};
    for (const auto& [text, expected] : cases) {
        Qt::TextFormat format = Qt::AutoText;
        prompter->onDialog = [&](QDialog& dialog) {
            auto& box = static_cast<TF_MensagemPadrao&>(dialog);
            EXPECT_EQ(box.lblMsg->text(), expected);
            format = box.lblMsg->textFormat();
        };
        MostraMensagemPadrao(text, 10, false);
        EXPECT_EQ(format, Qt::PlainText) << text.toStdString();
    }
}

TEST_F(TF_MensagemPadraoTest, WithoutTheSoundFileItBeepsAndStillShows) {
    auto module = moduleWithSound(settings.folder() + "/none.wav");
    showAndCapture("Etiqueta não impressa", 16, true);
    EXPECT_EQ(sound->events, QStringList{"beep"});
    EXPECT_EQ(prompter->count("dialog"), 1);
}

TEST_F(TF_MensagemPadraoTest, PlaysTheConfiguredWavWhenItExists) {
    const std::string wav = settings.folder() + "/erro.wav";
    // Four bytes are enough, because the recorder notes the name and plays nothing; what counts is
    // that the file exists.
    std::ofstream(wav) << "RIFF";
    auto module = moduleWithSound(wav);
    showAndCapture("Etiqueta não impressa", 16, true);
    EXPECT_EQ(sound->events, QStringList{"play " + QString::fromStdString(wav)});
}

TEST_F(TF_MensagemPadraoTest, HasTheLayoutOfTheStandardBox) {
    TF_MensagemPadrao box;
    EXPECT_EQ(box.size(), QSize(710, 295));
    EXPECT_EQ(box.windowTitle(), "Mensagem");
    EXPECT_TRUE(box.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(box.btnOk->isDefault());
    EXPECT_EQ(box.lblMsg->font().family(), "Verdana");
    EXPECT_TRUE(box.lblMsg->font().bold());
    EXPECT_EQ(box.lblMsg->palette().color(QPalette::WindowText), QColor(Qt::red));
    EXPECT_EQ(box.pnlMsg->lineWidth(), 3);
}

}  // namespace
}  // namespace kirva::data
