#pragma once
// Spooler over libcups. The server is the one libcups is configured for
// (CUPS_SERVER, client.conf or the local scheduler). Error codes are IPP status
// codes (for example 1030, not found) or, for a file that cannot be read, errno.

#include "platform/Spooler.h"

namespace kirva::platform {

class CupsSpooler : public Spooler {
public:
    std::vector<std::string> printers() override;
    std::string defaultPrinter() override;
    bool sendRawDocument(const std::string& printer, const std::string& title,
                         std::string_view bytes) override;
    SpoolResult submitFile(const std::string& printer, const std::string& path) override;
};

}  // namespace kirva::platform
