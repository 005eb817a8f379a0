#include "platform/SocketTcpPrinter.h"

#include <linux/sockios.h>
#include <netdb.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <string>

#include "platform/FdIo.h"
#include "platform/PortError.h"
#include "platform/UniqueFd.h"

namespace kirva::platform {

namespace {

// Anything the printer sends back (status bytes) is read and dropped; its end
// of stream or an error is reported.
enum class PeerState { Open, HungUp, Failed };

PeerState drainPeer(int fd) {
    char buffer[4096];
    for (;;) {
        ssize_t got = ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
        if (got > 0) continue;
        if (got == 0) return PeerState::HungUp;
        if (errno == EINTR) continue;
        return (errno == EAGAIN || errno == EWOULDBLOCK) ? PeerState::Open : PeerState::Failed;
    }
}

// A raw printer keeps the connection open until it has the whole job; an end
// of stream before we finished means the label was cut off.
template <typename Error>
void failIfPeerGone(int fd) {
    PeerState state = drainPeer(fd);
    if (state == PeerState::HungUp) throw Error("the printer hung up before the label was complete");
    if (state == PeerState::Failed) throw Error(systemMessage(errno));
}

class SocketStream : public OutputStream {
public:
    SocketStream(UniqueFd fd, std::chrono::milliseconds timeout) : fd_(std::move(fd)), timeout_(timeout) {}

    void write(std::string_view bytes) override {
        if (!fd_.valid()) throw PortWriteError("the connection is closed");
        failIfPeerGone<PortWriteError>(fd_.get());
        writeAll(fd_.get(), bytes, timeout_, FdKind::Socket);
    }

    void close() override {
        if (!fd_.valid()) return;
        UniqueFd fd = std::move(fd_);
        // The end of the data: a printer that reads to the end of stream starts printing now.
        if (::shutdown(fd.get(), SHUT_WR) != 0 && errno != ENOTCONN && errno != EPIPE)
            throw PortCloseError(systemMessage(errno));
        waitUntilDelivered(fd.get());
        lingerForHangUp(fd.get());
    }

private:
    // Every byte written has left when the printer's end has acknowledged it
    // (nothing left in the send queue). A reset or a queue that does not empty
    // within the timeout means part of the label never arrived.
    void waitUntilDelivered(int fd) {
        const auto deadline = std::chrono::steady_clock::now() + timeout_;
        for (;;) {
            int error = 0;
            socklen_t length = sizeof error;
            if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error != 0)
                throw PortCloseError(systemMessage(error));
            if (drainPeer(fd) == PeerState::Failed) throw PortCloseError(systemMessage(errno));
            int queued = 0;
            if (::ioctl(fd, SIOCOUTQ, &queued) != 0) throw PortCloseError(systemMessage(errno));
            if (queued == 0) return;
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0)
                throw PortCloseError("the printer did not take the whole label within " +
                                     std::to_string(timeout_.count()) + " ms");
            // The queue empties without a readable event: look again soon.
            waitFor(fd, POLLIN, std::min(left, kPollStep));
        }
    }

    // A short, bounded wait for the printer to hang up, so its status bytes are
    // read rather than answered with a reset. A printer that keeps the
    // connection open is no failure; one that resets it closed with part of the
    // label unread (its kernel had acknowledged bytes the printer never took).
    void lingerForHangUp(int fd) {
        const auto deadline = std::chrono::steady_clock::now() + std::min(timeout_, kLinger);
        for (;;) {
            const PeerState state = drainPeer(fd);
            if (state == PeerState::Failed) throw PortCloseError(systemMessage(errno));
            if (state == PeerState::HungUp) return;
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0 || waitFor(fd, POLLIN, left) == 0) return;
        }
    }

    static constexpr std::chrono::milliseconds kPollStep{5};
    static constexpr std::chrono::milliseconds kLinger{100};

    UniqueFd fd_;
    std::chrono::milliseconds timeout_;
};

struct AddressList {
    addrinfo* head = nullptr;
    ~AddressList() {
        if (head != nullptr) ::freeaddrinfo(head);
    }
};

// Non-blocking connect bounded by the timeout; returns the error code (0 on success).
int connectWithin(int fd, const addrinfo& address, std::chrono::milliseconds timeout) {
    if (::connect(fd, address.ai_addr, address.ai_addrlen) == 0) return 0;
    if (errno != EINPROGRESS) return errno;
    if (waitFor(fd, POLLOUT, timeout) == 0) return ETIMEDOUT;
    int error = 0;
    socklen_t length = sizeof error;
    if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0) return errno;
    return error;
}

// A connected non-blocking socket; throws PortOpenError.
UniqueFd openConnection(const TcpEndpoint& endpoint, std::chrono::milliseconds timeout) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    AddressList addresses;
    std::string where = endpoint.host + ":" + std::to_string(endpoint.port);
    int status =
        ::getaddrinfo(endpoint.host.c_str(), std::to_string(endpoint.port).c_str(), &hints, &addresses.head);
    if (status != 0) throw PortOpenError(where + ": " + ::gai_strerror(status));
    int error = EHOSTUNREACH;
    for (const addrinfo* address = addresses.head; address != nullptr; address = address->ai_next) {
        UniqueFd fd(::socket(address->ai_family, address->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC,
                             address->ai_protocol));
        if (!fd.valid()) {
            error = errno;
            continue;
        }
        error = connectWithin(fd.get(), *address, timeout);
        if (error == 0) return fd;
    }
    throw PortOpenError(where + ": " + systemMessage(error));
}

// A reply larger than this is no host status.
constexpr std::size_t kMaxStatusReply = 1024;

}  // namespace

std::unique_ptr<OutputStream> SocketTcpPrinter::connect(const TcpEndpoint& endpoint,
                                                        std::chrono::milliseconds timeout) {
    return std::make_unique<SocketStream>(openConnection(endpoint, timeout), timeout);
}

std::optional<PrinterHostStatus> SocketTcpPrinter::hostStatus(const TcpEndpoint& endpoint,
                                                              std::chrono::milliseconds wait) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + wait;
    const auto left = [&] {
        return std::max(std::chrono::milliseconds(0),
                        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()));
    };
    std::string reply;
    try {
        UniqueFd fd = openConnection(endpoint, wait);
        writeAll(fd.get(), kHostStatusQuery, left(), FdKind::Socket);
        char buffer[256];
        while (!hostStatusComplete(reply) && reply.size() <= kMaxStatusReply) {
            const auto remaining = left();
            if (remaining.count() == 0 || (waitFor(fd.get(), POLLIN, remaining) & (POLLIN | POLLHUP)) == 0)
                break;
            ssize_t got = ::recv(fd.get(), buffer, sizeof buffer, MSG_DONTWAIT);
            if (got > 0) {
                reply.append(buffer, static_cast<size_t>(got));
                continue;
            }
            if (got < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) continue;
            break;  // the printer hung up or the connection failed
        }
    } catch (const PortError&) {
        return std::nullopt;
    }
    return parseHostStatus(reply);
}

}  // namespace kirva::platform
