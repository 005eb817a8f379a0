#pragma once
// TcpPrinter over POSIX sockets. Closing sends the end of the data (a
// half-close) and waits, bounded by the timeout, until the printer's end has
// acknowledged every byte; then it lingers briefly for the printer to hang up.
// A label fails only when its bytes did not all leave: a refused or reset
// connection, a printer that hangs up mid-label, or one that takes nothing
// within the timeout. A printer that keeps the connection open, or reads late
// once the bytes are in its buffers, has the label.

#include "platform/TcpPrinter.h"

namespace kirva::platform {

class SocketTcpPrinter : public TcpPrinter {
public:
    std::unique_ptr<OutputStream> connect(const TcpEndpoint& endpoint,
                                          std::chrono::milliseconds timeout) override;
    std::optional<PrinterHostStatus> hostStatus(const TcpEndpoint& endpoint,
                                                std::chrono::milliseconds wait) override;
};

}  // namespace kirva::platform
