/*
 * Runs one workstation's label loop against a shared database and later cross-checks the results
 * of many such loops. runStation sends requests to the engine one at a time, waits for each
 * report, then reads back what its own fake printer received; the JSON functions carry that result
 * from the station's process to the checking one. checkLoad merges the results and compares three
 * views of each box: the engine's reports, the printers' jobs and the lot entry rows.
 * prepareLoadDatabase has to run before the stations, because it raises the balances they draw on.
 */
#include "LoadStation.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <future>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <thread>

#include "EverySwitchOn.h"
#include "db/Query.h"
#include "engine/EngineRuns.h"
#include "engine/HeadlessScreen.h"
#include "engine/TGeraEtiquetaTesteira.h"
#include "support/FakeTcpPrinter.h"
#include "text/Text.h"

namespace kirva::bench {

namespace {

using nlohmann::json;
using Clock = std::chrono::steady_clock;

// The demo plant's quantity template: it prints the box number as text and as a barcode.
constexpr double kQuantityLayout = 2;

// Wall clock rather than the steady clock used for durations: stations are separate processes, and
// checkLoad compares their start and end times with each other.
double epochMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Keeps the messages instead of displaying them. The mutex lets a message arrive on one thread
// while another reads, and shown returns a copy so that no caller holds a reference into the
// guarded vector.
class RecordingPresenter : public engine::MessagePresenter {
public:
    void showStandardMessage(const std::string& texto, int, bool) override {
        std::lock_guard<std::mutex> hold(mutex_);
        shown_.push_back(texto);
    }
    std::vector<std::string> shown() const {
        std::lock_guard<std::mutex> hold(mutex_);
        return shown_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> shown_;
};

db::Value orderLine(const std::shared_ptr<db::Connection>& c, const db::Value& order) {
    db::Query q(c);
    q.setSql("select id_linha_producao from kirva_pcp.tabela_pcp where id_tabela_pcp = :id");
    q.bind("id", db::ParamType::Float, order);
    q.open();
    return q.eof() ? db::Value::null() : q.field(std::size_t{0});
}

// Extends the shared validation request with the line, layout, printer port and terminal. The
// terminal name must carry kStationPrefix, since checkLoad finds the stations' rows by it.
engine::TEtiqueta stationRequest(const std::shared_ptr<db::Connection>& c, const std::string& terminal,
                                 const std::string& port) {
    engine::TEtiqueta e = everySwitchOnRequest(c);
    const db::Value line = orderLine(c, e.idTabelaPcp);
    e.idLinhaProducao = line.isNull() ? 0 : line.asDouble();
    e.dataImpressa = e.dataProducao;
    e.geraLoteEntrada = true;
    e.imprimeTesteira = true;
    e.idLayoutImpressao = kQuantityLayout;
    e.portaImpressora = port;
    e.nomeTerminal = terminal;
    return e;
}

// The box number of one print job: the barcode's data; "" when the job has none.
std::string boxOfJob(const std::string& job) {
    // Captures what lies between ^FD and ^FS right after a ^BC command; [^^]* stops at the next
    // caret, so the match cannot run over into another command. ^BCN,80^FDA17^FS yields A17. Being
    // static, the pattern is compiled once.
    static const std::regex barcode(R"(\^BC[^^]*\^FD([^^]*)\^FS)");
    std::smatch match;
    return std::regex_search(job, match, barcode) ? match[1].str() : std::string();
}

// A substring test on the lower-cased text: one of the three words, Portuguese or English, is
// enough for a message to count.
bool aboutBusyDatabase(const std::string& message) {
    const std::string lower = text::toLower(message);
    return lower.find("ocupado") != std::string::npos || lower.find("locked") != std::string::npos ||
           lower.find("busy") != std::string::npos;
}

// Nearest-rank percentile on a sorted copy, with ranks counted from 1. For 10 values, 0.5 gives
// rank 5, the fifth smallest, and 0.99 gives ceil(9.9) = 10, the largest. The clamp keeps the rank
// between 1 and the size.
double percentile(std::vector<double> values, double fraction) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const auto rank = static_cast<std::size_t>(std::ceil(fraction * static_cast<double>(values.size())));
    return values[std::clamp<std::size_t>(rank, 1, values.size()) - 1];
}

// Writes the id without decimals or exponent, so 12345678 does not turn into 1.23457e+07 in a
// fault text.
std::string idText(double id) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.0f", id);
    return buffer;
}

// Rows of the stations' lot entries (or of the undone ones): id and box number or reason.
std::vector<std::pair<double, std::string>> rows(const std::shared_ptr<db::Connection>& c,
                                                 const std::string& sql, bool stationsOnly) {
    db::Query q(c);
    q.setSql(sql);
    // Bound only for the statement that contains :prefix; the trailing % makes LIKE accept
    // whatever follows the prefix.
    if (stationsOnly) q.bindString("prefix", std::string(kStationPrefix) + "%");
    q.open();
    std::vector<std::pair<double, std::string>> out;
    for (; !q.eof(); q.next())
        out.emplace_back(q.field(std::size_t{0}).asDouble(), q.field(std::size_t{1}).asString());
    return out;
}

// Adds one fault per key however often it occurs: a key counted 3 times gives a single line ending
// in "repeats (3 times)".
template <typename Key>
void repeats(const std::map<Key, int>& counts, const std::string& what, std::vector<std::string>& faults,
             std::string (*show)(const Key&)) {
    for (const auto& [key, count] : counts)
        if (count > 1)
            faults.push_back(what + " " + show(key) + " repeats (" + std::to_string(count) + " times)");
}

std::string showText(const std::string& s) { return s; }
std::string showId(const double& id) { return idText(id); }

}  // namespace

json stationToJson(const StationResult& station) {
    json labels = json::array();
    for (const StationLabel& l : station.labels) {
        json label = {{"boxNumber", l.boxNumber}, {"printed", l.printed},
                      {"undone", l.undone},       {"ok", l.ok},
                      {"reason", l.reason},       {"ms", l.ms}};
        // A missing id is written as null, not left out, because stationFromJson reads the key
        // with at(), which throws when it is absent.
        label["lotEntryId"] = l.lotEntryId ? json(*l.lotEntryId) : json(nullptr);
        labels.push_back(std::move(label));
    }
    return {
        {"name", station.name},         {"labels", labels},           {"printedBoxes", station.printedBoxes},
        {"messages", station.messages}, {"beganMs", station.beganMs}, {"endedMs", station.endedMs}};
}

// Each field is required: a missing key or a wrong type throws, so an incomplete summary never
// becomes a half-filled result. Only lotEntryId may be null, which leaves the optional empty.
StationResult stationFromJson(const json& in) {
    StationResult station;
    station.name = in.at("name").get<std::string>();
    for (const json& l : in.at("labels")) {
        StationLabel label;
        label.boxNumber = l.at("boxNumber").get<std::string>();
        if (!l.at("lotEntryId").is_null()) label.lotEntryId = l.at("lotEntryId").get<double>();
        label.printed = l.at("printed").get<bool>();
        label.undone = l.at("undone").get<bool>();
        label.ok = l.at("ok").get<bool>();
        label.reason = l.at("reason").get<std::string>();
        label.ms = l.at("ms").get<double>();
        station.labels.push_back(std::move(label));
    }
    station.printedBoxes = in.at("printedBoxes").get<std::vector<std::string>>();
    station.messages = in.at("messages").get<std::vector<std::string>>();
    station.beganMs = in.at("beganMs").get<double>();
    station.endedMs = in.at("endedMs").get<double>();
    return station;
}

void prepareLoadDatabase(const std::shared_ptr<db::Connection>& c) {
    prepareEverySwitchOn(c);
    // Needed only for its ids, so that the updates reach the same item and origin the stations'
    // requests will name.
    const engine::TEtiqueta e = everySwitchOnRequest(c);
    // Heads enough for every box's pieces, a target the run never reaches (so
    // the item stays open), and a receipt weight that outlasts the run.
    db::Query q(c);
    q.setSql(
        "update kirva_pcp.item_tabela_pcp set fator_rastreabilidade_desossa = 1000000000,\n"
        "       quantidade_produzir = 1000000000000\n"
        " where id_item_tabela_pcp = :item");
    q.bind("item", db::ParamType::Float, e.idItemTabelaPcp).execute();
    // The weight is added to what the receipt entries hold, so a second call would raise them
    // again.
    q.setSql(
        "update kirva_pcp.lote_entrada set peso = peso + 1000000000000\n"
        " where id_rastreio_origem = :origem and id_item_recepcao_produto is not null");
    q.bind("origem", db::ParamType::Float, e.idRastreioOrigem).execute();
}

// Whichever limit is reached first ends the loop, and a value of 0 or less switches that limit
// off. The caller must set at least one, or the loop has no end.
StationResult runStation(const std::string& url, const StationOptions& options) {
    StationResult result;
    result.name = options.name;
    auto connection = db::Connection::open(url);
    // Registered before the first request and removed only after the wait for running work, so the
    // alias outlives the runs.
    db::ConnectionRegistry::instance().setAlias("Data_Base", connection);
    test::FakeTcpPrinter printer;
    // Built once before the start time, which keeps its queries out of the measured times; each
    // label of this station reuses it.
    const engine::TEtiqueta request =
        stationRequest(connection, kStationPrefix + options.name, printer.portString());
    auto presenter = std::make_shared<RecordingPresenter>();
    engine::EngineServices services;
    services.screen = std::make_shared<engine::HeadlessScreen>();
    services.presenter = presenter;
    services.confirmationPause = options.pause;

    // Waiting comes after the setup so that connecting does not delay the first label. The
    // deadline is taken afterwards, so the wait does not use up the duration.
    if (options.startAt) std::this_thread::sleep_until(*options.startAt);
    const auto deadline = Clock::now() + options.duration;
    result.beganMs = epochMs();
    std::size_t printed = 0;
    while ((options.labels <= 0 || static_cast<int>(result.labels.size()) < options.labels) &&
           (options.duration.count() <= 0 || Clock::now() < deadline)) {
        // A promise can be fulfilled only once, so each request gets its own. The callback shares
        // ownership, which keeps the promise alive if set_value is still returning when this
        // iteration ends.
        auto done = std::make_shared<std::promise<engine::RunReport>>();
        services.onFinished = [done](const engine::RunReport& r) { done->set_value(r); };
        const auto begin = Clock::now();
        engine::TGeraEtiquetaTesteira::CriarEtq(request, false, services);
        // Blocks until the run reports, so the next request starts only then. Limits are tested
        // between requests, and a label begun before the deadline is still finished and counted.
        const engine::RunReport report = done->get_future().get();
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
        // A run without labels is kept as one failed entry with the run's error as its reason; it
        // counts towards the label limit too.
        if (report.labels.empty()) {
            result.labels.push_back({"", std::nullopt, false, false, false, report.error, ms});
            continue;
        }
        for (const engine::LabelReport& label : report.labels) {
            // The run's time is shared out evenly: 2 labels reported after 300 ms get 150 ms each.
            result.labels.push_back({label.boxNumber, label.lotEntryId, label.printed, label.undone, label.ok,
                                     label.reason, ms / static_cast<double>(report.labels.size())});
            if (label.printed) ++printed;
        }
    }
    result.endedMs = epochMs();
    engine::EngineRuns::waitAll(std::chrono::seconds(30));
    // The number of labels reported printed tells how many jobs to wait for, with ten seconds as
    // the limit. A job without a barcode adds an empty box number.
    for (const std::string& job : printer.waitForJobs(printed, std::chrono::seconds(10)))
        result.printedBoxes.push_back(boxOfJob(job));
    result.messages = presenter->shown();
    db::ConnectionRegistry::instance().removeAlias("Data_Base");
    return result;
}

// Adds up the figures first, then looks for numbers that repeat and for boxes or lot entries found
// in one view but not in another. Counting across all stations exposes a number handed to two of
// them.
LoadFigures checkLoad(const std::shared_ptr<db::Connection>& c, const std::vector<StationResult>& stations) {
    LoadFigures f;
    f.stations = stations.size();
    std::vector<double> times;
    std::map<std::string, int> boxes, printedBoxes;
    std::map<double, int> lotEntries;
    double began = 0, ended = 0;
    for (const StationResult& s : stations) {
        // 0 means no start seen yet; a plain min would stay at 0.
        began = began == 0 ? s.beganMs : std::min(began, s.beganMs);
        ended = std::max(ended, s.endedMs);
        for (const StationLabel& l : s.labels) {
            ++f.labels;
            times.push_back(l.ms);
            if (l.printed) ++f.printed;
            if (!l.ok) ++f.failed;
            if (l.undone) ++f.undone;
            // Labels that never got a number are skipped, or several of them would look like a
            // repeated box.
            if (!l.boxNumber.empty()) ++boxes[l.boxNumber];
            if (l.lotEntryId) ++lotEntries[*l.lotEntryId];
        }
        for (const std::string& box : s.printedBoxes) ++printedBoxes[box];
        for (const std::string& m : s.messages) {
            ++f.messages;
            if (aboutBusyDatabase(m)) ++f.busyMessages;
        }
    }
    f.seconds = (ended - began) / 1000;
    // Counts printed labels only: 300 of them between 1000 and 61000 ms make 60 seconds and 5
    // labels per second.
    f.labelsPerSecond = f.seconds > 0 ? static_cast<double>(f.printed) / f.seconds : 0;
    f.medianMs = percentile(times, 0.5);
    f.p99Ms = percentile(times, 0.99);

    repeats(boxes, "box number", f.faults, showText);
    repeats(lotEntries, "lot entry id", f.faults, showId);
    repeats(printedBoxes, "printed box", f.faults, showText);

    // Selected by prefix, not by station, so the summaries of all stations that wrote to this
    // database are needed; rows of one left out would appear as never printed.
    const auto recorded = rows(c,
                               "select id_lote_entrada, numero_caixa from kirva_pcp.lote_entrada\n"
                               " where nome_terminal like :prefix",
                               true);
    // Read without a filter, which does no harm because reasons are looked up by lot entry id.
    const auto undone =
        rows(c, "select id_lote_entrada, motivo from kirva_pcp.lote_entrada_cancelado", false);
    std::map<std::string, int> recordedBoxes;
    std::map<double, int> recordedIds;
    for (const auto& [id, box] : recorded) {
        ++recordedBoxes[box];
        ++recordedIds[id];
    }
    repeats(recordedBoxes, "recorded box number", f.faults, showText);
    repeats(recordedIds, "recorded lot entry id", f.faults, showId);
    std::map<double, std::string> undoneReasons(undone.begin(), undone.end());

    // This loop and the next compare printed and recorded boxes in both directions, since either
    // side may hold a box the other lacks.
    for (const auto& [box, count] : printedBoxes)
        if (!recordedBoxes.count(box))
            f.faults.push_back("box " + box + " reached a printer but is not recorded");
    for (const auto& [box, count] : recordedBoxes)
        if (!printedBoxes.count(box))
            f.faults.push_back("box " + box + " is recorded but never reached a printer");
    for (const StationResult& s : stations)
        for (const StationLabel& l : s.labels) {
            // Looked up among the jobs of all the printers, not just this station's.
            if (l.printed && !printedBoxes.count(l.boxNumber))
                f.faults.push_back("box " + l.boxNumber + " reported printed, but no printer received it");
            if (!l.lotEntryId) continue;
            const std::string id = idText(*l.lotEntryId);
            // An undone entry must have its id among the cancelled rows with a reason that is not
            // blank, and must be gone from the recorded ones. An entry not undone must still be
            // recorded.
            if (l.undone) {
                const auto reason = undoneReasons.find(*l.lotEntryId);
                if (reason == undoneReasons.end() || text::trimmed(reason->second).empty())
                    f.faults.push_back("lot entry " + id + " undone without its reason");
                if (recordedIds.count(*l.lotEntryId))
                    f.faults.push_back("lot entry " + id + " undone but still recorded");
            } else if (!recordedIds.count(*l.lotEntryId)) {
                f.faults.push_back("lot entry " + id + " of box " + l.boxNumber +
                                   " committed but not recorded");
            }
        }
    return f;
}

// The field widths keep the lines of several runs in columns while the numbers fit; snprintf cuts
// a line that would exceed the buffer.
std::string figuresLine(db::Backend backend, const LoadFigures& f) {
    char line[512];
    std::snprintf(line, sizeof line,
                  "%-10s N=%-3zu %8.1f labels/s  median %7.2f ms  p99 %7.2f ms  printed %6zu  failed %4zu  "
                  "undone %3zu  messages %3zu (busy %zu)  faults %zu",
                  backend == db::Backend::Sqlite ? "SQLite" : "PostgreSQL", f.stations, f.labelsPerSecond,
                  f.medianMs, f.p99Ms, f.printed, f.failed, f.undone, f.messages, f.busyMessages,
                  f.faults.size());
    return line;
}

}  // namespace kirva::bench
