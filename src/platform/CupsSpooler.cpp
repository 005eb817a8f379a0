/*
 * Lists print queues and submits jobs through libcups, on its default connection. Both ways of
 * printing check the queue, create a job and send one document through the same helper, which
 * cancels the job if sending fails. In-memory bytes go out as a raw job that is not held, while a
 * file goes into a held job that is released once its document has been accepted. File submission
 * reports the step that failed with its error code, and the job number once there is one.
 */
#include "platform/CupsSpooler.h"

#include <cups/cups.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "platform/UniqueFd.h"

namespace kirva::platform {

namespace {

// Carries the array length because cupsFreeDests needs it as well as the pointer.
struct DestsDeleter {
    int count = 0;
    void operator()(cups_dest_t* dests) const { cupsFreeDests(count, dests); }
};

// The failure's IPP status; `fallback` when libcups recorded none.
std::uint32_t lastCupsError(ipp_status_t fallback = IPP_STATUS_ERROR_INTERNAL) {
    // Statuses up to IPP_STATUS_OK_EVENTS_COMPLETE mean success, so they are replaced by the
    // fallback: a failed step must not report a success code.
    ipp_status_t status = cupsLastError();
    return static_cast<std::uint32_t>(status > IPP_STATUS_OK_EVENTS_COMPLETE ? status : fallback);
}

// An empty name is refused here and does not stand for the default printer; callers must name the
// queue.
bool destinationExists(const std::string& printer) {
    if (printer.empty()) return false;
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, printer.c_str(), nullptr);
    if (dest == nullptr) return false;
    cupsFreeDests(1, dest);
    return true;
}

// A job held from its creation prints only once released: the file is complete by then.
int createHeldJob(const std::string& printer, const std::string& title) {
    // cupsAddOption allocates the array, which has to outlive cupsCreateJob and is freed straight
    // after it. A job number of 0 means that creation failed.
    cups_option_t* options = nullptr;
    int count = cupsAddOption("job-hold-until", "indefinite", 0, &options);
    int job = cupsCreateJob(CUPS_HTTP_DEFAULT, printer.c_str(), title.c_str(), count, options);
    cupsFreeOptions(count, options);
    return job;
}

// cupsDoRequest frees the request itself, so only its response is deleted here. The outcome is
// read from the status libcups recorded, not from the response.
bool releaseJob(int job) {
    char uri[HTTP_MAX_URI];
    std::snprintf(uri, sizeof uri, "ipp://localhost/jobs/%d", job);
    ipp_t* request = ippNewRequest(IPP_OP_RELEASE_JOB);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ippDelete(cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/jobs/"));
    return cupsLastError() <= IPP_STATUS_OK_EVENTS_COMPLETE;
}

// Sends the document of a job; on failure the job is cancelled and the error returned.
std::uint32_t sendDocument(const std::string& printer, int job, const char* name, const char* format,
                           std::string_view bytes) {
    // The chain stops at the first call that fails, so no data is written to a document that did
    // not start. The final 1 marks this as the job's last document.
    if (cupsStartDocument(CUPS_HTTP_DEFAULT, printer.c_str(), job, name, format, 1) != HTTP_STATUS_CONTINUE ||
        cupsWriteRequestData(CUPS_HTTP_DEFAULT, bytes.data(), bytes.size()) != HTTP_STATUS_CONTINUE ||
        cupsFinishDocument(CUPS_HTTP_DEFAULT, printer.c_str()) > IPP_STATUS_OK_EVENTS_COMPLETE) {
        // Read before cancelling, because the cancel request replaces the last error libcups
        // holds.
        std::uint32_t error = lastCupsError();
        cupsCancelJob2(CUPS_HTTP_DEFAULT, printer.c_str(), job, 0);
        return error;
    }
    return 0;
}

// The whole label file, or the errno of the failure.
std::uint32_t readFile(const std::string& path, std::string& content) {
    UniqueFd file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!file.valid()) return static_cast<std::uint32_t>(errno);
    char buffer[65536];
    for (;;) {
        ssize_t got = ::read(file.get(), buffer, sizeof buffer);
        if (got == 0) return 0;
        // An interrupted read (EINTR) passes this test and the next one, and the loop simply reads
        // again.
        if (got < 0 && errno != EINTR) return static_cast<std::uint32_t>(errno);
        if (got > 0) content.append(buffer, static_cast<size_t>(got));
    }
}

}  // namespace

std::vector<std::string> CupsSpooler::printers() {
    cups_dest_t* raw = nullptr;
    int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &raw);
    // Takes ownership of the array at once, so it is freed even if building the names throws;
    // `raw` stays usable for the loop below.
    std::unique_ptr<cups_dest_t, DestsDeleter> dests(raw, DestsDeleter{count});
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i)
        if (raw[i].instance == nullptr) names.emplace_back(raw[i].name);
    return names;
}

// Gives an empty string when no default destination is found.
std::string CupsSpooler::defaultPrinter() {
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, nullptr, nullptr);
    if (dest == nullptr) return {};
    std::string name = dest->name;
    cupsFreeDests(1, dest);
    return name;
}

bool CupsSpooler::sendRawDocument(const std::string& printer, const std::string& title,
                                  std::string_view bytes) {
    if (!destinationExists(printer)) return false;
    // No hold is needed here: the bytes are complete in memory before the job is created.
    int job = cupsCreateJob(CUPS_HTTP_DEFAULT, printer.c_str(), title.c_str(), 0, nullptr);
    if (job == 0) return false;
    return sendDocument(printer, job, title.c_str(), CUPS_FORMAT_RAW, bytes) == 0;
}

SpoolResult CupsSpooler::submitFile(const std::string& printer, const std::string& path) {
    using Step = SpoolResult::Step;
    if (!destinationExists(printer)) return {Step::OpenPrinter, lastCupsError(IPP_STATUS_ERROR_NOT_FOUND)};
    std::string title = std::filesystem::path(path).filename().string();
    // Created before the file is read, so an unreadable file is reported as a CopyFile failure
    // with a job number, after that job has been cancelled.
    int job = createHeldJob(printer, title);
    if (job == 0) return {Step::AddJob, lastCupsError()};
    std::string content;
    if (std::uint32_t error = readFile(path, content); error != 0) {
        cupsCancelJob2(CUPS_HTTP_DEFAULT, printer.c_str(), job, 0);
        return {Step::CopyFile, error, job};
    }
    // No format: the queue's own setting decides how the file is taken.
    if (std::uint32_t error = sendDocument(printer, job, title.c_str(), CUPS_FORMAT_AUTO, content);
        error != 0)
        return {Step::CopyFile, error, job};
    if (!releaseJob(job)) {
        // Saved first for the same reason as in sendDocument: cancelling would overwrite it.
        std::uint32_t error = lastCupsError();
        cupsCancelJob2(CUPS_HTTP_DEFAULT, printer.c_str(), job, 0);
        return {Step::Schedule, error, job};
    }
    return {Step::None, 0, job};
}

}  // namespace kirva::platform
