/*
 * Writes to a descriptor piece by piece, polling for room whenever it takes no more bytes.
 * Failures and timeouts leave as PortWriteError with a readable message.
 */
#include "platform/FdIo.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/PortError.h"

namespace kirva::platform {

std::string systemMessage(int error) { return std::strerror(error); }

short waitFor(int fd, short events, std::chrono::milliseconds timeout) {
    pollfd entry{fd, events, 0};
    for (;;) {
        int ready = ::poll(&entry, 1, static_cast<int>(timeout.count()));
        // May hold POLLERR or POLLHUP even though the caller did not ask for them.
        if (ready > 0) return entry.revents;
        if (ready == 0) return 0;
        // Reported as an event, so the writer sees no POLLOUT and throws.
        if (errno != EINTR) return POLLERR;
    }
}

namespace {

ssize_t writeSome(int fd, std::string_view bytes, FdKind kind) {
    // With MSG_NOSIGNAL a closed peer gives an EPIPE error instead of a SIGPIPE, which by default
    // ends the process.
    if (kind == FdKind::Socket) return ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    return ::write(fd, bytes.data(), bytes.size());
}

}  // namespace

void writeAll(int fd, std::string_view bytes, std::chrono::milliseconds timeout, FdKind kind) {
    while (!bytes.empty()) {
        ssize_t written = writeSome(fd, bytes, kind);
        if (written > 0) {
            // A partial write keeps only the unsent tail; progress means the next wait gets the
            // full timeout again.
            bytes.remove_prefix(static_cast<size_t>(written));
            continue;
        }
        if (written < 0 && errno == EINTR) continue;
        if (written < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
            throw PortWriteError(systemMessage(errno));
        short events = waitFor(fd, POLLOUT, timeout);
        if (events == 0)
            throw PortWriteError("the printer took no data for " + std::to_string(timeout.count()) + " ms");
        if ((events & POLLOUT) == 0) throw PortWriteError("the printer connection failed");
    }
}

}  // namespace kirva::platform
