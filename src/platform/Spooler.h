#pragma once
// The system's print spooler: the installed printers, raw documents, and jobs
// made from finished files.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kirva::platform {

// Outcome of handing a file to a printer's queue. `code` is 0 on success and
// otherwise the spooler's or the system's nonzero error number.
struct SpoolResult {
    enum class Step { None, OpenPrinter, AddJob, CopyFile, Schedule };
    Step failedStep = Step::None;
    std::uint32_t code = 0;
    int jobId = 0;
};

class Spooler {
public:
    virtual ~Spooler() = default;

    // Installed printers in the order the system lists them.
    virtual std::vector<std::string> printers() = 0;
    // Empty when there is no default printer.
    virtual std::string defaultPrinter() = 0;
    // One raw document named `title`; false when it did not reach the queue.
    virtual bool sendRawDocument(const std::string& printer, const std::string& title,
                                 std::string_view bytes) = 0;
    // Opens the printer, adds a held job, copies the file into it byte for byte
    // and releases the job for printing. A job that fails half-way is cancelled.
    virtual SpoolResult submitFile(const std::string& printer, const std::string& path) = 0;
};

}  // namespace kirva::platform
