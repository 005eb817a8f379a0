#pragma once
// The application's current printer: chosen by name, it stays in force for
// every later text-device and spooler output until another one is chosen.
// Empty means the system's default printer.

#include <mutex>
#include <string>

namespace kirva::platform {

class PrinterSelection {
public:
    std::string current() const {
        std::lock_guard lock(mutex_);
        return name_;
    }
    void select(std::string name) {
        std::lock_guard lock(mutex_);
        name_ = std::move(name);
    }

private:
    mutable std::mutex mutex_;
    std::string name_;
};

}  // namespace kirva::platform
