#pragma once
// A network label printer on 127.0.0.1 for tests. It captures the bytes of
// each connection or misbehaves on purpose:
//   Capture     reads until the sender closes, then hangs up (a healthy raw printer);
//   Refuse      the port is taken but nobody listens: connections are refused;
//   HangUp      accepts and hangs up at once;
//   HangUpAfter reads `limit` bytes, then aborts the connection mid-label;
//   Stall       accepts and never reads nor answers;
//   Trickle     a slow printer: a small receive window read `limit` bytes
//               (default 512) at a time with a pause between reads, so a
//               sender's writes come back short; captures the job as Capture.
// A connection that starts with the host-status query "~HS" gets the status
// reply set by setStatus (a ready printer unless told otherwise) and is
// counted apart, never as a job.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace kirva::test {

class FakeTcpPrinter {
public:
    enum class Mode { Capture, Refuse, HangUp, HangUpAfter, Stall, Trickle };
    // What a status query gets: the three frames with one flag raised, nothing, or noise.
    enum class Status { Ready, PaperOut, HeadOpen, Paused, RibbonOut, Silent, Garbled };

    explicit FakeTcpPrinter(Mode mode = Mode::Capture, size_t limit = 0);
    ~FakeTcpPrinter();
    FakeTcpPrinter(const FakeTcpPrinter&) = delete;
    FakeTcpPrinter& operator=(const FakeTcpPrinter&) = delete;

    std::uint16_t port() const { return port_; }
    std::string portString() const;  // "tcp://127.0.0.1:PORT"
    std::string deviceUri() const;   // "socket://127.0.0.1:PORT", for a CUPS queue

    // The bytes of every finished connection, in order.
    std::vector<std::string> jobs() const;
    // The same, handed over and forgotten here (a long test keeps memory flat).
    std::vector<std::string> takeJobs();
    // Waits (bounded) until `count` connections have finished; returns the jobs so far.
    std::vector<std::string> waitForJobs(size_t count,
                                         std::chrono::milliseconds timeout = std::chrono::seconds(20)) const;
    size_t connections() const;
    void setStatus(Status status);
    // Status queries answered (or left unanswered) so far.
    size_t statusQueries() const;
    // Connections a stalled printer holds open (they count among this process's descriptors).
    size_t heldConnections() const;

private:
    void serve();
    void handle(int client);
    void finish(std::string job);
    // Reads one connection (up to `limit` bytes), answering a status query; false when it was one.
    // At most `chunk` bytes a read, pausing `pause` before each.
    bool readJob(int client, size_t limit, std::string& job, size_t chunk = 65536,
                 std::chrono::microseconds pause = std::chrono::microseconds(0));

    Mode mode_;
    size_t limit_;
    int listener_ = -1;
    int wakeRead_ = -1;
    int wakeWrite_ = -1;
    std::uint16_t port_ = 0;
    std::vector<int> stalled_;
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::vector<std::string> jobs_;
    size_t connections_ = 0;
    size_t statusQueries_ = 0;
    Status status_ = Status::Ready;
    std::thread thread_;
};

}  // namespace kirva::test
