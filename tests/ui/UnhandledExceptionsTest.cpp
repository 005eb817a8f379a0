/*
 * Follows exceptions from where they arise to either an installed handler or a plain critical
 * message. They enter in three ways: passed directly to handleException, thrown inside a guarded
 * slot, or thrown by an event handler. The scripted prompter records what would be shown, so each
 * test can inspect the outcome without opening a dialog.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <stdexcept>

#include "support/ScriptedPrompter.h"
#include "ui/UnhandledExceptions.h"

namespace kirva::ui {
namespace {

class UnhandledExceptionsTest : public ::testing::Test {
protected:
    // The handler outlives a test body, and one of them captures a local by reference, so it is
    // cleared before the next test can trigger it.
    void TearDown() override { setExceptionHandler({}); }
    test::ScopedPrompter prompter;
};

TEST_F(UnhandledExceptionsTest, WithoutHandlerAPlainMessageShowsTheText) {
    handleException(std::make_exception_ptr(std::runtime_error("falhou a consulta")));
    ASSERT_EQ(prompter->shown.size(), 1u);
    EXPECT_EQ(prompter->shown[0].text, "falhou a consulta");
    EXPECT_EQ(prompter->shown[0].icon, MessageIcon::Critical);
}

TEST_F(UnhandledExceptionsTest, TheInstalledHandlerReceivesTheException) {
    std::string seen;
    setExceptionHandler([&](const std::exception& e) { seen = e.what(); });
    handleException(std::make_exception_ptr(std::runtime_error("ORA-00001")));
    EXPECT_EQ(seen, "ORA-00001");
    EXPECT_TRUE(prompter->shown.empty());
}

TEST_F(UnhandledExceptionsTest, AFailingHandlerFallsBackToThePlainMessageOfTheOriginal) {
    // The handler's own error must neither escape nor be shown: one message appears, with the text
    // of the first exception.
    setExceptionHandler([](const std::exception&) { throw std::runtime_error("conexão perdida"); });
    handleException(std::make_exception_ptr(std::runtime_error("erro original")));
    ASSERT_EQ(prompter->shown.size(), 1u);
    EXPECT_EQ(prompter->shown[0].text, "erro original");
}

TEST_F(UnhandledExceptionsTest, NonStandardExceptionsAreShownToo) {
    // An int does not derive from std::exception and has no what(), so a fixed text is expected.
    handleException(std::make_exception_ptr(42));
    ASSERT_EQ(prompter->shown.size(), 1u);
    EXPECT_EQ(prompter->shown[0].text, "Erro desconhecido");
}

TEST_F(UnhandledExceptionsTest, GuardedSlotsRouteTheirExceptionsAndIgnoreSurplusArguments) {
    auto slot = guarded([] { throw std::runtime_error("no slot"); });
    // The wrapped lambda takes no parameters, so both arguments are dropped, as when a signal
    // carries more than its slot needs.
    slot(true, 3);
    ASSERT_EQ(prompter->shown.size(), 1u);
    EXPECT_EQ(prompter->shown[0].text, "no slot");
}

class ThrowingObject : public QObject {
public:
    bool event(QEvent* e) override {
        if (e->type() == QEvent::User) throw std::runtime_error("no evento");
        return QObject::event(e);
    }
};

TEST_F(UnhandledExceptionsTest, TheLibrarysApplicationRoutesExceptionsFromEventHandlers) {
    ThrowingObject object;
    QEvent event(QEvent::User);
    // sendEvent delivers synchronously through the application's notify, so the exception has to
    // be caught there for this call to return normally.
    QCoreApplication::sendEvent(&object, &event);
    ASSERT_EQ(prompter->shown.size(), 1u);
    EXPECT_EQ(prompter->shown[0].text, "no evento");
}

}  // namespace
}  // namespace kirva::ui
