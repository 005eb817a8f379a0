/*
 * Runs the spooler against a real CUPS scheduler whose queues lead to fake printers. Each test
 * gets a new scheduler and new printers from the fixture, submits through the spooler, then
 * compares what the printer received or which step and code the result names. Delivery goes on
 * after the submission has returned, so the tests wait for jobs before they look at them.
 */
#include <cups/cups.h>
#include <gtest/gtest.h>

#include <cerrno>

#include "platform/CupsSpooler.h"
#include "support/CupsServer.h"
#include "support/FakeTcpPrinter.h"
#include "support/ScratchFolder.h"

namespace kirva::platform {
namespace {

using test::CupsServer;
using test::FakeTcpPrinter;
using test::ScratchFolder;

// A private scheduler with two raw queues, each printing to its own fake printer.
class CupsSpoolerTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string whyNot;
        cups = CupsServer::start(whyNot);
        // A fatal failure in SetUp keeps the test body from running, so no test uses a null
        // scheduler.
        ASSERT_TRUE(cups) << whyNot;
        cups->addRawQueue("Zebra_Line1", zebra.deviceUri());
        cups->addRawQueue("Alpha_Office", office.deviceUri());
    }

    // Members are destroyed in reverse order, so the printers, declared first, outlive the
    // scheduler that sends to them.
    FakeTcpPrinter zebra;
    FakeTcpPrinter office;
    std::unique_ptr<CupsServer> cups;
    CupsSpooler spooler;
    ScratchFolder folder;
};

// The length is given because the label holds a zero byte: 14 bytes stand before it and 10 after
// it, 25 in all. A plain literal would be cut at 14.
const std::string kBinaryLabel("^XA^FD\xC9tiqueta\0^FS\r\n^XZ\r\n", 25);

TEST_F(CupsSpoolerTest, ListsPrintersInTheSystemsOrderAndTheDefault) {
    // Alpha_Office comes first although it was added last.
    EXPECT_EQ(spooler.printers(), (std::vector<std::string>{"Alpha_Office", "Zebra_Line1"}));
    EXPECT_EQ(spooler.defaultPrinter(), "");
    cups->setDefault("Zebra_Line1");
    EXPECT_EQ(spooler.defaultPrinter(), "Zebra_Line1");
}

TEST_F(CupsSpoolerTest, ARawDocumentArrivesUnchangedUnderItsName) {
    EXPECT_TRUE(spooler.sendRawDocument("Zebra_Line1", "Spooler Document Name", kBinaryLabel));
    auto jobs = zebra.waitForJobs(1);
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0], kBinaryLabel);
    EXPECT_EQ(cups->jobTitles("Zebra_Line1"), std::vector<std::string>{"Spooler Document Name"});
    // The second queue serves as a control: nothing may stray to it.
    EXPECT_TRUE(office.jobs().empty());
}

TEST_F(CupsSpoolerTest, ARawDocumentForAnUnknownPrinterIsRefused) {
    EXPECT_FALSE(spooler.sendRawDocument("Nowhere", "Spooler Document Name", "^XA^XZ"));
}

TEST_F(CupsSpoolerTest, AFileJobArrivesByteForByte) {
    std::string path = folder.write("etiqueta_123", kBinaryLabel);
    SpoolResult result = spooler.submitFile("Zebra_Line1", path);
    EXPECT_EQ(result.failedStep, SpoolResult::Step::None);
    EXPECT_EQ(result.code, 0u);
    EXPECT_GT(result.jobId, 0);
    auto jobs = zebra.waitForJobs(1);
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0], kBinaryLabel);
}

TEST_F(CupsSpoolerTest, FailuresNameTheirStepAndCode) {
    std::string path = folder.write("etiqueta_1", "^XA^XZ");

    // The code is an IPP status when the scheduler refuses, but an errno value when the file
    // cannot be read.
    SpoolResult unknown = spooler.submitFile("Nowhere", path);
    EXPECT_EQ(unknown.failedStep, SpoolResult::Step::OpenPrinter);
    EXPECT_EQ(unknown.code, std::uint32_t(IPP_STATUS_ERROR_NOT_FOUND));
    EXPECT_EQ(spooler.submitFile("", path).failedStep, SpoolResult::Step::OpenPrinter);

    // This path was never written, so the queue opens and only the copy fails.
    SpoolResult missing = spooler.submitFile("Zebra_Line1", folder.file("etiqueta_2"));
    EXPECT_EQ(missing.failedStep, SpoolResult::Step::CopyFile);
    EXPECT_EQ(missing.code, std::uint32_t(ENOENT));
    EXPECT_EQ(cups->activeJobs("Zebra_Line1"), 0) << "the half-made job must be cancelled";

    // Comes last because the queue takes no more jobs from here on, and the missing file above
    // needs one that does.
    cups->rejectJobs("Zebra_Line1");
    SpoolResult rejected = spooler.submitFile("Zebra_Line1", path);
    EXPECT_EQ(rejected.failedStep, SpoolResult::Step::AddJob);
    EXPECT_EQ(rejected.code, std::uint32_t(IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS));

    // None of the four failed submissions may have printed anything.
    EXPECT_TRUE(zebra.jobs().empty());
}

}  // namespace
}  // namespace kirva::platform
