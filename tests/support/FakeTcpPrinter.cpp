/*
 * Plays a network printer on a loopback port that, depending on its mode, records jobs, reads them
 * slowly, cuts them off, leaves them unread or refuses them. A background thread accepts one
 * client at a time and passes it to handle(); readJob() collects the bytes and answers status
 * queries, and finish() stores a job and wakes waitForJobs(). Jobs, counters, status and held
 * sockets are shared with the test's threads under mutex_. The destructor stops the thread through
 * a pipe watched by both poll loops.
 */
#include "support/FakeTcpPrinter.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <functional>
#include <stdexcept>

namespace kirva::test {

namespace {

int boundSocket(std::uint16_t& port, bool smallBuffer) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) throw std::runtime_error("FakeTcpPrinter: socket");
    // Set on the listening socket because accepted sockets inherit the size, and it has to be in
    // place before a connection is negotiated.
    if (smallBuffer) {
        int size = 4096;  // a stalled printer's window fills soon
        ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // The port in the address is still 0, so the kernel picks one; getsockname then tells which.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(fd);
        throw std::runtime_error("FakeTcpPrinter: bind");
    }
    port = ntohs(address.sin_port);
    return fd;
}

// Reads until the peer closes, `limit` bytes are in, or the wake pipe fires;
// `onData` sees the bytes so far after every read; at most `chunk` bytes a
// read, pausing `pause` before each.
std::string readFrom(int client, int wake, size_t limit,
                     const std::function<void(const std::string&)>& onData, size_t chunk,
                     std::chrono::microseconds pause) {
    std::string bytes;
    char buffer[65536];
    // A chunk of 0 becomes 1, since a recv of zero bytes returns 0 and would look like a closed
    // connection. The upper bound keeps recv inside the buffer.
    chunk = std::clamp<size_t>(chunk, 1, sizeof buffer);
    while (bytes.size() < limit) {
        if (pause.count() > 0) std::this_thread::sleep_for(pause);
        pollfd fds[2] = {{client, POLLIN, 0}, {wake, POLLIN, 0}};
        // An interrupted poll leaves both revents at zero, so the loop simply goes round again.
        if (::poll(fds, 2, -1) < 0 && errno != EINTR) break;
        // Checked before the client, so that a peer that keeps sending cannot delay the stop.
        if (fds[1].revents != 0) break;
        if (fds[0].revents == 0) continue;
        // The result cannot exceed `limit`: with a limit of 1000 and 900 bytes in, at most 100
        // more are read.
        ssize_t got = ::recv(client, buffer, std::min(chunk, limit - bytes.size()), 0);
        // Zero means the peer closed and a negative value an error such as a reset; either way the
        // bytes received so far are returned.
        if (got <= 0) break;
        bytes.append(buffer, static_cast<size_t>(got));
        if (onData) onData(bytes);
    }
    return bytes;
}

constexpr std::string_view kStatusQuery = "~HS";

// A Zebra host-status reply: three STX...ETX frames, the flags of interest in
// the first (paper out, paused) and second (head up, ribbon out).
std::string statusReply(FakeTcpPrinter::Status status) {
    using Status = FakeTcpPrinter::Status;
    // The status is a single value, so at most one flag is raised: PaperOut starts the first frame
    // with 030,1,0 and Paused with 030,0,1. Any other status that gets this far leaves all four at
    // 0.
    const auto flag = [status](Status raised) { return status == raised ? "1" : "0"; };
    switch (status) {
        case Status::Silent:
            return {};
        case Status::Garbled:
            // The literal is split after \x02 because a hex escape swallows every hex digit behind
            // it; "\x02030" would be read as one oversized character.
            return "\x02"
                   "030,X,0,1245\x03\r\n\x02"
                   "001,0\x03\r\n\x02"
                   "1234,0\x03\r\n";
        default:
            return std::string(
                       "\x02"
                       "030,") +
                   flag(Status::PaperOut) + "," + flag(Status::Paused) +
                   ",1245,000,0,0,0,000,0,0,0\x03\r\n\x02"
                   "001,0," +
                   flag(Status::HeadOpen) + "," + flag(Status::RibbonOut) +
                   ",1,2,6,0,00000000,1,000\x03\r\n\x02"
                   "1234,0\x03\r\n";
    }
}

void abortConnection(int client) {
    linger reset{1, 0};  // close with RST: the printer dropped the job
    ::setsockopt(client, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
    ::close(client);
}

}  // namespace

FakeTcpPrinter::FakeTcpPrinter(Mode mode, size_t limit) : mode_(mode), limit_(limit) {
    listener_ = boundSocket(port_, mode == Mode::Stall || mode == Mode::Trickle);
    // The socket stays open so that the port remains taken and nothing else can answer on it. No
    // thread is started in this mode.
    if (mode_ == Mode::Refuse) return;  // bound, never listening: connections are refused
    int pipeFds[2];
    if (::listen(listener_, 16) != 0 || ::pipe2(pipeFds, O_CLOEXEC) != 0)
        throw std::runtime_error("FakeTcpPrinter: listen");
    wakeRead_ = pipeFds[0];
    wakeWrite_ = pipeFds[1];
    // Started last, because serve() uses the listener and the pipe at once.
    thread_ = std::thread([this] { serve(); });
}

FakeTcpPrinter::~FakeTcpPrinter() {
    if (thread_.joinable()) {
        char stop = 1;
        // Nothing reads this byte out again, so the pipe stays readable: it ends a poll in
        // readFrom() first and then the one in serve().
        [[maybe_unused]] ssize_t ignored = ::write(wakeWrite_, &stop, 1);
        thread_.join();
    }
    // No lock is needed here: the thread that fills the list has been joined.
    for (int fd : stalled_) ::close(fd);
    for (int fd : {listener_, wakeRead_, wakeWrite_})
        if (fd >= 0) ::close(fd);
}

std::string FakeTcpPrinter::portString() const { return "tcp://127.0.0.1:" + std::to_string(port_); }

std::string FakeTcpPrinter::deviceUri() const { return "socket://127.0.0.1:" + std::to_string(port_); }

std::vector<std::string> FakeTcpPrinter::jobs() const {
    std::lock_guard lock(mutex_);
    return jobs_;
}

std::vector<std::string> FakeTcpPrinter::takeJobs() {
    std::lock_guard lock(mutex_);
    std::vector<std::string> taken;
    // Swapping empties the list under the same lock, so no job is lost or returned twice, and
    // waitForJobs() counts from zero again.
    taken.swap(jobs_);
    return taken;
}

size_t FakeTcpPrinter::connections() const {
    std::lock_guard lock(mutex_);
    return connections_;
}

void FakeTcpPrinter::setStatus(Status status) {
    std::lock_guard lock(mutex_);
    status_ = status;
}

size_t FakeTcpPrinter::statusQueries() const {
    std::lock_guard lock(mutex_);
    return statusQueries_;
}

size_t FakeTcpPrinter::heldConnections() const {
    std::lock_guard lock(mutex_);
    return stalled_.size();
}

std::vector<std::string> FakeTcpPrinter::waitForJobs(size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    // Jobs already stored count too. On a timeout the jobs at hand are returned all the same, so
    // the caller must check how many came. The mutex is free during the wait, which lets finish()
    // add to the list.
    changed_.wait_for(lock, timeout, [&] { return jobs_.size() >= count; });
    return jobs_;
}

void FakeTcpPrinter::serve() {
    for (;;) {
        pollfd fds[2] = {{listener_, POLLIN, 0}, {wakeRead_, POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0 && errno != EINTR) return;
        if (fds[1].revents != 0) return;
        if (fds[0].revents == 0) continue;
        int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) continue;
        {
            std::lock_guard lock(mutex_);
            // Counted before the mode is applied, so status queries and dropped clients are
            // included.
            ++connections_;
        }
        // Runs on this thread; further clients wait in the listen backlog until it returns.
        handle(client);
    }
}

void FakeTcpPrinter::handle(int client) {
    switch (mode_) {
        case Mode::Capture: {
            std::string job;
            const bool isJob = readJob(client, SIZE_MAX, job);
            ::close(client);
            if (isJob) finish(std::move(job));
            return;
        }
        case Mode::Trickle: {
            std::string job;
            // Here limit_ is the size of a read, not of the job, with 0 meaning 512. At that size
            // a job of 5120 bytes takes at least ten reads and 2 ms of pauses.
            const bool isJob =
                readJob(client, SIZE_MAX, job, limit_ > 0 ? limit_ : 512, std::chrono::microseconds(200));
            ::close(client);
            if (isJob) finish(std::move(job));
            return;
        }
        case Mode::HangUp:
            ::close(client);
            return;
        case Mode::HangUpAfter: {
            std::string job;
            // What gets stored is the part read before the cut, at most limit_ bytes; a limit of 0
            // stores an empty job.
            const bool isJob = readJob(client, limit_, job);
            abortConnection(client);
            if (isJob) finish(std::move(job));
            return;
        }
        case Mode::Stall: {
            std::lock_guard lock(mutex_);
            // Kept open but unread, so the sender blocks once the buffers are full. The destructor
            // closes these sockets.
            stalled_.push_back(client);
            return;
        }
        case Mode::Refuse:
            ::close(client);
            return;
    }
}

// Returns false when the connection opened with a status query, and the callers then store nothing
// from it. The check runs on all bytes so far, so a query arriving as "~H" and then "S" is still
// recognised, and the flag limits it to one reply per connection.
bool FakeTcpPrinter::readJob(int client, size_t limit, std::string& job, size_t chunk,
                             std::chrono::microseconds pause) {
    bool query = false;
    job = readFrom(
        client, wakeRead_, limit,
        [&](const std::string& bytes) {
            if (query || bytes.size() < kStatusQuery.size() ||
                bytes.compare(0, kStatusQuery.size(), kStatusQuery) != 0)
                return;
            query = true;
            Status status;
            {
                // Held only to count and to copy the status; sending happens outside it, so a slow
                // client cannot block the test's threads.
                std::lock_guard lock(mutex_);
                ++statusQueries_;
                status = status_;
            }
            const std::string reply = statusReply(status);
            if (!reply.empty()) {
                // Without MSG_NOSIGNAL, a client that has already gone would raise SIGPIPE and
                // could end the test process.
                [[maybe_unused]] ssize_t sent = ::send(client, reply.data(), reply.size(), MSG_NOSIGNAL);
            }
        },
        chunk, pause);
    return !query;
}

void FakeTcpPrinter::finish(std::string job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    // Wakes every waiter, since each may be waiting for a different count, and does so after
    // unlocking so that they can take the mutex at once.
    changed_.notify_all();
}

}  // namespace kirva::test
