// kirva-loadbench: the plant-scale load driver that scripts/loadbench.sh runs.
//   prepare --backend sqlite|postgresql   a scratch database with the demo plant, ready for the
//                                         stations: prints its URL, then the name to drop it by
//   station --name NAME (--labels N | --seconds S) [--start-at MS] [--pause-ms N]
//                                         one workstation; its summary as JSON on the output
//   check FILE...                         the figures of the stations' summaries as one line;
//                                         every fault and failed label on the error stream,
//                                         exit 1 when there is any
//   drop NAME                             removes a prepared database
// Stations and the check reach the database named by KIRVA_LOAD_DATABASE, so
// its URL stays out of the process list. --start-at (ms since the epoch) lets
// every station begin at the same moment; --pause-ms is the confirmation pause
// (default 0; a plant's stations hold 800 ms after each good label).

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "LoadStation.h"
#include "schema/Schema.h"
#include "support/DatabaseFixture.h"

namespace {

using namespace kirva;

const char* const kUsage =
    "usage: kirva-loadbench prepare --backend sqlite|postgresql\n"
    "       kirva-loadbench station --name NAME (--labels N | --seconds S) [--start-at MS] [--pause-ms N]\n"
    "       kirva-loadbench check FILE...\n"
    "       kirva-loadbench drop NAME\n"
    "station and check use the database KIRVA_LOAD_DATABASE names\n";

std::string databaseUrl() {
    const char* url = std::getenv("KIRVA_LOAD_DATABASE");
    if (url == nullptr || *url == '\0') throw std::runtime_error("KIRVA_LOAD_DATABASE is not set");
    return url;
}

int prepare(const std::vector<std::string>& args) {
    if (args.size() != 2 || args[0] != "--backend" || (args[1] != "sqlite" && args[1] != "postgresql")) {
        std::cerr << kUsage;
        return 2;
    }
    const db::Backend backend = args[1] == "sqlite" ? db::Backend::Sqlite : db::Backend::PostgreSql;
    std::string dropName;
    const std::string url = test::freshDatabaseUrl(backend, &dropName);
    auto connection = db::Connection::open(url);
    schema::installDemoPlant(*connection);
    bench::prepareLoadDatabase(connection);
    std::cout << url << "\n" << dropName << std::endl;
    return 0;
}

int station(const std::vector<std::string>& args) {
    bench::StationOptions options;
    for (std::size_t i = 0; i + 1 < args.size(); i += 2) {
        const std::string& value = args[i + 1];
        if (args[i] == "--name")
            options.name = value;
        else if (args[i] == "--labels")
            options.labels = std::stoi(value);
        else if (args[i] == "--seconds")
            options.duration = std::chrono::milliseconds(static_cast<long long>(std::stod(value) * 1000));
        else if (args[i] == "--pause-ms")
            options.pause = std::chrono::milliseconds(std::stoi(value));
        else if (args[i] == "--start-at")
            options.startAt =
                std::chrono::system_clock::time_point(std::chrono::milliseconds(std::stoll(value)));
        else
            options.name.clear();
    }
    if (args.size() % 2 != 0 || options.name.empty() ||
        (options.labels <= 0 && options.duration.count() <= 0)) {
        std::cerr << kUsage;
        return 2;
    }
    std::cout << bench::stationToJson(bench::runStation(databaseUrl(), options)).dump() << std::endl;
    return 0;
}

int check(const std::vector<std::string>& files) {
    if (files.empty()) {
        std::cerr << kUsage;
        return 2;
    }
    std::vector<bench::StationResult> stations;
    for (const std::string& file : files) {
        std::ifstream in(file);
        try {
            stations.push_back(bench::stationFromJson(nlohmann::json::parse(in)));
        } catch (const std::exception& e) {
            std::cerr << file << ": no station summary (" << e.what() << ")\n";
            return 1;
        }
    }
    auto connection = db::Connection::open(databaseUrl());
    const bench::LoadFigures figures = bench::checkLoad(connection, stations);
    std::cout << bench::figuresLine(connection->backend(), figures) << std::endl;
    for (const std::string& fault : figures.faults) std::cerr << "fault: " << fault << "\n";
    for (const bench::StationResult& s : stations) {
        for (const std::string& message : s.messages)
            std::cerr << "station " << s.name << " showed: " << message << "\n";
        for (const bench::StationLabel& label : s.labels)
            if (!label.ok)
                std::cerr << "station " << s.name << ", box " << label.boxNumber
                          << " failed: " << label.reason << "\n";
    }
    // Every label of this load passes when all is well: a failed one is a finding too.
    return figures.faults.empty() && figures.busyMessages == 0 && figures.failed == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const std::string command = args.empty() ? "" : args[0];
    const std::vector<std::string> rest(args.begin() + (args.empty() ? 0 : 1), args.end());
    try {
        if (command == "prepare") return prepare(rest);
        if (command == "station") return station(rest);
        if (command == "check") return check(rest);
        if (command == "drop" && rest.size() == 1) {
            test::dropDatabase(rest[0]);
            return 0;
        }
    } catch (const std::exception& e) {
        std::cerr << "kirva-loadbench " << command << ": " << e.what() << "\n";
        return 1;
    }
    std::cerr << kUsage;
    return 2;
}
