#pragma once
// A raw connection to a network label printer (the usual port 9100 protocol).

#include <chrono>
#include <memory>
#include <optional>

#include "platform/OutputStream.h"
#include "platform/PrinterHostStatus.h"
#include "platform/TcpEndpoint.h"

namespace kirva::platform {

class TcpPrinter {
public:
    virtual ~TcpPrinter() = default;
    // Throws PortOpenError when the printer cannot be reached within `timeout`.
    // The stream's writes and its close are bounded by the same timeout.
    virtual std::unique_ptr<OutputStream> connect(const TcpEndpoint& endpoint,
                                                  std::chrono::milliseconds timeout) = 0;
    // Asks the printer for its host status on a connection of its own, the
    // whole exchange (connecting included) bounded by `wait`. Nothing when the
    // printer cannot be reached, does not answer in time or answers garbled.
    virtual std::optional<PrinterHostStatus> hostStatus(const TcpEndpoint& endpoint,
                                                        std::chrono::milliseconds wait) = 0;
};

}  // namespace kirva::platform
