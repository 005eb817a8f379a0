// The fault matrix: every way a printer, a device, the spooler or the
// database can fail under a run of two box labels, on each backend. Each cell
// must end within its bound, leave each label printed, undone with its
// reason code or (database gone) kept whole with it, and tell the report and
// the operator what happened. ./test runs it under LeakSanitizer too.

#include <algorithm>
#include <chrono>
#include <iomanip>
#include <iostream>
#include <optional>

#include "FaultPlant.h"
#include "support/CupsServer.h"
#include "support/FakeTcpPrinter.h"
#include "support/ScratchFolder.h"

namespace kirva::engine::test {
namespace {

using namespace std::chrono_literals;
using Mode = kirva::test::FakeTcpPrinter::Mode;

enum class Port { Tcp, MissingDevice, FullDevice, RejectingQueue };

struct Fault {
    const char* name;
    Port port;
    Mode printer;                       // of the network printer (the queue's device for the spooler)
    size_t limit;                       // bytes a HangUpAfter printer reads, or a Trickle printer's read size
    double layout;                      // the small label or the 256 KB one
    const char* databaseLostAt;         // statement text at which the database goes (nullptr: it stays)
    std::vector<std::string> outcomes;  // per label begun, as outcomeOf words it
    const char* told;                   // what the operator's messages or the report must say
};

// A run of two labels of demo product 1001; box numbers come from the sequence.
// clang-format off
const Fault kFaults[] = {
    {"healthy printer", Port::Tcp, Mode::Capture, 0, kSmallLayout, nullptr,
     {"printed", "printed"}, ""},
    {"printer refuses the connection", Port::Tcp, Mode::Refuse, 0, kSmallLayout, nullptr,
     {"undone:03", "undone:03"}, "tcp://"},
    {"printer accepts and never reads", Port::Tcp, Mode::Stall, 0, kLargeLayout, nullptr,
     {"undone:03", "undone:03"}, "tcp://"},
    {"printer hangs up mid-label", Port::Tcp, Mode::HangUpAfter, 4096, kLargeLayout, nullptr,
     {"undone:03", "undone:03"}, "tcp://"},
    {"printer takes short writes", Port::Tcp, Mode::Trickle, 700, kLargeLayout, nullptr,
     {"printed", "printed"}, ""},
    {"device missing", Port::MissingDevice, Mode::Capture, 0, kSmallLayout, nullptr,
     {"undone:03", "undone:03"}, "missing"},
    {"device refuses writes", Port::FullDevice, Mode::Capture, 0, kSmallLayout, nullptr,
     {"undone:03", "undone:03"}, "LPT1"},
    {"spooler rejects the job", Port::RejectingQueue, Mode::Capture, 0, kSmallLayout, nullptr,
     {"undone:03", "undone:03"}, "Fila_Falhas"},
    {"database lost at numbering", Port::Tcp, Mode::Capture, 0, kSmallLayout, "NEXTVAL",
     {"refused", "refused"}, "número da caixa"},
    {"database lost at the lot entry", Port::Tcp, Mode::Capture, 0, kSmallLayout,
     "insert into kirva_pcp.lote_entrada", {"refused"}, "Problemas ao gerar Etiqueta Testeira"},
    {"database lost at the commit", Port::Tcp, Mode::Capture, 0, kSmallLayout, "COMMIT",
     {"refused"}, "Problemas ao gerar Etiqueta Testeira"},
    {"database lost at the layout", Port::Tcp, Mode::Capture, 0, kSmallLayout,
     "KIRVA_VEN.LAYOUT_EXP L", {"kept:04"}, "Problemas ao gerar Etiqueta Testeira"},
    {"database lost after the label went out", Port::Tcp, Mode::Capture, 0, kSmallLayout,
     "setar_data_utilizacao", {"printed", "refused"}, "número da caixa"},
    {"database lost at the undo", Port::Tcp, Mode::Refuse, 0, kSmallLayout,
     "delete from kirva_pcp.lote_entrada where", {"kept:03"}, "Problemas ao gerar Etiqueta Testeira"},
};
// clang-format on

class FaultMatrixTest : public FaultPlantTest {};

TEST_P(FaultMatrixTest, EveryCellEndsBoundedWithEachLabelPrintedUndoneOrKeptAndSaysWhy) {
    std::string whyNot;
    auto cups = kirva::test::CupsServer::start(whyNot);
    ASSERT_TRUE(cups) << whyNot;
    for (const Fault& fault : kFaults) {
        SCOPED_TRACE(fault.name);
        startOver();
        kirva::test::FakeTcpPrinter printer(fault.printer, fault.limit);
        kirva::test::ScratchFolder folder;
        std::string port = printer.portString();
        if (fault.port == Port::MissingDevice) port = folder.file("missing/label.prn");
        if (fault.port == Port::FullDevice) port = "LPT1";
        if (fault.port == Port::RejectingQueue) {
            port = "Fila_Falhas_" + std::to_string(&fault - kFaults);
            cups->addRawQueue(port, printer.deviceUri());
            cups->rejectJobs(port);
        }
        std::optional<DatabaseLoss> loss;
        if (fault.databaseLostAt) loss.emplace(engineSession, connection, url).armAt(fault.databaseLostAt);

        auto presenter = std::make_shared<RecordingPresenter>();
        const auto start = std::chrono::steady_clock::now();
        const RunReport report = runAndWait(request(port, fault.layout, 2), false, services(presenter));
        const auto took =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
        if (loss) {
            EXPECT_TRUE(loss->struck()) << "the database was never lost";
            loss.reset();
        }

        std::string told = report.error;
        for (const auto& shown : presenter->shown()) told += " | " + shown.text;
        for (const auto& label : report.labels) told += " | " + label.reason;
        std::vector<std::string> outcomes;
        for (const auto& label : report.labels) outcomes.push_back(outcomeOf(label));
        std::cout << "[ matrix ] " << (backend() == db::Backend::Sqlite ? "SQLite     " : "PostgreSQL ")
                  << std::left << std::setw(42) << fault.name << std::setw(22)
                  << ::testing::PrintToString(outcomes) << std::setw(8) << took.count() << " ms  "
                  << (report.aborted ? "aborted  " : "finished ") << told.substr(0, 160) << "\n";

        EXPECT_EQ(outcomes, fault.outcomes);
        EXPECT_NE(told.find(fault.told), std::string::npos) << told;
        EXPECT_LT(took, 20s);
        // A printer that reads slowly may still be taking a label the sender has
        // already handed to the network: wait for the jobs of the printed labels.
        const auto printed = static_cast<std::size_t>(std::count_if(
            report.labels.begin(), report.labels.end(), [](const auto& label) { return label.printed; }));
        expectConsistent({report, boxesIn(printer.waitForJobs(printed)), entriesByBox(), undoneReasonByBox(),
                          fault.databaseLostAt != nullptr, presenter->shown().size()});
        if (fault.printer == Mode::Trickle) {
            for (const std::string& job : printer.jobs()) EXPECT_GT(job.size(), 262144u) << "cut short";
        }
    }
}

KIRVA_INSTANTIATE_BACKENDS(FaultMatrixTest);

}  // namespace
}  // namespace kirva::engine::test
