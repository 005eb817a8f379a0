/*
 * Prints text through Qt to a CUPS queue whose printer is a fake that keeps what it receives. The
 * fixture sets up the queue, its print helper sends one text and hands back the document that
 * arrived, and the tests examine that document as PDF.
 */
#include <gtest/gtest.h>

#include "platform/PortError.h"
#include "platform/QtTextPrinter.h"
#include "support/CupsServer.h"
#include "support/FakeTcpPrinter.h"

namespace kirva::platform {
namespace {

using test::CupsServer;
using test::FakeTcpPrinter;

// Pages of a PDF document as Qt writes it: one "/Type /Page" object per page.
int pdfPages(const std::string& pdf) {
    int pages = 0;
    // The page tree's "/Type /Pages" begins with the same text, so it is found too and must be
    // left out of the count.
    for (size_t at = pdf.find("/Type /Page"); at != std::string::npos; at = pdf.find("/Type /Page", at + 1))
        if (pdf.compare(at, 12, "/Type /Pages") != 0) ++pages;
    return pages;
}

class QtTextPrinterTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string whyNot;
        cups = CupsServer::start(whyNot);
        ASSERT_TRUE(cups) << whyNot;
        cups->addRawQueue("Office_Laser", printer.deviceUri());
    }

    // Meant for one call per test, as it returns the first job the printer got. If none arrives
    // the result is empty, and the tests fail on their expectations instead of reading past the
    // list.
    std::string print(const std::string& text) {
        auto document = textPrinter.open("Office_Laser");
        document->write(text);
        document->close();
        auto jobs = printer.waitForJobs(1);
        return jobs.empty() ? std::string() : jobs[0];
    }

    // Declared before the scheduler, so it is destroyed after it.
    FakeTcpPrinter printer;
    std::unique_ptr<CupsServer> cups;
    QtTextPrinter textPrinter;
};

// The text device prints through the platform's printing: the queue gets a
// rendered document, not the raw text.
TEST_F(QtTextPrinterTest, LinesBecomeAPrintedDocument) {
    // The text mixes the line ends CR LF, a lone LF and a lone CR.
    std::string job = print("^XA\r\n^FDline two^FS\nthird\r");
    EXPECT_EQ(job.rfind("%PDF-", 0), 0u) << job.substr(0, 40);
    EXPECT_EQ(job.find("^FDline two"), std::string::npos) << "text must be drawn, not passed through";
    EXPECT_EQ(pdfPages(job), 1);
}

TEST_F(QtTextPrinterTest, NewPagesStartAsLinesRunOut) {
    // 400 lines are more than one page holds. The exact number of pages depends on paper and font,
    // so only more than one is asked for.
    std::string text;
    for (int line = 0; line < 400; ++line) text += "line " + std::to_string(line) + "\r\n";
    EXPECT_GT(pdfPages(print(text)), 1);
}

TEST_F(QtTextPrinterTest, AnUnknownPrinterCannotBeOpened) {
    EXPECT_THROW(textPrinter.open("Nowhere"), PortOpenError);
}

}  // namespace
}  // namespace kirva::platform
