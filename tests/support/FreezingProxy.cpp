/*
 * Relays TCP bytes between clients on a loopback port and one target, on a single background
 * thread that owns all the connections. The constructor opens the listener and a wake pipe before
 * starting that thread. The loop in serve() polls the pipe, the listener and, unless frozen, both
 * ends of each pair, copying what one end sends to the other. Callers share only the atomic freeze
 * flag with the running loop, and the destructor ends it by writing to the pipe. The two URL
 * functions help a test put the proxy between a client and its server.
 */
#include "support/FreezingProxy.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <map>
#include <stdexcept>

namespace kirva::test {

FreezingProxy::FreezingProxy(std::string targetHost, std::uint16_t targetPort, Mode mode)
    : targetHost_(std::move(targetHost)), targetPort_(targetPort), mode_(mode) {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // The zeroed address asks for port 0, so the kernel picks a free port and getsockname reads
    // back which one.
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_, 16) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw std::runtime_error("proxy: cannot listen on 127.0.0.1");
    port_ = ntohs(address.sin_port);
    int pipeEnds[2];
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0) throw std::runtime_error("proxy: no pipe");
    wakeRead_ = pipeEnds[0];
    wakeWrite_ = pipeEnds[1];
    // Starts last, because serve() uses the listener and the pipe at once.
    thread_ = std::thread([this] { serve(); });
}

FreezingProxy::~FreezingProxy() {
    const char stop = 's';
    (void)!::write(wakeWrite_, &stop, 1);
    // The join comes before the closes, so the thread never polls a descriptor that is already
    // closed.
    thread_.join();
    ::close(listener_);
    ::close(wakeRead_);
    ::close(wakeWrite_);
}

// Returns a connected descriptor the caller must close, or -1 when the lookup or the connection
// fails. Only the first IPv4 address found is tried.
int FreezingProxy::connectTarget() const {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(targetHost_.c_str(), std::to_string(targetPort_).c_str(), &hints, &found) != 0)
        return -1;
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd >= 0 && ::connect(fd, found->ai_addr, found->ai_addrlen) != 0) {
        ::close(fd);
        fd = -1;
    }
    ::freeaddrinfo(found);
    return fd;
}

void FreezingProxy::serve() {
    std::map<int, int> peer;  // each end of a forwarded pair to the other
    std::vector<int> held;    // silent connections
    for (;;) {
        std::vector<pollfd> fds{{wakeRead_, POLLIN, 0}, {listener_, POLLIN, 0}};
        // While frozen, the pairs are left out of the poll but stay open in the map, so their
        // unread bytes wait in the kernel.
        if (!frozen_.load())
            for (const auto& [fd, other] : peer) fds.push_back({fd, POLLIN, 0});
        ::poll(fds.data(), fds.size(), 50);
        if (fds[0].revents) break;
        if (fds[1].revents & POLLIN) {
            const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (client >= 0 && mode_ == Mode::Silent) {
                held.push_back(client);
            } else if (client >= 0) {
                const int server = connectTarget();
                if (server < 0) {
                    ::close(client);
                } else {
                    // Stored under both ends, so whichever becomes readable finds its destination
                    // with one lookup.
                    peer[client] = server;
                    peer[server] = client;
                }
            }
        }
        for (std::size_t i = 2; i < fds.size(); ++i) {
            // Checked again because freeze() may have been called while poll was waiting.
            if (!fds[i].revents || frozen_.load()) continue;
            const auto it = peer.find(fds[i].fd);
            // The other end may have ended this pair earlier in the same pass, leaving its entry
            // in fds.
            if (it == peer.end()) continue;
            char buffer[16384];
            const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
            bool ok = n > 0;
            // A send may take only part: if 10000 of 16384 bytes go, the next round sends 6384
            // from offset 10000.
            for (ssize_t sent = 0; ok && sent < n;) {
                const ssize_t w =
                    ::send(it->second, buffer + sent, static_cast<std::size_t>(n - sent), MSG_NOSIGNAL);
                ok = w > 0;
                sent += w > 0 ? w : 0;
            }
            if (!ok) {  // one side left: the pair ends
                // Both numbers are copied first, since erasing the entry invalidates the iterator.
                const int a = it->first, b = it->second;
                peer.erase(a);
                peer.erase(b);
                ::close(a);
                ::close(b);
            }
        }
    }
    for (const auto& [fd, other] : peer) ::close(fd);
    for (int fd : held) ::close(fd);
}

std::string FreezingProxy::through(const std::string& url) const {
    const auto at = url.find('@');
    const auto slash = url.find('/', at == std::string::npos ? url.find("://") + 3 : at);
    const auto hostStart = at == std::string::npos ? url.find("://") + 3 : at + 1;
    return url.substr(0, hostStart) + "127.0.0.1:" + std::to_string(port_) +
           (slash == std::string::npos ? std::string() : url.substr(slash));
}

bool hostAndPort(const std::string& url, std::string& host, std::uint16_t& port) {
    const auto scheme = url.find("://");
    if (scheme == std::string::npos) return false;
    const auto at = url.find('@', scheme);
    const auto hostStart = at == std::string::npos ? scheme + 3 : at + 1;
    const auto end = url.find_first_of("/?", hostStart);
    const std::string hostPort =
        url.substr(hostStart, end == std::string::npos ? std::string::npos : end - hostStart);
    const auto colon = hostPort.rfind(':');
    host = hostPort.substr(0, colon);
    port =
        colon == std::string::npos ? 5432 : static_cast<std::uint16_t>(std::stoi(hostPort.substr(colon + 1)));
    return !host.empty();
}

}  // namespace kirva::test
