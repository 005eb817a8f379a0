#include <gtest/gtest.h>

#include "platform/TcpEndpoint.h"

namespace kirva::platform {
namespace {

TEST(TcpEndpoint, RecognisesTheSchemeInAnyCase) {
    EXPECT_TRUE(TcpEndpoint::isTcpPortString("tcp://printer:9100"));
    // Recognised although it has no port; parse turns down such a text.
    EXPECT_TRUE(TcpEndpoint::isTcpPortString("TCP://printer"));
    EXPECT_FALSE(TcpEndpoint::isTcpPortString("tcp:/printer:9100"));
    EXPECT_FALSE(TcpEndpoint::isTcpPortString("LPT1"));
    EXPECT_FALSE(TcpEndpoint::isTcpPortString("tcp"));
}

struct EndpointCase {
    const char* text;
    const char* host;  // nullptr: not well formed
    std::uint16_t port;
    friend void PrintTo(const EndpointCase& item, std::ostream* out) { *out << '"' << item.text << '"'; }
};

class TcpEndpointParse : public ::testing::TestWithParam<EndpointCase> {};

TEST_P(TcpEndpointParse, SplitsHostAndPort) {
    auto endpoint = TcpEndpoint::parse(GetParam().text);
    if (GetParam().host == nullptr) {
        EXPECT_FALSE(endpoint.has_value());
        // Leaves before the lines below, which would read an endpoint that is not there.
        return;
    }
    ASSERT_TRUE(endpoint.has_value());
    EXPECT_EQ(endpoint->host, GetParam().host);
    EXPECT_EQ(endpoint->port, GetParam().port);
}

// A port must lie within 1 to 65535 and be digits throughout: 65536 is refused instead of wrapping
// to 0 in 16 bits, and 91x0 is not read as 91. An IPv6 host loses its brackets, and one slash
// after the port is accepted.
INSTANTIATE_TEST_SUITE_P(Texts, TcpEndpointParse,
                         ::testing::Values(EndpointCase{"tcp://10.1.2.3:9100", "10.1.2.3", 9100},
                                           EndpointCase{"TCP://zebra-line1:6101/", "zebra-line1", 6101},
                                           EndpointCase{"tcp://[::1]:9100", "::1", 9100},
                                           EndpointCase{"tcp://printer", nullptr, 0},
                                           EndpointCase{"tcp://:9100", nullptr, 0},
                                           EndpointCase{"tcp://printer:0", nullptr, 0},
                                           EndpointCase{"tcp://printer:65536", nullptr, 0},
                                           EndpointCase{"tcp://printer:91x0", nullptr, 0},
                                           EndpointCase{"LPT1", nullptr, 0}));

}  // namespace
}  // namespace kirva::platform
