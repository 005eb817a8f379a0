#pragma once
// A raw connection to a network label printer (the usual port 9100 protocol).

#include <chrono>
#include <memory>

#include "platform/OutputStream.h"
#include "platform/TcpEndpoint.h"

namespace kirva::platform {

class TcpPrinter {
public:
    virtual ~TcpPrinter() = default;
    // Throws PortOpenError when the printer cannot be reached within `timeout`.
    // The stream's writes and its close are bounded by the same timeout.
    virtual std::unique_ptr<OutputStream> connect(const TcpEndpoint& endpoint,
                                                  std::chrono::milliseconds timeout) = 0;
};

}  // namespace kirva::platform
