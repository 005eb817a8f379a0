#pragma once
// The failure of sending a label text to a printer port; what() is the
// operator's message.

#include <stdexcept>
#include <string>

namespace kirva::printing {

class PrinterPortError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The printer answered its status as not ready, so nothing was sent: what()
// names the causes in the operator's language, reason() in Portuguese, as the
// system records why a label was not printed.
class PrinterNotReadyError : public PrinterPortError {
public:
    PrinterNotReadyError(const std::string& message, std::string reason)
        : PrinterPortError(message), reason_(std::move(reason)) {}
    const std::string& reason() const { return reason_; }

private:
    std::string reason_;
};

}  // namespace kirva::printing
