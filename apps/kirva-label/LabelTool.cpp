/*
 * Runs one label request through the engine and reports the outcome as JSON. After handing
 * previews to their own command, it parses the options, reads the request, opens the database and
 * registers the connection under an alias for the length of the run. The engine reports its end
 * through a callback that fulfils a promise, and waiting on that promise turns the run into one
 * blocking call. The messages collected by the presenter are then joined to the engine's report in
 * the summary.
 */
#include "LabelTool.h"

#include <chrono>
#include <cmath>
#include <future>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>

#include "PreviewCommand.h"
#include "RecordingConsolePresenter.h"
#include "RequestJson.h"
#include "StopSignals.h"
#include "data/LibrarySettings.h"
#include "db/Connection.h"
#include "engine/EngineRuns.h"
#include "engine/HeadlessScreen.h"
#include "engine/TGeraEtiquetaTesteira.h"

namespace kirva::tools {

namespace {

using nlohmann::json;

const char* const kUsage =
    "uso: kirva-label run --database URL --request ARQUIVO.json [--internal] [--user NOME] [--pause-ms N]\n"
    "     kirva-label preview --database URL --layout ID [--request ARQUIVO.json] --out ARQUIVO.png\n"
    "                         [--dpi 203|300|600] [--internal] [--user NOME]\n";

constexpr long long kMaxPauseMs = 60000;

struct Options {
    std::string database;
    std::string requestFile;
    bool internal = false;
    std::string user;
    std::optional<long long> pauseMs;
};

// An empty result makes the caller print the usage and return 2, whether or not a message was
// written here. An option that comes last without its value matches no value branch, because those
// also test hasValue, and so ends in the final error branch.
std::optional<Options> parseOptions(const std::vector<std::string>& args, std::ostream& err) {
    if (args.empty() || args[0] != "run") return std::nullopt;
    Options options;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == "--internal") {
            options.internal = true;
        } else if (a == "--database" && hasValue) {
            options.database = args[++i];
        } else if (a == "--request" && hasValue) {
            options.requestFile = args[++i];
        } else if (a == "--user" && hasValue) {
            options.user = args[++i];
        } else if (a == "--pause-ms" && hasValue) {
            try {
                options.pauseMs = std::stoll(args[++i]);
            } catch (const std::exception&) {
                // Text that is no number, or one too large for long long, becomes -1 and so fails
                // the range check below.
                options.pauseMs = -1;
            }
            // A pause longer than a minute is a mistake, and a huge one would wrap to none.
            if (*options.pauseMs < 0 || *options.pauseMs > kMaxPauseMs) {
                err << "--pause-ms: um número de 0 a " << kMaxPauseMs << "\n";
                return std::nullopt;
            }
        } else {
            err << "opção desconhecida ou sem valor: " << a << "\n";
            return std::nullopt;
        }
    }
    if (options.database.empty() || options.requestFile.empty()) return std::nullopt;
    return options;
}

// Writes whole ids as JSON integers, so 42.0 comes out as 42. The limit of 9e15 lies below 2^53
// (about 9.007e15), up to which a double holds whole numbers exactly, and it also keeps the cast
// in range.
json idJson(double id) {
    if (id == std::floor(id) && std::fabs(id) < 9e15) return static_cast<long long>(id);
    return id;
}

json labelJson(const engine::LabelReport& label) {
    json out;
    out["boxNumber"] = label.boxNumber;
    // The key is present even without an entry, as null, whereas "reason" below is left out when
    // empty.
    out["lotEntryId"] = label.lotEntryId ? idJson(*label.lotEntryId) : json(nullptr);
    out["printed"] = label.printed;
    out["primaryPrinted"] = label.primaryPrinted;
    out["undone"] = label.undone;
    out["ok"] = label.ok;
    if (!label.reason.empty()) out["reason"] = label.reason;
    return out;
}

json summary(const engine::RunReport& report, const std::vector<ShownMessage>& messages) {
    json out;
    out["iterations"] = report.iterations;
    out["boxNumbers"] = report.boxNumbers;
    // Set to an array first, so that a run without entries gives [] and not a missing key. The
    // same goes for the labels and the messages.
    out["lotEntryIds"] = json::array();
    for (double id : report.lotEntryIds) out["lotEntryIds"].push_back(idJson(id));
    out["labels"] = json::array();
    for (const auto& label : report.labels) out["labels"].push_back(labelJson(label));
    out["printedLabels"] = report.printedLabels;
    out["failedLabels"] = report.failedLabels;
    out["printed"] = report.printed;
    out["valid"] = report.valid;
    out["finished"] = report.finished;
    out["aborted"] = report.aborted;
    if (!report.error.empty()) out["error"] = report.error;
    out["messages"] = json::array();
    for (const auto& m : messages)
        out["messages"].push_back({{"text", m.text}, {"fontSize", m.fontSize}, {"sound", m.sound}});
    return out;
}

engine::RunReport runEngine(const engine::TEtiqueta& etiqueta, const Options& options,
                            std::shared_ptr<RecordingConsolePresenter> presenter, std::ostream& err) {
    auto done = std::make_shared<std::promise<engine::RunReport>>();
    engine::EngineServices services;
    services.screen = std::make_shared<engine::HeadlessScreen>();
    services.presenter = std::move(presenter);
    // Without --pause-ms the services keep their default pause.
    if (options.pauseMs) services.confirmationPause = std::chrono::milliseconds(*options.pauseMs);
    // The callback holds its own share of the promise, which therefore lives as long as the
    // callback does. A promise takes a value only once, so the end of the run must be reported a
    // single time.
    services.onFinished = [done](const engine::RunReport& report) { done->set_value(report); };
    auto run = engine::TGeraEtiquetaTesteira::CriarEtq(etiqueta, options.internal, services);
    engine::RunReport report;
    {
        // A stop signal ends the run between labels; the summary is still written.
        StopSignals signals([run] { run->Terminate(); });
        // Blocks until the callback delivers the report. The signal handler stays in place during
        // this wait and is destroyed at the end of the block, before the run is released.
        report = done->get_future().get();
        if (signals.received()) err << "interrompido por sinal: a execução parou entre etiquetas\n";
    }
    run.reset();
    engine::EngineRuns::waitAll(std::chrono::seconds(30));
    return report;
}

}  // namespace

int runLabelTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    // Tested first because parseOptions accepts nothing but "run" as the first word.
    if (!args.empty() && args[0] == "preview") return runPreview(args, out, err);
    const std::optional<Options> options = parseOptions(args, err);
    if (!options) {
        err << kUsage;
        return 2;
    }
    engine::TEtiqueta etiqueta;
    try {
        etiqueta = readRequestFile(options->requestFile);
    } catch (const std::exception& e) {
        err << "pedido inválido: " << e.what() << "\n";
        return 1;
    }
    std::shared_ptr<db::Connection> connection;
    try {
        db::ConnectOptions connect = data::LibrarySettings().connectOptions();
        // Replaces the user from the library settings, with an empty name when --user was not
        // given.
        connect.user = options->user;
        connection = db::Connection::open(options->database, connect);
    } catch (const std::exception& e) {
        err << "banco de dados indisponível: " << e.what() << "\n";
        return 1;
    }
    // runEngine is not given the connection, so the alias has to be in place before it starts; it
    // is removed once the report is in.
    db::ConnectionRegistry::instance().setAlias("Data_Base", connection);
    auto presenter = std::make_shared<RecordingConsolePresenter>(err);
    const engine::RunReport report = runEngine(etiqueta, *options, presenter, err);
    db::ConnectionRegistry::instance().removeAlias("Data_Base");
    out << summary(report, presenter->shown()).dump(2) << std::endl;
    // The summary is already written at this point, so an aborted run has one too. Aborting takes
    // precedence: a run that was aborted and also has failed labels returns 3, not 4.
    if (report.aborted) return kExitAborted;
    return report.failedLabels > 0 ? kExitLabelsFailed : 0;
}

}  // namespace kirva::tools
