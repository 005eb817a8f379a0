/*
 * Runs a throwaway cupsd and points this process at it. start() makes a folder, picks a port, runs
 * the start script and hands the process id it prints to the constructor, which redirects
 * CUPS_SERVER. Queues are then set up with the CUPS command-line tools, while jobs are read
 * through libcups. The destructor puts the variable back, stops the server and only then deletes
 * its folder. CUPS_SERVER is shared by the whole process, so the lifetimes of two objects must
 * nest.
 */
#include "support/CupsServer.h"

#include <cups/cups.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

namespace kirva::test {

namespace {

namespace fs = std::filesystem;

fs::path startScript() { return fs::path(KIRVA_SOURCE_DIR) / "scripts" / "start-cupsd.sh"; }

// Binds to port 0, which lets the kernel pick a free port, and reads the choice back with
// getsockname. A failure at any step gives 0, which start() treats as no port.
int freeLoopbackPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), length) == 0 &&
                 ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0;
    ::close(fd);
    return bound ? ntohs(address.sin_port) : 0;
}

struct PipeCloser {
    void operator()(std::FILE* pipe) const { ::pclose(pipe); }
};

// Runs a shell command; returns its exit status and its standard output.
int capture(const std::string& command, std::string& output) {
    std::unique_ptr<std::FILE, PipeCloser> pipe(::popen((command + " 2>&1").c_str(), "r"));
    if (!pipe) return -1;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe.get()) != nullptr) output += buffer;
    // release() takes the pipe from its owner so that pclose runs once and its status can be read;
    // the deleter would throw the status away.
    int status = ::pclose(pipe.release());
    // A command that exits with 3 gives 3; one ended by a signal gives -1, so callers need only
    // compare with 0.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Keeps the shell from interpreting characters such as & or ? in a device URI. The text must not
// itself contain a single quote.
std::string quoted(const std::string& text) { return "'" + text + "'"; }

}  // namespace

std::unique_ptr<CupsServer> CupsServer::start(std::string& whyNot) {
    if (::access("/usr/sbin/cupsd", X_OK) != 0) {
        whyNot = "cupsd is not installed (package cups)";
        return nullptr;
    }
    // mkdtemp replaces the X characters in place, so this must be a writable array; afterwards it
    // holds the real folder name.
    char folderTemplate[] = "/tmp/kirva-cupsd-XXXXXX";
    if (::mkdtemp(folderTemplate) == nullptr) {
        whyNot = "cannot make a temporary folder for cupsd";
        return nullptr;
    }
    int port = freeLoopbackPort();
    if (port == 0) {
        whyNot = "no free loopback port for cupsd";
        return nullptr;
    }
    std::string output;
    int status = capture("bash " + quoted(startScript().string()) + " " + folderTemplate + " " +
                             std::to_string(port) + " " + std::to_string(::getpid()),
                         output);
    if (status != 0) {
        whyNot = "private cupsd did not start: " + output;
        std::error_code ignored;
        fs::remove_all(folderTemplate, ignored);
        return nullptr;
    }
    // On success the output must begin with the server's process id: "4321\n" gives 4321. Without
    // leading digits atoi gives 0, and the destructor then signals nothing.
    return std::unique_ptr<CupsServer>(new CupsServer(folderTemplate, port, std::atoi(output.c_str())));
}

CupsServer::CupsServer(std::string folder, int port, int pid)
    : folder_(std::move(folder)), port_(port), pid_(pid) {
    // An empty variable is treated like an unset one: previousServer_ stays empty and the
    // destructor unsets it.
    if (const char* previous = std::getenv("CUPS_SERVER")) previousServer_ = previous;
    ::setenv("CUPS_SERVER", address().c_str(), 1);
    cupsSetServer(address().c_str());
}

CupsServer::~CupsServer() {
    if (previousServer_.empty())
        ::unsetenv("CUPS_SERVER");
    else
        ::setenv("CUPS_SERVER", previousServer_.c_str(), 1);
    // Drops the explicit server name, so libcups looks up its default again; CUPS_SERVER must
    // already be restored by then.
    cupsSetServer(nullptr);
    // The test for a positive id matters, since kill with 0 would signal the test's own process
    // group. Signal 0 in the loop only probes for existence, and 100 rounds of 20 ms bound the
    // wait to about two seconds.
    if (pid_ > 0 && ::kill(pid_, SIGTERM) == 0) {
        // cupsd is not our child (the script started it): wait for it to go.
        for (int i = 0; i < 100 && ::kill(pid_, 0) == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
}

std::string CupsServer::address() const { return "127.0.0.1:" + std::to_string(port_); }

void CupsServer::run(const std::string& command) const {
    std::string output;
    if (capture(command, output) != 0) throw std::runtime_error(command + ": " + output);
}

void CupsServer::addRawQueue(const std::string& name, const std::string& deviceUri) {
    // -E has to follow -p, where it enables the queue and makes it accept jobs; ahead of it,
    // lpadmin reads it as a request for encryption.
    run("lpadmin -h " + address() + " -p " + quoted(name) + " -E -v " + quoted(deviceUri) + " -m raw");
}

void CupsServer::setDefault(const std::string& name) {
    run("lpadmin -h " + address() + " -d " + quoted(name));
}

void CupsServer::rejectJobs(const std::string& name) {
    run("cupsreject -h " + address() + " " + quoted(name));
}

namespace {

// cupsFreeJobs needs the length of the array as well as its address, so the deleter carries it.
struct JobsDeleter {
    int count = 0;
    void operator()(cups_job_t* jobs) const { cupsFreeJobs(count, jobs); }
};

// The vector copies the job structures, but their text pointers still lead into the array owned by
// `holder`, which must therefore outlive any use of them. A failed query returns a negative count
// and ends as an empty vector.
std::vector<cups_job_t> queueJobs(const std::string& name, int which,
                                  std::unique_ptr<cups_job_t, JobsDeleter>& holder) {
    cups_job_t* raw = nullptr;
    // The 0 asks for the jobs of every user, not just the current one.
    int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &raw, name.c_str(), 0, which);
    holder = std::unique_ptr<cups_job_t, JobsDeleter>(raw, JobsDeleter{count});
    return count > 0 ? std::vector<cups_job_t>(raw, raw + count) : std::vector<cups_job_t>();
}

}  // namespace

std::vector<std::string> CupsServer::jobTitles(const std::string& name) const {
    std::unique_ptr<cups_job_t, JobsDeleter> holder;
    std::vector<cups_job_t> jobs = queueJobs(name, CUPS_WHICHJOBS_ALL, holder);
    // Job ids grow as jobs are created, so id order is age order.
    std::sort(jobs.begin(), jobs.end(), [](const cups_job_t& a, const cups_job_t& b) { return a.id < b.id; });
    std::vector<std::string> titles;
    titles.reserve(jobs.size());
    for (const cups_job_t& job : jobs) titles.emplace_back(job.title ? job.title : "");
    return titles;
}

int CupsServer::activeJobs(const std::string& name) const {
    std::unique_ptr<cups_job_t, JobsDeleter> holder;
    // Only the size is used, so a failed query also counts as 0.
    return static_cast<int>(queueJobs(name, CUPS_WHICHJOBS_ACTIVE, holder).size());
}

}  // namespace kirva::test
