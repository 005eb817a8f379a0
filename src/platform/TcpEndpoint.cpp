/*
 * Turns a port string into a host and port number, or nothing when a piece is missing or
 * malformed. parse checks the scheme, drops one trailing slash, splits host from port and hands
 * the digits to parsePort.
 */
#include "platform/TcpEndpoint.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "text/Text.h"

namespace kirva::platform {

namespace {

constexpr std::string_view kScheme = "tcp://";

std::optional<std::uint16_t> parsePort(std::string_view text) {
    unsigned value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character that is no digit, so "9100x" is refused by the end
    // check.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    if (value == 0 || value > 65535) return std::nullopt;
    return static_cast<std::uint16_t>(value);
}

}  // namespace

bool TcpEndpoint::isTcpPortString(std::string_view portString) {
    return text::startsWithIgnoringCase(portString, kScheme);
}

std::optional<TcpEndpoint> TcpEndpoint::parse(std::string_view portString) {
    if (!isTcpPortString(portString)) return std::nullopt;
    std::string_view rest = portString.substr(kScheme.size());
    if (!rest.empty() && rest.back() == '/') rest.remove_suffix(1);
    size_t colon = rest.rfind(':');
    if (colon == std::string_view::npos) return std::nullopt;
    std::string_view host = rest.substr(0, colon);
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    auto port = parsePort(rest.substr(colon + 1));
    if (host.empty() || !port) return std::nullopt;
    return TcpEndpoint{std::string(host), *port};
}

}  // namespace kirva::platform
