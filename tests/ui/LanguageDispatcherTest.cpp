/*
 * Checks that switching the dispatcher's language number changes what Qt's translation lookup
 * returns and notifies widgets. The parameterised test sets a language and compares one translated
 * text, while the others check the starting state, the language names and the change events. The
 * dispatcher is never handed a widget or a translator here: its effect is observed through the
 * application object, which all of these tests share.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QWidget>

#include "ui/LanguageDispatcher.h"

namespace kirva::ui {
namespace {

// Counts the LanguageChange events it receives. It has no parent and is never shown, yet must
// still be notified as a top-level widget.
class LanguageProbe : public QWidget {
public:
    int changes = 0;

protected:
    void changeEvent(QEvent* e) override {
        if (e->type() == QEvent::LanguageChange) ++changes;
        // Still forwarded, so QWidget does its own handling of the change.
        QWidget::changeEvent(e);
    }
};

QString translated(const char* context, const char* source) {
    return QCoreApplication::translate(context, source);
}

struct LanguageCase {
    int language;
    const char* expected;  // translation of TF_Erro's "Copiar informações técnicas"
    // GoogleTest finds this by argument-dependent lookup and uses it to print the parameter in its
    // output.
    friend void PrintTo(const LanguageCase& item, std::ostream* out) { *out << "language " << item.language; }
};

class LanguageDispatcherTest : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(LanguageDispatcherTest, TheCompiledTranslationsFollowTheActiveLanguage) {
    LanguageDispatcher dispatcher;
    dispatcher.setActiveLanguage(GetParam().language);
    EXPECT_EQ(dispatcher.activeLanguage(), GetParam().language);
    // Context and source text together form the lookup key. Qt returns the source itself when it
    // finds no translation, which is the result expected for languages 1 and 7.
    EXPECT_EQ(translated("kirva::data::TF_Erro", "Copiar informações técnicas"),
              QString::fromUtf8(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(Languages, LanguageDispatcherTest,
                         ::testing::Values(LanguageCase{1, "Copiar informações técnicas"},
                                           LanguageCase{2, "Copiar información técnica"},
                                           LanguageCase{3, "Copy technical information"},
                                           // no range check: an unknown number shows the source texts
                                           LanguageCase{7, "Copiar informações técnicas"}));

TEST(LanguageDispatcher, StartsInPortugueseAndNamesItsLanguages) {
    LanguageDispatcher dispatcher;
    EXPECT_EQ(dispatcher.activeLanguage(), 1);
    EXPECT_EQ(dispatcher.objectName(), "siLangDispatcher_Main");
    EXPECT_EQ(LanguageDispatcher::languageName(1), "Portuguese");
    EXPECT_EQ(LanguageDispatcher::languageName(2), "Spanish");
    EXPECT_EQ(LanguageDispatcher::languageName(3), "English");
}

TEST(LanguageDispatcher, ScreensReceiveLanguageChangeOnEverySwitch) {
    LanguageDispatcher dispatcher;
    LanguageProbe screen;
    dispatcher.setActiveLanguage(3);
    QApplication::processEvents();
    const int afterEnglish = screen.changes;
    // A lower bound, because one switch may deliver several events. The count is saved so that the
    // switch back must raise it further.
    EXPECT_GE(afterEnglish, 1);
    dispatcher.setActiveLanguage(1);  // back to the source texts
    QApplication::processEvents();
    EXPECT_GT(screen.changes, afterEnglish);
    EXPECT_EQ(translated("kirva::data::TF_Erro", "Fechar"), "Fechar");
}

}  // namespace
}  // namespace kirva::ui
