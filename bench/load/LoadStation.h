#pragma once
// The plant-scale load: workstations as separate processes, each running label
// requests through the engine with every switch on (numbering, validation, lot
// entries, template printing to a printer of its own on 127.0.0.1, no
// confirmation pause) against one shared database, then one check over what
// every station saw, what its printer received and what the database holds.

#include <chrono>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "db/Connection.h"

namespace kirva::bench {

// Stations record their lot entries under terminal names with this prefix.
inline constexpr const char* kStationPrefix = "LOAD-";

// One label as its station saw it.
struct StationLabel {
    std::string boxNumber;
    std::optional<double> lotEntryId;  // only when its records committed
    bool printed = false;
    bool undone = false;
    bool ok = false;
    std::string reason;
    double ms = 0;  // from the request to the run's report
};

struct StationResult {
    std::string name;
    std::vector<StationLabel> labels;
    std::vector<std::string> printedBoxes;  // read back from the bytes the station's printer received
    std::vector<std::string> messages;      // every message the operator was shown
    double beganMs = 0;                     // wall clock, ms since the epoch: first request
    double endedMs = 0;                     // last report
};

nlohmann::json stationToJson(const StationResult& station);
StationResult stationFromJson(const nlohmann::json& json);

struct StationOptions {
    std::string name;  // the station's number or name; the terminal name is kStationPrefix + name
    int labels = 0;    // stop after this many labels (0: no count)
    std::chrono::milliseconds duration{0};                         // stop when this time is up (0: no time)
    std::optional<std::chrono::system_clock::time_point> startAt;  // every station begins together
    std::chrono::milliseconds pause{0};  // the confirmation pause each good label holds
};

// Once per database, on the demo plant: what the request needs, and balances
// large enough that no label is refused for want of them in a long run.
void prepareLoadDatabase(const std::shared_ptr<db::Connection>& connection);

// One station: its own session and printer, one-label requests one after the
// other until the count or the time is reached.
StationResult runStation(const std::string& url, const StationOptions& options);

struct LoadFigures {
    std::size_t stations = 0;
    std::size_t labels = 0;
    std::size_t printed = 0;
    std::size_t failed = 0;  // refused, not recorded, not printed or undone
    std::size_t undone = 0;
    std::size_t messages = 0;
    std::size_t busyMessages = 0;  // messages about a busy or locked database
    double seconds = 0;            // from the first request of any station to the last report
    double labelsPerSecond = 0;    // printed labels of all stations
    double medianMs = 0;
    double p99Ms = 0;
    std::vector<std::string> faults;  // repeated numbers, lost or unrecorded labels
};

// The figures of a load run and every fault found in what the stations report,
// what their printers received and what the database holds.
LoadFigures checkLoad(const std::shared_ptr<db::Connection>& connection,
                      const std::vector<StationResult>& stations);

std::string figuresLine(db::Backend backend, const LoadFigures& figures);

}  // namespace kirva::bench
