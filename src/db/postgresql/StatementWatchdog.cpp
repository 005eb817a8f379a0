#include "db/postgresql/StatementWatchdog.h"

#include <sys/socket.h>

namespace kirva::db {

StatementWatchdog::~StatementWatchdog() {
    {
        std::lock_guard<std::mutex> hold(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void StatementWatchdog::begin(int socket) {
    bool wake = false;
    {
        std::lock_guard<std::mutex> hold(mutex_);
        socket_ = socket;
        deadline_ = std::chrono::steady_clock::now() + bound_;
        if (!thread_.joinable()) thread_ = std::thread([this] { watch(); });
        // A watcher sleeping towards an earlier deadline wakes then and sees this one.
        wake = idle_;
    }
    if (wake) wake_.notify_all();
}

void StatementWatchdog::end() {
    std::lock_guard<std::mutex> hold(mutex_);
    deadline_.reset();
    socket_ = -1;
}

bool StatementWatchdog::fired() const {
    std::lock_guard<std::mutex> hold(mutex_);
    return fired_;
}

std::string StatementWatchdog::noAnswer() const {
    return "O servidor de banco de dados não respondeu em " + std::to_string((bound_.count() + 999) / 1000) +
           " s; a conexão foi encerrada";
}

void StatementWatchdog::watch() {
    std::unique_lock<std::mutex> hold(mutex_);
    while (!stopping_) {
        if (!deadline_) {
            idle_ = true;
            wake_.wait(hold);
            idle_ = false;
            continue;
        }
        const auto deadline = *deadline_;
        if (wake_.wait_until(hold, deadline) == std::cv_status::timeout && deadline_ == deadline &&
            socket_ >= 0) {
            // Only the socket is touched: the blocked call owns the connection and
            // sees its end of the socket closed, the server sees the client leave.
            ::shutdown(socket_, SHUT_RDWR);
            fired_ = true;
            deadline_.reset();
        }
    }
}

}  // namespace kirva::db
