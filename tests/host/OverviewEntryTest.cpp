// Ex_F_PreEtiqueta: the modal overview behind the clock check, the non-modal
// ones kept until LibExit, the current-overview reference, and a call before
// DBSync logging in with the parameters the library holds.

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <fstream>

#include "host/ClockTolerance.h"
#include "host/Library.h"
#include "host/LoadedLibraryFixture.h"
#include "platform/Settings.h"
#include "routines/Kirva.h"
#include "support/ScriptedPrompter.h"

namespace kirva::host {
namespace {

using prelabel::TF_PreEtiqueta;

TEST(ClockTolerance, ThreeHoursEitherWayPassBoundsIncludedOneSecondMoreDoesNot) {
    // Times are counted in days, so three hours are 0.125 and one second is 1/86400, about
    // 0.0000116.
    constexpr double second = 1.0 / 86400;
    struct Case {
        double local, server;
        bool within;
    };
    // Times of day whose sums carry rounding in the last bit of the day count.
    for (const double local : {46006.0, 46006.347222222219, 46006.999988425923}) {
        // The three local times are midnight, 08:20:00 and 23:59:59, so adding three hours to the
        // last one also crosses into the next day. Doubles of this size lie about 7e-12 days
        // apart, far less than a second, so the limit can absorb rounding and still refuse one
        // second more.
        const Case cases[] = {
            {local, local, true},
            {local, local + 0.125, true},
            {local, local - 0.125, true},
            {local, local + 0.125 + second, false},
            {local, local - 0.125 - second, false},
            {local, local + 1.0, false},
        };
        for (const Case& c : cases)
            EXPECT_EQ(clockWithinTolerance({c.server}, {c.local}), c.within)
                << "server " << c.server << " local " << c.local;
    }
}

class OverviewEntryTest : public LoadedLibraryTest {
protected:
    // The workstation's clock this many days away from the server's.
    void localClockOff(double days) {
        // The clock is worked out from the server's time at each call, so the offset holds however
        // long the test runs. Asking the server needs a connection, or parameters to log in with.
        // days is captured by value because the library keeps the function after this call
        // returns.
        library().setLocalClock([days] { return db::TDateTime{routines::DataHoraServidor().days + days}; });
    }
};

TEST_P(OverviewEntryTest, AModalOverviewShowsWaitsAndIsDestroyed) {
    library().DBSync(connection.get());
    localClockOff(0);
    // Set only while the dialog is up, and left null if the dialog is of another class. Afterwards
    // the screen is destroyed, so the pointer may be compared with null but not followed.
    TF_PreEtiqueta* shownScreen = nullptr;
    prompter->onDialog = [&](QDialog& dialog) {
        shownScreen = qobject_cast<TF_PreEtiqueta*>(&dialog);
        EXPECT_EQ(TF_PreEtiqueta::current(), shownScreen);
        EXPECT_TRUE(dialog.isVisible());
    };
    library().Ex_F_PreEtiqueta(true);
    ASSERT_EQ(prompter->count("dialog"), 1);
    EXPECT_EQ(prompter->shown[0].text, "F_PreEtiqueta");
    EXPECT_NE(shownScreen, nullptr);
    EXPECT_EQ(prompter->count("message"), 0);
    EXPECT_EQ(TF_PreEtiqueta::current(), nullptr);  // destroyed with its sub-screens
    EXPECT_EQ(library().keptOverviews(), 0u);
}

// One day is eight times the 0.125 allowed, and it is tried in both directions. The record is
// cleared each round so that exactly one entry, the warning, can be expected.
TEST_P(OverviewEntryTest, AServerClockADayAwayWarnsAndTheModalScreenNeverShows) {
    library().DBSync(connection.get());
    for (const double days : {1.0, -1.0}) {
        prompter->shown.clear();
        localClockOff(days);
        library().Ex_F_PreEtiqueta(true);
        ASSERT_EQ(prompter->shown.size(), 1u);
        EXPECT_EQ(prompter->shown[0].kind, "message");
        EXPECT_EQ(prompter->shown[0].text.toStdString(),
                  "Data/hora do servidor é muito diferente do computador local.");
        EXPECT_EQ(prompter->shown[0].icon, ui::MessageIcon::Warning);
        EXPECT_EQ(TF_PreEtiqueta::current(), nullptr);
    }
}

TEST_P(OverviewEntryTest, NonModalOverviewsOpenAtOnceWithoutClockCheckAndStayHiddenUntilLibExit) {
    library().DBSync(connection.get());
    // The same offset keeps a modal overview from opening; here no message may appear, which shows
    // that the check is skipped.
    localClockOff(1.0);
    library().Ex_F_PreEtiqueta(false);
    TF_PreEtiqueta* first = TF_PreEtiqueta::current();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVisible());
    library().Ex_F_PreEtiqueta(false);
    TF_PreEtiqueta* second = TF_PreEtiqueta::current();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);  // each call a new screen; the reference moves to it
    EXPECT_TRUE(prompter->shown.empty());
    // Closing only hides the screen. The library still owns it, so first stays valid until LibExit
    // and must not be used after that.
    first->close();
    EXPECT_FALSE(first->isVisible());
    EXPECT_EQ(library().keptOverviews(), 2u);  // closed means hidden, not destroyed
    EXPECT_EQ(first->objectName(), "F_PreEtiqueta");
    library().LibExit();
    EXPECT_EQ(library().keptOverviews(), 0u);
    EXPECT_EQ(TF_PreEtiqueta::current(), nullptr);
}

// The fixture loaded the library with empty settings, so it is released and loaded again with a
// server name. With no DBSync, opening the overview makes the library log in on a connection of
// its own, hence connected but not adopted.
TEST_P(OverviewEntryTest, BeforeDBSyncTheFirstStatementLogsInWithTheHeldParameters) {
    library().LibExit();
    loadWith("[Login]\nServerName=" + url + "\n");
    ASSERT_FALSE(database().connected());
    library().Ex_F_PreEtiqueta(false);
    EXPECT_TRUE(database().connected());
    EXPECT_FALSE(database().adopted());
    EXPECT_EQ(library().keptOverviews(), 1u);
}

// Only the entry tests run once per backend; the clock tolerance is plain arithmetic and needs no
// database.
KIRVA_INSTANTIATE_BACKENDS(OverviewEntryTest);

}  // namespace
}  // namespace kirva::host
