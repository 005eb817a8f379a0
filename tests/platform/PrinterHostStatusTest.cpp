// A label printer's answer to the host-status query: the flags that stop a
// label, read from the reply's frames; anything else is no answer.

#include <gtest/gtest.h>

#include <optional>

#include "platform/PrinterHostStatus.h"
#include "platform/SocketTcpPrinter.h"
#include "support/FakeTcpPrinter.h"

namespace kirva::platform {
namespace {

using namespace std::chrono_literals;
using test::FakeTcpPrinter;

// The literal is split after the start byte because a hex escape takes in all the hex digits that
// follow, and would swallow 1234. A well-formed reply needs this third frame, though no flag is
// read from it here.
const std::string kLine3 =
    "\x02"
    "1234,0\x03\r\n";

// Builds a three-frame reply, each frame between the bytes 02 and 03 and followed by a line end.
// The caller chooses the first two.
std::string reply(const std::string& first, const std::string& second) {
    return "\x02" + first + "\x03\r\n\x02" + second + "\x03\r\n" + kLine3;
}

// Puts all flags into one string in a fixed order, so a comparison also catches a flag raised by
// mistake. Paper out alone gives "paper out not ready".
std::string describe(const std::optional<PrinterHostStatus>& status) {
    if (!status) return "no answer";
    return std::string(status->paperOut ? "paper out " : "") + (status->paused ? "paused " : "") +
           (status->headOpen ? "head open " : "") + (status->ribbonOut ? "ribbon out " : "") +
           (status->ready() ? "ready" : "not ready");
}

TEST(PrinterHostStatus, ReadsTheFlagsOfAWellFormedReplyElseNoAnswer) {
    // In this line the second field is paper out and the third is paused. In line2 the third is
    // head open and the fourth ribbon out.
    const std::string line1 = "030,0,0,1245,000,0,0,0,000,0,0,0";
    const std::string line2 = "001,0,0,0,1,2,6,0,00000000,1,000";
    struct Case {
        const char* name;
        std::string reply;
        const char* expected;
    };
    // The rows named "several" and "too few fields" mark the limits: four fields in a line are
    // enough, while two in the first or three in the second are not. The cut at 40 falls inside
    // the second frame, since the first takes 36 characters with its line end, and the next start
    // byte and "001" fill the rest. A flag other than 0 or 1 spoils the whole reply instead of
    // counting as lowered.
    const Case cases[] = {
        {"ready", reply(line1, line2), "ready"},
        {"paper out", reply("030,1,0,1245,000,0,0,0,000,0,0,0", line2), "paper out not ready"},
        {"paused", reply("030,0,1,1245,000,0,0,0,000,0,0,0", line2), "paused not ready"},
        {"head open", reply(line1, "001,0,1,0,1,2,6,0,00000000,1,000"), "head open not ready"},
        {"ribbon out", reply(line1, "001,0,0,1,1,2,6,0,00000000,1,000"), "ribbon out not ready"},
        {"several", reply("030,1,1,1245", "001,0,1,1"), "paper out paused head open ribbon out not ready"},
        {"other flags raised do not count", reply("030,0,0,1245,005,1,1,1,000,1,1,1", "001,1,0,0,1,2,6,1"),
         "ready"},
        {"no line ends",
         "\x02" + line1 + "\x03\x02" + line2 +
             "\x03\x02"
             "1234,0\x03",
         "ready"},
        {"empty", "", "no answer"},
        {"two frames", "\x02" + line1 + "\x03\r\n\x02" + line2 + "\x03\r\n", "no answer"},
        {"four frames", reply(line1, line2) + kLine3, "no answer"},
        {"unterminated frame", reply(line1, line2).substr(0, 40), "no answer"},
        {"text outside the frames", "OK" + reply(line1, line2), "no answer"},
        {"frame inside a frame",
         reply("030,0,\x02"
               "0,1",
               line2),
         "no answer"},
        {"flag not 0 or 1", reply("030,2,0,1245", line2), "no answer"},
        {"flag empty", reply("030,,0,1245", line2), "no answer"},
        {"too few fields", reply("030,0", line2), "no answer"},
        {"too few fields in line 2", reply(line1, "001,0,0"), "no answer"},
    };
    for (const Case& c : cases) EXPECT_EQ(describe(parseHostStatus(c.reply)), c.expected) << c.name;
}

// The query on a connection of its own, against printers that answer, keep
// silent, answer noise or cannot be reached: only a clean reply counts.
TEST(SocketTcpPrinter, AsksThePrinterForItsHostStatus) {
    using Status = FakeTcpPrinter::Status;
    // The mode sets how the printer treats the connection, the status what it answers to the
    // query.
    struct Case {
        const char* name;
        FakeTcpPrinter::Mode mode;
        Status status;
        const char* expected;
    };
    // The last three rows keep the status Ready, so that a missing answer can come only from the
    // way the connection behaves.
    const Case cases[] = {
        {"ready", FakeTcpPrinter::Mode::Capture, Status::Ready, "ready"},
        {"paper out", FakeTcpPrinter::Mode::Capture, Status::PaperOut, "paper out not ready"},
        {"head open", FakeTcpPrinter::Mode::Capture, Status::HeadOpen, "head open not ready"},
        {"paused", FakeTcpPrinter::Mode::Capture, Status::Paused, "paused not ready"},
        {"ribbon out", FakeTcpPrinter::Mode::Capture, Status::RibbonOut, "ribbon out not ready"},
        {"silent", FakeTcpPrinter::Mode::Capture, Status::Silent, "no answer"},
        {"garbled", FakeTcpPrinter::Mode::Capture, Status::Garbled, "no answer"},
        {"refuses", FakeTcpPrinter::Mode::Refuse, Status::Ready, "no answer"},
        {"hangs up", FakeTcpPrinter::Mode::HangUp, Status::Ready, "no answer"},
        {"never reads", FakeTcpPrinter::Mode::Stall, Status::Ready, "no answer"},
    };
    SocketTcpPrinter tcp;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new printer for each row, so the job list below covers this one query alone.
        FakeTcpPrinter printer(c.mode);
        printer.setStatus(c.status);
        // The 200 ms bound the wait for printers that stay silent or never read. They end as no
        // answer, not as an exception.
        EXPECT_EQ(describe(tcp.hostStatus({"127.0.0.1", printer.port()}, 200ms)), c.expected);
        EXPECT_TRUE(printer.jobs().empty());  // a status query is no label
    }
}

}  // namespace
}  // namespace kirva::platform
