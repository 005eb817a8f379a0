// Two workstations as separate processes on one database (the load driver's
// stations, every switch on), then the load check: a clean run shows no fault,
// and each kind of fault the check is there for is found when planted.

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "LoadStation.h"
#include "db/Transaction.h"
#include "schema/Schema.h"
#include "support/DatabaseFixture.h"
#include "support/ScratchFolder.h"

// The child's environment is built from this list, which POSIX leaves each program to declare for
// itself.
extern char** environ;

namespace kirva {
namespace {

using bench::StationResult;

// Passed to each station as its --labels argument and used again for the expected total, so the
// two cannot drift apart.
constexpr int kLabelsPerStation = 4;

// Starts one station process writing its summary into `output`; returns its pid.
pid_t startStation(const std::string& url, const std::string& name, const std::string& output) {
    // The child's descriptor 1, its standard output, is opened on the output file before the
    // station program starts, so the summary it prints lands there. O_TRUNC clears whatever an
    // earlier file of that name held.
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // The wanted URL goes in first and an inherited KIRVA_LOAD_DATABASE is left out below, so the
    // child sees exactly one value for it.
    std::vector<std::string> environment{"KIRVA_LOAD_DATABASE=" + url};
    for (char** e = environ; *e; ++e)
        if (std::string(*e).rfind("KIRVA_LOAD_DATABASE=", 0) != 0) environment.emplace_back(*e);
    std::vector<char*> envp;
    // The pointers lead into the strings of the vector, so it must be complete before this loop
    // and stay untouched until posix_spawn returns. The same holds for args and argv. Both pointer
    // lists must end in a null.
    for (auto& e : environment) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> args{
        KIRVA_LOADBENCH, "station", "--name", name, "--labels", std::to_string(kLabelsPerStation)};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    // posix_spawn returns its error number instead of setting errno. A failed start becomes -1,
    // which the test catches before it waits on the pid.
    const int error = posix_spawn(&pid, KIRVA_LOADBENCH, &files, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&files);
    return error == 0 ? pid : -1;
}

int exitCode(pid_t pid) {
    int status = 0;
    // Blocks until the child has ended. A child killed by a signal has no exit status and gives
    // -1, which no normal exit (0 to 255) can be mistaken for.
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool anyFaultContains(const bench::LoadFigures& figures, const std::string& part) {
    for (const std::string& fault : figures.faults)
        if (fault.find(part) != std::string::npos) return true;
    return false;
}

class LoadDriverTest : public test::DatabaseTest {};

TEST_P(LoadDriverTest, StationsAsProcessesLeaveNoRepeatedNorLostLabelAndTheCheckFindsPlantedFaults) {
    schema::installDemoPlant(*connection);
    bench::prepareLoadDatabase(connection);
    test::ScratchFolder folder;
    const std::vector<std::string> names{"1", "2"};
    std::vector<pid_t> pids;
    // Both stations are started before either is waited for, so that they can work on the database
    // at the same time.
    for (const std::string& name : names)
        pids.push_back(startStation(url, name, folder.file(name + ".json")));
    std::vector<StationResult> stations;
    for (std::size_t i = 0; i < names.size(); ++i) {
        ASSERT_GT(pids[i], 0);
        ASSERT_EQ(exitCode(pids[i]), 0) << "station " << names[i];
        // Read only after the station has exited, when its summary is complete.
        std::ifstream in(folder.file(names[i] + ".json"));
        stations.push_back(bench::stationFromJson(nlohmann::json::parse(in)));
    }

    const bench::LoadFigures clean = bench::checkLoad(connection, stations);
    EXPECT_THAT(clean.faults, ::testing::IsEmpty());
    // Two stations with four labels each make 8.
    EXPECT_EQ(clean.printed, names.size() * kLabelsPerStation);
    EXPECT_EQ(clean.failed, 0u);
    EXPECT_EQ(clean.messages, 0u);

    // One planted fault: a change to a copy of the stations' reports, or a statement run on the
    // database, with the other left null, and a part of the fault text the check must then give.
    struct Planted {
        const char* what;
        std::function<void(std::vector<StationResult>&)> alterReports;
        const char* alterDatabase;
        const char* fault;
    };
    const Planted planted[] = {
        {"a box number given twice", [](auto& s) { s[1].labels.push_back(s[0].labels[0]); }, nullptr,
         "repeats"},
        {"a printed label without its records", nullptr,
         "delete from kirva_pcp.lote_entrada where id_lote_entrada = (select max(id_lote_entrada) from "
         "kirva_pcp.lote_entrada where nome_terminal like 'LOAD-%')",
         "reached a printer but is not recorded"},
        {"a recorded label that never reached its printer", [](auto& s) { s[0].printedBoxes.pop_back(); },
         nullptr, "is recorded but never reached a printer"},
        {"an undo without its reason", [](auto& s) { s[0].labels[0].undone = true; }, nullptr,
         "undone without its reason"},
    };
    for (const Planted& p : planted) {
        SCOPED_TRACE(p.what);
        // A fresh copy for each row, so that one planted fault cannot show up in the next.
        std::vector<StationResult> altered = stations;
        if (p.alterReports) p.alterReports(altered);
        db::Transaction transaction(connection);
        if (p.alterDatabase) exec(p.alterDatabase);
        // The check runs inside the transaction, while the planted delete is in effect. The
        // rollback then brings the records back for the next row, and comes before the
        // expectation.
        const bench::LoadFigures figures = bench::checkLoad(connection, altered);
        transaction.rollback();
        EXPECT_TRUE(anyFaultContains(figures, p.fault)) << ::testing::PrintToString(figures.faults);
    }
}

KIRVA_INSTANTIATE_BACKENDS(LoadDriverTest);

}  // namespace
}  // namespace kirva
