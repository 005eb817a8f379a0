#pragma once
// A private CUPS scheduler for tests: started by scripts/start-cupsd.sh in a
// temporary folder on a free loopback port, stopped (by its process id) when
// the object goes. While it lives, libcups in this process talks to it
// (CUPS_SERVER and cupsSetServer). Queues are raw: the bytes of a job reach
// the queue's device unchanged, so a socket:// device pointing at a
// FakeTcpPrinter sees exactly what was printed.

#include <memory>
#include <string>
#include <vector>

namespace kirva::test {

class CupsServer {
public:
    // Nothing when the scheduler cannot be started; `whyNot` says why (the test fails with it).
    static std::unique_ptr<CupsServer> start(std::string& whyNot);
    ~CupsServer();
    CupsServer(const CupsServer&) = delete;
    CupsServer& operator=(const CupsServer&) = delete;

    std::string address() const;  // "127.0.0.1:PORT"

    // Adds an enabled raw queue; throws std::runtime_error on failure.
    void addRawQueue(const std::string& name, const std::string& deviceUri);
    void setDefault(const std::string& name);
    // The queue refuses new jobs from now on.
    void rejectJobs(const std::string& name);
    // Titles of the queue's jobs in every state, oldest first.
    std::vector<std::string> jobTitles(const std::string& name) const;
    // Jobs of the queue not yet completed, cancelled or aborted.
    int activeJobs(const std::string& name) const;

private:
    CupsServer(std::string folder, int port, int pid);
    void run(const std::string& command) const;

    std::string folder_;
    int port_;
    int pid_;
    std::string previousServer_;
};

}  // namespace kirva::test
