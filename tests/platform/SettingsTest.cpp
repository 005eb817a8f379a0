/*
 * Checks where the settings file is looked for, what each setting is without one, and how values
 * from a file are read. Most tests write a small ini file into a scratch folder, build Settings on
 * it and query the result. A value that is missing, malformed or out of range never makes a query
 * fail here: it gives a default or the nearest allowed value, depending on the setting.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/Settings.h"
#include "support/ScratchFolder.h"

namespace kirva::platform {
namespace {

using test::ScratchFolder;

TEST(SettingsFile, KirvaConfigWinsElseTheUsersConfigFolder) {
    ScratchFolder home;
    ::setenv("XDG_CONFIG_HOME", home.path().c_str(), 1);
    ::setenv("KIRVA_CONFIG", "/somewhere/plant.ini", 1);
    // Both variables are set at this point, so this shows which one wins.
    EXPECT_EQ(Settings::locateFile(), "/somewhere/plant.ini");
    ::unsetenv("KIRVA_CONFIG");
    // Neither file was written by the test: only the path is chosen here. The variables belong to
    // the whole process, so both are removed again before later tests run.
    EXPECT_EQ(Settings::locateFile(), home.file("kirva/kirva.ini"));
    ::unsetenv("XDG_CONFIG_HOME");
}

// An empty device means that the port has no mapping.
struct PortCase {
    const char* port;
    const char* device;
    friend void PrintTo(const PortCase& item, std::ostream* out) { *out << '"' << item.port << '"'; }
};

class DefaultPortMap : public ::testing::TestWithParam<PortCase> {};

// No file at all: every setting has its default.
TEST_P(DefaultPortMap, MapsTheScreensPortsToLinuxDevices) {
    Settings settings("/nonexistent/kirva.ini");
    EXPECT_EQ(settings.portDevice(GetParam().port), GetParam().device);
}

// Port numbers count from 1 and devices from 0, so LPT4 becomes lp3 and COM4 becomes ttyS3. PRN
// stands for the same device as LPT1. LPT5 lies past the mapped range, COM lacks its number, and a
// device path is not itself a port name.
INSTANTIATE_TEST_SUITE_P(Ports, DefaultPortMap,
                         ::testing::Values(PortCase{"LPT1", "/dev/usb/lp0"}, PortCase{"LPT4", "/dev/usb/lp3"},
                                           PortCase{"COM1", "/dev/ttyS0"}, PortCase{"COM4", "/dev/ttyS3"},
                                           PortCase{"PRN", "/dev/usb/lp0"}, PortCase{"lpt2", "/dev/usb/lp1"},
                                           PortCase{"prn", "/dev/usb/lp0"}, PortCase{"LPT5", ""},
                                           PortCase{"COM", ""}, PortCase{"TSPRN", ""},
                                           PortCase{"/dev/usb/lp0", ""}, PortCase{"", ""}));

TEST(Settings, DefaultsWithoutAFile) {
    Settings settings("/nonexistent/kirva.ini");
    EXPECT_EQ(settings.printerTimeout(), std::chrono::milliseconds(5000));
    EXPECT_EQ(settings.printerStatusTimeout(), std::chrono::milliseconds(500));
    // With no list of exceptions, the check is on.
    EXPECT_TRUE(settings.printerStatusCheck("tcp://10.0.0.5:9100"));
    EXPECT_EQ(settings.codePage(), "Windows-1252");
    // For these general lookups the caller brings the default.
    EXPECT_EQ(settings.text("Login/User", "fallback"), "fallback");
    EXPECT_EQ(settings.integer("Engine/PauseMs", 800), 800);
}

TEST(Settings, ReadsTheIniFile) {
    ScratchFolder folder;
    std::string ini = folder.write("kirva.ini",
                                   "[Ports]\nLPT1=/srv/labels/line1\ncom2=/dev/ttyUSB0\n"
                                   "[Printing]\nTcpTimeoutMs=250\nCodePage=ISO-8859-1\n"
                                   "[Engine]\nPauseMs=0\n");
    Settings settings(ini);
    EXPECT_EQ(settings.portDevice("LPT1"), "/srv/labels/line1");
    // Port names are found in any letter case.
    EXPECT_EQ(settings.portDevice("lpt1"), "/srv/labels/line1");
    // Not in the file, so it keeps its built-in device: an entry for one port leaves the others as
    // they were.
    EXPECT_EQ(settings.portDevice("LPT2"), "/dev/usb/lp1");
    EXPECT_EQ(settings.printerTimeout(), std::chrono::milliseconds(250));
    EXPECT_EQ(settings.codePage(), "ISO-8859-1");
    // A zero from the file is a value of its own and must not be taken for a missing one.
    EXPECT_EQ(settings.integer("Engine/PauseMs", 800), 0);
}

TEST(Settings, ANonsenseTimeoutKeepsTheDefault) {
    ScratchFolder folder;
    // Text, zero and a negative number all give the default of 5000 ms, not a lowest allowed
    // value. Each pass writes the file again and builds new Settings on it.
    for (const char* value : {"abc", "0", "-5"}) {
        Settings settings(folder.write("kirva.ini", std::string("[Printing]\nTcpTimeoutMs=") + value + "\n"));
        EXPECT_EQ(settings.printerTimeout(), std::chrono::milliseconds(5000)) << value;
    }
}

TEST(Settings, FileFoldersAndDatabaseBoundsHaveSafeDefaultsAndRanges) {
    ScratchFolder folder;
    // A port mapped to a device does not by itself allow any folder.
    Settings none(folder.write("none.ini", "[Ports]\nLPT1=/dev/usb/lp0\n"));
    EXPECT_TRUE(none.portFileFolders().empty());  // no file ports unless allowed
    const auto defaults = none.databaseTimeouts();
    EXPECT_EQ(defaults.busy, std::chrono::milliseconds(5000));
    EXPECT_EQ(defaults.connect, std::chrono::seconds(10));
    EXPECT_EQ(defaults.statement, std::chrono::milliseconds(60000));

    Settings set(
        folder.write("set.ini",
                     "[Printing]\nFileFolders=/srv/etiquetas, /tmp/kirva ,\n"
                     "[Database]\nBusyTimeoutMs=999999999\nConnectTimeoutSeconds=0\nStatementTimeoutMs=5\n"));
    // Blanks around the commas are trimmed and the empty entry after the last comma is dropped,
    // which leaves two folders.
    EXPECT_EQ(set.portFileFolders(), (std::vector<std::string>{"/srv/etiquetas", "/tmp/kirva"}));
    const auto clamped = set.databaseTimeouts();
    // Database times out of range move to the nearest limit: 999999999 ms becomes 600000, 0
    // seconds becomes 2, and 5 ms becomes 1000. A zero here does not bring back the default, as it
    // does for TcpTimeoutMs.
    EXPECT_EQ(clamped.busy, std::chrono::milliseconds(600000));
    EXPECT_EQ(clamped.connect, std::chrono::seconds(2));
    EXPECT_EQ(clamped.statement, std::chrono::milliseconds(1000));
}

// The status check before a label: off for the ports listed (any letter case)
// or for all with "*"; its wait kept within 50 ms..5 s.
TEST(Settings, StatusCheckIsOnUnlessThePortIsListedAndItsWaitIsBounded) {
    ScratchFolder folder;
    Settings listed(folder.write("listed.ini",
                                 "[Printing]\nNoStatusCheck=tcp://10.0.0.5:9100, TCP://Zebra2:9100\n"
                                 "StatusTimeoutMs=1\n"));
    EXPECT_FALSE(listed.printerStatusCheck("tcp://10.0.0.5:9100"));
    EXPECT_FALSE(listed.printerStatusCheck("tcp://zebra2:9100"));
    EXPECT_TRUE(listed.printerStatusCheck("tcp://10.0.0.6:9100"));
    // The whole port must match: this one is only the beginning of a listed port, so its check
    // stays on.
    EXPECT_TRUE(listed.printerStatusCheck("tcp://10.0.0.5:91"));
    // The file asks for 1 ms and gets the lower limit.
    EXPECT_EQ(listed.printerStatusTimeout(), std::chrono::milliseconds(50));

    Settings all(folder.write("all.ini", "[Printing]\nNoStatusCheck=*\nStatusTimeoutMs=86400000\n"));
    EXPECT_FALSE(all.printerStatusCheck("tcp://10.0.0.6:9100"));
    // A whole day, 86400000 ms, is cut to the upper limit.
    EXPECT_EQ(all.printerStatusTimeout(), std::chrono::milliseconds(5000));
}

}  // namespace
}  // namespace kirva::platform
