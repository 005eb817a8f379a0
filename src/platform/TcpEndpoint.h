#pragma once
// The address of a network label printer in a port string: "tcp://HOST:PORT"
// (HOST may be a name, an IPv4 address or an IPv6 address in brackets).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kirva::platform {

struct TcpEndpoint {
    std::string host;
    std::uint16_t port = 0;

    // True for any port string that starts with "tcp://" (any letter case).
    static bool isTcpPortString(std::string_view portString);
    // Nothing when the text is not a well-formed "tcp://HOST:PORT".
    static std::optional<TcpEndpoint> parse(std::string_view portString);
};

}  // namespace kirva::platform
