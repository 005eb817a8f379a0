#pragma once
// TcpPrinter over POSIX sockets. Closing sends the end of the data and waits
// for the printer to hang up, as a raw printer does once it has taken the job;
// a printer that hangs up before that, or never, makes the output fail.

#include "platform/TcpPrinter.h"

namespace kirva::platform {

class SocketTcpPrinter : public TcpPrinter {
public:
    std::unique_ptr<OutputStream> connect(const TcpEndpoint& endpoint,
                                          std::chrono::milliseconds timeout) override;
};

}  // namespace kirva::platform
