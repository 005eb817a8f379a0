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
        lastDeadline_ = *deadline_;
        if (!thread_.joinable()) thread_ = std::thread([this] { watch(); });
        // A watcher sleeping towards an earlier deadline wakes then and sees this one;
        // only an idle one needs waking.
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

// Between statements the watcher sleeps until the last statement's deadline,
// not without a bound: a statement that starts meanwhile has a later deadline,
// which the watcher finds when it wakes, so begin() wakes only a watcher that
// has gone idle after a quiet spell. Waking it for every statement cost a
// thread hand-off (futex calls and a context switch) per statement.
void StatementWatchdog::watch() {
    std::unique_lock<std::mutex> hold(mutex_);
    while (!stopping_) {
        const auto target = deadline_ ? *deadline_ : lastDeadline_;
        if (!deadline_ && target <= std::chrono::steady_clock::now()) {
            idle_ = true;
            wake_.wait(hold);
            continue;
        }
        idle_ = false;
        if (wake_.wait_until(hold, target) == std::cv_status::timeout && deadline_ == target &&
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
