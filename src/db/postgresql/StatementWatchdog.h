#pragma once
// The client-side bound of a statement on a server connection. The server's
// statement_timeout ends a statement the server is running; it cannot end one
// the server never received or whose answer never arrives (a server that
// stopped answering, a link that froze). The watchdog can: when a statement
// outlives its bound it shuts the connection's socket down, so the blocked
// call returns at once with a lost connection, which the layer then reports
// as a server that did not answer in time. One thread per connection, started
// with the first statement, ended with the connection.

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace kirva::db {

class StatementWatchdog {
public:
    explicit StatementWatchdog(std::chrono::milliseconds bound) : bound_(bound) {}
    ~StatementWatchdog();
    StatementWatchdog(const StatementWatchdog&) = delete;
    StatementWatchdog& operator=(const StatementWatchdog&) = delete;

    std::chrono::milliseconds bound() const { return bound_; }

    // Watches `socket` while it lives: one statement's bound. No watchdog
    // (a connection without one) watches nothing.
    class Watch {
    public:
        Watch(StatementWatchdog* dog, int socket) : dog_(dog) {
            if (dog_) dog_->begin(socket);
        }
        ~Watch() {
            if (dog_) dog_->end();
        }
        Watch(const Watch&) = delete;
        Watch& operator=(const Watch&) = delete;

    private:
        StatementWatchdog* dog_;
    };

    // Whether the watchdog cut the connection (it stays cut).
    bool fired() const;

    // What a statement it cut reports.
    std::string noAnswer() const;

private:
    void begin(int socket);
    void end();
    void watch();

    const std::chrono::milliseconds bound_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::optional<std::chrono::steady_clock::time_point> deadline_;  // of the statement running now
    std::chrono::steady_clock::time_point lastDeadline_{};           // of the latest statement
    int socket_ = -1;
    bool fired_ = false;
    bool stopping_ = false;
    bool idle_ = true;  // the watcher waits with no bound (or has not started)
    std::thread thread_;
};

}  // namespace kirva::db
