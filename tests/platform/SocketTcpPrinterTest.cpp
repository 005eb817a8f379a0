#include <gtest/gtest.h>

#include "platform/PortError.h"
#include "platform/SocketTcpPrinter.h"
#include "support/FakeTcpPrinter.h"
#include "support/ScratchFolder.h"

namespace kirva::platform {
namespace {

using namespace std::chrono_literals;
using test::FakeTcpPrinter;

constexpr auto kTimeout = 200ms;

TcpEndpoint endpointOf(const FakeTcpPrinter& printer) { return {"127.0.0.1", printer.port()}; }

std::string label(size_t size) {
    std::string bytes = "^XA^FO20,20^FDEtiqueta^FS";
    while (bytes.size() < size) bytes += std::string("\0\r\n\xE9", 4);
    return bytes;
}

TEST(SocketTcpPrinter, ThePrinterGetsExactlyTheBytes) {
    FakeTcpPrinter printer;
    SocketTcpPrinter tcp;
    std::string small = label(40);
    std::string large = label(3 << 20);
    for (const std::string& bytes : {small, large}) {
        auto out = tcp.connect(endpointOf(printer), 5s);
        out->write(bytes.substr(0, 7));
        out->write(bytes.substr(7));
        out->close();
    }
    auto jobs = printer.waitForJobs(2);
    ASSERT_EQ(jobs.size(), 2u);
    EXPECT_EQ(jobs[0], small);
    EXPECT_TRUE(jobs[1] == large) << "large label differs, " << jobs[1].size() << " bytes";
}

TEST(SocketTcpPrinter, ARefusingPrinterFailsTheConnect) {
    FakeTcpPrinter printer(FakeTcpPrinter::Mode::Refuse);
    SocketTcpPrinter tcp;
    EXPECT_THROW(tcp.connect(endpointOf(printer), kTimeout), PortOpenError);
}

struct Fault {
    const char* name;
    FakeTcpPrinter::Mode mode;
    size_t limit;
    size_t labelSize;
    friend void PrintTo(const Fault& fault, std::ostream* out) { *out << fault.name; }
};

class SocketTcpPrinterFault : public ::testing::TestWithParam<Fault> {};

// Whatever the printer does wrong, the output fails (at the write or at the
// close) within a few timeouts and leaves no descriptor open.
TEST_P(SocketTcpPrinterFault, FailsWithinTheTimeoutAndReleasesTheSocket) {
    FakeTcpPrinter printer(GetParam().mode, GetParam().limit);
    SocketTcpPrinter tcp;
    int descriptors = test::openDescriptors();
    auto started = std::chrono::steady_clock::now();
    EXPECT_THROW(
        {
            auto out = tcp.connect(endpointOf(printer), kTimeout);
            out->write(label(GetParam().labelSize));
            out->close();
        },
        PortError);
    EXPECT_LT(std::chrono::steady_clock::now() - started, 5s);
    EXPECT_EQ(test::openDescriptors() - static_cast<int>(printer.heldConnections()), descriptors);
}

INSTANTIATE_TEST_SUITE_P(
    Printers, SocketTcpPrinterFault,
    ::testing::Values(Fault{"HangsUpAtOnce", FakeTcpPrinter::Mode::HangUp, 0, 100},
                      Fault{"HangsUpMidLabel", FakeTcpPrinter::Mode::HangUpAfter, 10, 100},
                      Fault{"HangsUpMidLargeLabel", FakeTcpPrinter::Mode::HangUpAfter, 1000, 2 << 20},
                      Fault{"StallsOnALargeLabel", FakeTcpPrinter::Mode::Stall, 0, 16 << 20}),
    [](const auto& info) { return std::string(info.param.name); });

// A printer that takes the bytes into its buffers and keeps the connection
// open (or reads late) has the label: the send ends at once, without waiting
// for it to hang up. Only bytes that cannot leave fail the label, at the write.
TEST(SocketTcpPrinter, AStallFailsOnlyWhenTheBytesCannotAllLeave) {
    FakeTcpPrinter printer(FakeTcpPrinter::Mode::Stall);
    SocketTcpPrinter tcp;
    auto small = tcp.connect(endpointOf(printer), 2s);
    small->write(label(100));
    const auto started = std::chrono::steady_clock::now();
    EXPECT_NO_THROW(small->close());
    EXPECT_LT(std::chrono::steady_clock::now() - started, 1s);
    auto large = tcp.connect(endpointOf(printer), kTimeout);
    EXPECT_THROW(large->write(label(16 << 20)), PortWriteError);
}

}  // namespace
}  // namespace kirva::platform
