// Several runs at once: the engine lock's admission order, spooled runs that
// skip it, and the library's exit with runs in flight. These runs record
// nothing, so they need no database. Named for the ThreadSanitizer run.

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include "EngineTestSupport.h"
#include "engine/EngineRuns.h"
#include "engine/HeadlessScreen.h"
#include "engine/TFixCriticalSection.h"

namespace kirva::engine::test {
namespace {

using namespace std::chrono_literals;

// Uses plain fixtures rather than the database one. The runs share one print job and one
// presenter, so what the print job recorded shows the order and overlap of the runs.
class EngineConcurrencyTest : public ::testing::Test {
protected:
    // The print job handed to the engine points back into this fixture's printJob, so no run may
    // outlive the test body's objects. Waiting here comes before the members are destroyed.
    void TearDown() override { EXPECT_TRUE(EngineRuns::waitAll(20s)); }

    EngineServices services(std::chrono::milliseconds pause = 0ms) {
        EngineServices s;
        s.screen = std::make_shared<HeadlessScreen>();
        s.presenter = presenter;
        s.printJob = printJob->job();
        s.confirmationPause = pause;
        return s;
    }
    static TEtiqueta printOnly(const std::string& box, bool spooled, int labels = 1) {
        TEtiqueta e;
        e.numeroCaixa = box;  // a given number: the first label draws none
        e.qtdEtiquetas = labels;
        e.imprimeTesteira = true;
        e.usaSpoolImpressora = spooled;
        return e;
    }
    // Starts a run whose report arrives in the future returned.
    std::future<RunReport> start(const TEtiqueta& e, EngineServices s) {
        // The promise is shared because the callback outlives this function and a promise cannot
        // be copied along with it.
        auto done = std::make_shared<std::promise<RunReport>>();
        s.onFinished = [done](const RunReport& r) { done->set_value(r); };
        TGeraEtiquetaTesteira::CriarEtq(e, false, std::move(s));
        return done->get_future();
    }
    // Keeps the primary layout's calls only, so that a label counts once although the print job is
    // called for the secondary layout too.
    std::vector<std::string> printedBoxes() {
        std::vector<std::string> boxes;
        for (const auto& call : printJob->calls())
            if (!call.secundaria) boxes.push_back(call.numeroCaixa);
        return boxes;
    }

    std::shared_ptr<RecordingPresenter> presenter = std::make_shared<RecordingPresenter>();
    std::shared_ptr<ScriptedPrintJob> printJob = std::make_shared<ScriptedPrintJob>();
};

TEST_F(EngineConcurrencyTest, DirectPrintRunsAreAdmittedInRequestOrder) {
    // Holding the lock before any run starts makes all four queue up behind it, so the order seen
    // later is the order of admission and not of thread start-up.
    auto blocker = TFixCriticalSection::instance().takeTicket();
    blocker.enter();
    std::vector<std::future<RunReport>> runs;
    for (const char* box : {"A", "B", "C", "D"}) {
        runs.push_back(start(printOnly(box, false), services()));
        std::this_thread::sleep_for(2ms);
    }
    // Gives the runs time to reach the lock; without it an empty call list could just mean that no
    // run had started yet.
    std::this_thread::sleep_for(50ms);
    EXPECT_TRUE(printJob->calls().empty()) << "a run printed while the lock was held";
    blocker.leave();
    for (auto& run : runs) ASSERT_EQ(run.wait_for(20s), std::future_status::ready);
    EXPECT_EQ(printedBoxes(), (std::vector<std::string>{"A", "B", "C", "D"}));
}

TEST_F(EngineConcurrencyTest, OneDirectPrintRunAtATime) {
    std::atomic<int> inside{0};
    std::atomic<int> most{0};
    // Counts the calls inside the print job and keeps the highest count. With most at 1, a second
    // caller gets now = 2 and stores 2; if another thread changes most first, the failed exchange
    // reloads seen and the loop compares again.
    printJob->onCall([&] {
        const int now = ++inside;
        int seen = most.load();
        while (now > seen && !most.compare_exchange_weak(seen, now)) {
        }
        // Stretches the call so that overlapping runs would meet inside it.
        std::this_thread::sleep_for(1ms);
        --inside;
    });
    std::vector<std::future<RunReport>> runs;
    for (int i = 0; i < 4; ++i)
        runs.push_back(start(printOnly("ISENTO", false, 3), services()));  // no numbering: no database here
    for (auto& run : runs) ASSERT_EQ(run.wait_for(20s), std::future_status::ready);
    EXPECT_EQ(most.load(), 1);
    // 4 runs of 3 labels make 12 labels, and each calls the print job twice, for the primary and
    // the secondary layout: 24.
    EXPECT_EQ(printJob->calls().size(), 24u);
}

TEST_F(EngineConcurrencyTest, SpooledRunsTakeNoLockAndOverlap) {
    auto blocker = TFixCriticalSection::instance().takeTicket();
    blocker.enter();  // a direct-print run holding the lock
    // Both spooled runs must be in the print job at the same time to get out.
    std::promise<void> bothInside;
    std::shared_future<void> gate = bothInside.get_future().share();
    std::atomic<int> arrived{0};
    printJob->onCall([&] {
        if (++arrived == 2) bothInside.set_value();
        gate.wait_for(10s);
    });
    // The lock stays held until both runs have reported, so a spooled run that waited for it would
    // miss the 20 s limit below.
    auto first = start(printOnly("S1", true), services());
    auto second = start(printOnly("S2", true), services());
    ASSERT_EQ(first.wait_for(20s), std::future_status::ready);
    ASSERT_EQ(second.wait_for(20s), std::future_status::ready);
    EXPECT_EQ(gate.wait_for(0s), std::future_status::ready) << "the spooled runs did not overlap";
    EXPECT_FALSE(first.get().aborted);
    blocker.leave();
}

TEST_F(EngineConcurrencyTest, LibraryExitStopsRunsInFlightWithinTheBound) {
    std::vector<std::future<RunReport>> runs;
    // Direct-print runs go one at a time, so at least two of these three are still waiting for the
    // lock when the stop comes. The stop has to reach waiting runs as well as printing ones.
    for (int i = 0; i < 3; ++i)
        runs.push_back(start(printOnly("L" + std::to_string(i), false, 50), services(300ms)));
    runs.push_back(start(printOnly("S", true, 50), services(300ms)));
    std::this_thread::sleep_for(100ms);
    const auto begin = std::chrono::steady_clock::now();
    EngineRuns::requestStopAll();
    EXPECT_TRUE(EngineRuns::waitAll(5s));
    EXPECT_LT(std::chrono::steady_clock::now() - begin, 3s);
    EXPECT_EQ(EngineRuns::instance().active(), 0u);
    for (auto& run : runs) {
        // A zero wait suffices: waitAll has returned, so the reports must already have been
        // delivered.
        ASSERT_EQ(run.wait_for(0s), std::future_status::ready);
        const RunReport report = run.get();
        EXPECT_TRUE(report.aborted);
        // A run stopped while queued may have made no label at all, so only the upper limit is
        // checked.
        EXPECT_LT(report.iterations, 50);
    }
    // Runs stopped while waiting must take their tickets out of the queue, or later runs would
    // wait behind them.
    EXPECT_EQ(TFixCriticalSection::instance().queued(), 0u);
}

TEST_F(EngineConcurrencyTest, ARequesterMayKeepTheRunAndReadItWhenFinished) {
    auto done = std::make_shared<std::promise<void>>();
    EngineServices s = services();
    s.onFinished = [done](const RunReport&) { done->set_value(); };
    auto run = TGeraEtiquetaTesteira::CriarEtq(printOnly("K", false, 2), false, s);
    ASSERT_EQ(done->get_future().wait_for(20s), std::future_status::ready);
    // The report callback fires while the run is still winding down, so the registry may still
    // hold its reference then. Waiting for the registry to empty is what makes the use_count below
    // reliable.
    EXPECT_TRUE(EngineRuns::waitAll(20s));
    EXPECT_TRUE(run->processoTerminado());
    EXPECT_EQ(run->etiqueta().iteracaoEtiquetas, 2);
    EXPECT_EQ(run.use_count(), 1);  // the registry let go: the requester's reference is the last
}

}  // namespace
}  // namespace kirva::engine::test
