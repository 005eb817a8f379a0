/*
 * Covers three helpers of the data layer: the settings read from an INI file, the short date
 * format, and the log of errors the library goes on without. The date format and Qt's message
 * handler are process-wide, so the tests that change them put them back at the end for the tests
 * that follow.
 */
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <filesystem>
#include <stdexcept>

#include "TempSettings.h"
#include "data/DateFormat.h"
#include "data/SwallowedLog.h"
#include "db/DbError.h"

namespace kirva::data {
namespace {

namespace fs = std::filesystem;

TEST(LibrarySettings, ReadsTheLibrarysKeysAndFallsBackToTheShippedDefaults) {
    test::TempSettings configured(
        "[Login]\nServerName=sqlite:/srv/kirva.db\nUserName=op\nPassword=pw\nDefaultCompany=3\n"
        "[Database]\nRolePassword=r0le\n[Sound]\nErrorFile=/opt/kirva/erro.wav\n"
        "[Translation]\nToolkitFile=toolkit.ini\n[Engine]\nExitWaitMs=250\n");
    const LibrarySettings settings = configured.library();
    const db::ParameterList login = settings.loginDefaults();
    EXPECT_EQ(login.value("SERVER NAME"), "sqlite:/srv/kirva.db");
    // Parameter names are matched without regard to case, so "user name" finds USER NAME.
    EXPECT_EQ(login.value("user name"), "op");
    EXPECT_EQ(login.value("PASSWORD"), "pw");
    EXPECT_EQ(login.value("DEFAULT COMPANY"), "3");
    EXPECT_EQ(settings.rolePassword(), "r0le");
    EXPECT_EQ(settings.errorSoundFile(), "/opt/kirva/erro.wav");
    // A relative file name is resolved against the host executable's folder, whereas the absolute
    // sound path above stays as configured.
    EXPECT_EQ(fs::path(settings.toolkitTranslationFile()),
              fs::path(LibrarySettings::hostExecutableFolder()) / "toolkit.ini");
    EXPECT_EQ(settings.exitWait().count(), 250);

    // No settings text is given here, so the values below are the library's own defaults.
    const LibrarySettings defaults = test::TempSettings().library();
    EXPECT_EQ(defaults.loginDefaults().value("DEFAULT COMPANY"), "1");
    EXPECT_EQ(defaults.rolePassword(), "");
    EXPECT_EQ(fs::path(defaults.errorSoundFile()).filename(), "Erro.wav");
    EXPECT_EQ(fs::path(defaults.toolkitTranslationFile()).filename(), "traducaodevexpress.ini");
    EXPECT_EQ(defaults.exitWait().count(), 10000);
}

TEST(DateFormat, DatesFollowTheLibraryWideShortFormat) {
    const db::TDateTime date = db::TDateTime::fromParts(2026, 3, 7, 15, 30);
    EXPECT_EQ(dateToText(date), "07/03/2026");
    setShortDateFormat("d/m/yy");
    // Single d and m drop the leading zero and yy keeps two digits, so 07/03/2026 becomes 7/3/26.
    EXPECT_EQ(dateToText(date), "7/3/26");
    setShortDateFormat("dd/mm/yyyy");
}

// While the library lives, an error it goes on without is one warning under
// "kirva.swallowed": the statement's name, the category and the server's code,
// never the message (which may quote a value).
TEST(SwallowedLog, ReportsGoToTheCategoryWithoutTheMessage) {
    // Static because Qt takes the handler as a plain function pointer, so the lambda cannot
    // capture a local. It is cleared since a static keeps its contents if the test is repeated.
    static QStringList logged;
    logged.clear();
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext& context, const QString& message) {
            if (QString(context.category) == "kirva.swallowed") logged << message;
        });
    {
        SwallowedLog log;
        db::reportSwallowed("lot lookup", db::DbError(db::ErrorCategory::Conversion,
                                                      "invalid input syntax: \"segredo\"", {}, "22P02"));
    }
    db::reportSwallowed("after", std::runtime_error("x"));  // the library is gone: not its category
    qInstallMessageHandler(previous);
    EXPECT_EQ(logged, QStringList({"lot lookup: Conversion 22P02"}));
}

}  // namespace
}  // namespace kirva::data
