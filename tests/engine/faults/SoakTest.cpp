// The soak: box labels in runs that several requesters ask for at once, with
// faults injected at random (printers that refuse, hang up mid-label or take
// short writes; the database lost at a random statement of a run). At the end
// every recorded label was printed, undone with its reason, or (database lost)
// kept whole with it; box numbers are unique; runs were admitted in the order
// they were asked for. The ctest case is small; scripts/soak.sh runs 10,000
// labels (KIRVA_SOAK_LABELS, KIRVA_SOAK_SEED, KIRVA_SOAK_REQUESTERS) and reads
// the figures this prints.

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <future>
#include <iostream>
#include <mutex>
#include <optional>
#include <random>
#include <thread>

#include "FaultPlant.h"
#include "engine/EngineRuns.h"
#include "support/FakeTcpPrinter.h"

namespace kirva::engine::test {
namespace {

using Mode = kirva::test::FakeTcpPrinter::Mode;

long long setting(const char* name, long long fallback) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? std::atoll(value) : fallback;
}

long long residentKb() {
    std::ifstream statm("/proc/self/statm");
    long long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

enum class Injected { None, Refuse, HangUp, ShortWrites, DatabaseLost, Kinds };
const char* const kInjectedNames[] = {"none", "printer refuses", "printer hangs up mid-label", "short writes",
                                      "database lost"};

struct Plan {
    int id = 0;
    int labels = 1;
    Injected fault = Injected::None;
    int lostAtStatement = 0;  // of the run, counted from its first
};

// Runs as the synchronised steps of one run: its first step (the run holds the
// engine lock, no statement of it has run yet) notes the admission and sets the
// database up for the run.
class SoakScreen : public EngineScreen {
public:
    explicit SoakScreen(std::function<void()> atStart) : atStart_(std::move(atStart)) {}
    void synchronize(const std::function<void()>& step) override {
        if (atStart_) std::exchange(atStart_, nullptr)();
        step();
    }

private:
    std::function<void()> atStart_;
};

class SoakTest : public FaultPlantTest {};

TEST_P(SoakTest, RandomFaultsAcrossConcurrentRunsLeaveEveryLabelAccountedFor) {
    const long long total = setting("KIRVA_SOAK_LABELS", 200);
    const auto seed = static_cast<std::uint32_t>(setting("KIRVA_SOAK_SEED", 20261215));
    const int requesters = static_cast<int>(setting("KIRVA_SOAK_REQUESTERS", 3));
    std::cout << "[ soak ] seed " << seed << " (KIRVA_SOAK_SEED), " << total << " labels, " << requesters
              << " requesters\n";
    std::mt19937 random(seed);

    kirva::test::FakeTcpPrinter healthy(Mode::Capture);
    kirva::test::FakeTcpPrinter refusing(Mode::Refuse);
    kirva::test::FakeTcpPrinter hangingUp(Mode::HangUpAfter, 16);
    kirva::test::FakeTcpPrinter slow(Mode::Trickle, 2048);
    auto presenter = std::make_shared<RecordingPresenter>();

    std::mutex mutex;  // guards everything below
    long long asked = 0;
    int nextId = 0;
    std::vector<int> requested, admitted;
    std::map<int, Plan> plans;
    std::map<int, RunReport> reports;
    std::set<std::string> printed;  // box numbers the printers got
    long long injected[static_cast<int>(Injected::Kinds)] = {};
    std::optional<DatabaseLoss> loss;  // touched only by the run holding the engine lock

    // Called with `mutex` held: the next run, or none when every label is asked for.
    auto nextPlan = [&]() -> std::optional<Plan> {
        if (asked >= total) return std::nullopt;
        Plan plan;
        plan.id = nextId++;
        plan.labels = static_cast<int>(
            std::min<long long>(std::uniform_int_distribution<int>(1, 8)(random), total - asked));
        const int draw = std::uniform_int_distribution<int>(0, 99)(random);
        plan.fault = draw < 82   ? Injected::None
                     : draw < 87 ? Injected::Refuse
                     : draw < 92 ? Injected::HangUp
                     : draw < 96 ? Injected::ShortWrites
                                 : Injected::DatabaseLost;
        plan.lostAtStatement = std::uniform_int_distribution<int>(1, 12 * plan.labels)(random);
        asked += plan.labels;
        ++injected[static_cast<int>(plan.fault)];
        return plan;
    };
    auto portOf = [&](Injected fault) {
        switch (fault) {
            case Injected::Refuse:
                return refusing.portString();
            case Injected::HangUp:
                return hangingUp.portString();
            case Injected::ShortWrites:
                return slow.portString();
            default:
                return healthy.portString();
        }
    };
    // The start of a run: the session a lost database left behind is replaced,
    // as the host would, and the loss is armed for this run when it has one.
    auto atStart = [&](const Plan& plan) {
        {
            std::lock_guard<std::mutex> hold(mutex);
            admitted.push_back(plan.id);
        }
        if (loss) {
            const bool reconnect = backend() == db::Backend::PostgreSql && loss->struck();
            loss.reset();
            if (reconnect) newEngineSession();
        }
        if (plan.fault != Injected::DatabaseLost) return;
        loss.emplace(engineSession, connection, url).armAt("", plan.lostAtStatement);
    };

    const long long rssStart = residentKb();
    long long rssWarm = 0;
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::thread> threads;
    for (int r = 0; r < requesters; ++r)
        threads.emplace_back([&] {
            for (;;) {
                auto done = std::make_shared<std::promise<RunReport>>();
                auto finished = done->get_future();
                Plan plan;
                {
                    // Asked under the lock, so the order of `requested` is the order of the requests.
                    std::lock_guard<std::mutex> hold(mutex);
                    const auto next = nextPlan();
                    if (!next) return;
                    plan = *next;
                    plans[plan.id] = plan;
                    requested.push_back(plan.id);
                    EngineServices s = services(presenter);
                    s.screen = std::make_shared<SoakScreen>([&atStart, plan] { atStart(plan); });
                    s.onFinished = [done](const RunReport& report) { done->set_value(report); };
                    // Short writes and a hang-up mid-label need a label larger than the socket buffers.
                    const bool large = plan.fault == Injected::ShortWrites || plan.fault == Injected::HangUp;
                    const double layout = large ? kLargeLayout : kSmallLayout;
                    TGeraEtiquetaTesteira::CriarEtq(request(portOf(plan.fault), layout, plan.labels), false,
                                                    std::move(s));
                }
                if (finished.wait_for(std::chrono::seconds(120)) != std::future_status::ready) {
                    ADD_FAILURE() << "run " << plan.id << " did not end";
                    return;
                }
                std::lock_guard<std::mutex> hold(mutex);
                reports[plan.id] = finished.get();
                // Only the box numbers of what the printers got are kept.
                for (auto* printer : {&healthy, &hangingUp, &slow}) {
                    const std::set<std::string> boxes = boxesIn(printer->takeJobs());
                    printed.insert(boxes.begin(), boxes.end());
                }
                if (rssWarm == 0 && asked * 10 >= total) rssWarm = residentKb();
            }
        });
    for (auto& thread : threads) thread.join();
    EXPECT_TRUE(EngineRuns::waitAll(std::chrono::seconds(20)));
    const auto took =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    loss.reset();
    for (auto* printer : {&healthy, &hangingUp, &slow}) {
        const std::set<std::string> boxes = boxesIn(printer->waitForJobs(0, std::chrono::milliseconds(0)));
        printed.insert(boxes.begin(), boxes.end());
    }
    const long long rssEnd = residentKb();

    EXPECT_EQ(admitted, requested) << "runs were not admitted first come, first served";
    RunReport all;
    std::map<std::string, int> outcomes;
    long long labels = 0;
    for (const auto& [id, report] : reports) {
        const bool databaseLost = plans[id].fault == Injected::DatabaseLost;
        for (const LabelReport& label : report.labels) {
            all.labels.push_back(label);
            ++outcomes[outcomeOf(label)];
            if (!databaseLost) {
                EXPECT_EQ(outcomeOf(label).rfind("kept", 0), std::string::npos) << label.reason;
            }
        }
        all.failedLabels += report.failedLabels;
        all.aborted = all.aborted || report.aborted;
        labels += static_cast<long long>(report.labels.size());
    }
    expectConsistent({all, printed, entriesByBox(), undoneReasonByBox(), true, presenter->shown().size()});

    std::cout << "[ soak ] " << (backend() == db::Backend::Sqlite ? "SQLite" : "PostgreSQL") << ": " << labels
              << " labels begun of " << total << " asked in " << reports.size() << " runs, " << took.count()
              << " ms; faults injected (runs):";
    for (int kind = 1; kind < static_cast<int>(Injected::Kinds); ++kind)
        std::cout << " " << kInjectedNames[kind] << " " << injected[kind] << ";";
    std::cout << " outcomes:";
    for (const auto& [outcome, n] : outcomes) std::cout << " " << outcome << " " << n << ";";
    std::cout << " rss_kb start " << rssStart << " warm " << rssWarm << " end " << rssEnd << "\n";
}

KIRVA_INSTANTIATE_BACKENDS(SoakTest);

}  // namespace
}  // namespace kirva::engine::test
