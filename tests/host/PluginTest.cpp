// The plug-in as a host sees it: kirva-host (the reference host) opens the
// database through the C API, writes the session rows, loads the plug-in,
// calls DBSync, shows the overview (rendered to a picture, then closed) and
// LibExit and unloads it, twice in one process. The child
// runs without a display so the plug-in must create its own offscreen
// application instead of aborting the host.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <QTemporaryDir>
#include <cstdio>
#include <fstream>
#include <string>

#include "support/DatabaseFixture.h"

namespace kirva::host {
namespace {

struct CommandRun {
    int status = -1;
    std::string output;
};

CommandRun runCommand(const std::string& command) {
    CommandRun run;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) return run;
    char buffer[4096];
    while (std::size_t n = fread(buffer, 1, sizeof buffer, pipe)) run.output.append(buffer, n);
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

std::string shellQuoted(const std::string& text) { return "'" + text + "'"; }

std::size_t occurrences(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

class PluginTest : public test::DatabaseTest {};

TEST_P(PluginTest, AHostLoadsSynchronisesReleasesAndUnloadsThePluginTwice) {
    QTemporaryDir folder;
    const std::string ini = folder.filePath("kirva.ini").toStdString();
    std::ofstream(ini) << "[Database]\nRolePassword=Rol3-S3cret\n";
    const std::string secret = "Sup3rS3cret-9";
    // Under AddressSanitizer the child skips leak checking: allocations made by
    // code that has been unloaded cannot be matched to the suppressions by module.
    const CommandRun run = runCommand(
        "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "
        "ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" KIRVA_CONFIG=" +
        shellQuoted(ini) + " " + shellQuoted(KIRVA_HOST_EXECUTABLE) + " --plugin " +
        shellQuoted(KIRVA_PRELABEL_PLUGIN) + " --database " + shellQuoted(url) + " --cycles 2 --screenshot " +
        shellQuoted(folder.filePath("overview.png").toStdString()) + " --param LANGUAGE=3" + " --param " +
        shellQuoted("USER NAME=op") + " --param PASSWORD=" + secret);
    ASSERT_EQ(run.status, 0) << run.output;
    for (const char* line :
         {"cycle 1: DBSync ok, session rows left 0", "cycle 1: overview closed", "cycle 1: unloaded",
          "cycle 2: DBSync ok, session rows left 0", "cycle 2: overview closed", "cycle 2: unloaded"})
        EXPECT_NE(run.output.find(line), std::string::npos) << line << "\n" << run.output;
    EXPECT_EQ(occurrences(run.output, "[LANGUAGE, USER NAME, PASSWORD], idioma 3"), 2u) << run.output;
    EXPECT_EQ(run.output.find(secret), std::string::npos) << "a session secret reached the output";
    EXPECT_EQ(run.output.find("Rol3-S3cret"), std::string::npos);
    EXPECT_EQ(scalar("select count(*) from kirva.kirva_session").asInteger(), 0);
}

KIRVA_INSTANTIATE_BACKENDS(PluginTest);

TEST(Plugin, ExportsOnlyItsEntryPoints) {
    const CommandRun run = runCommand("nm -D --defined-only " + shellQuoted(KIRVA_PRELABEL_PLUGIN));
    ASSERT_EQ(run.status, 0) << "nm (binutils) is needed to list the exports";
    std::string exported;
    std::size_t start = 0;
    while (start < run.output.size()) {
        const std::size_t end = run.output.find('\n', start);
        const std::string line = run.output.substr(start, end - start);
        start = end == std::string::npos ? run.output.size() : end + 1;
        // "ADDRESS TYPE NAME": upper-case types are global symbols.
        const auto space = line.find(' ');
        if (space == std::string::npos || space + 2 >= line.size()) continue;
        const char type = line[space + 1];
        if (type >= 'A' && type <= 'Z') exported += line.substr(space + 3) + " ";
    }
    EXPECT_EQ(exported, "DBSync Ex_F_PreEtiqueta LibExit ");
}

}  // namespace
}  // namespace kirva::host
