#pragma once
// A TCP proxy on 127.0.0.1 in front of a server (the test PostgreSQL) that can
// stop answering on purpose, as a stalled server or a frozen link does:
//   freeze()         from now on no byte moves in either direction, and the
//                    connections stay open (the kernel still acknowledges);
//   Mode::Silent     every connection is accepted and never answered.
// Loopback only; every socket is closed when the proxy goes.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace kirva::test {

class FreezingProxy {
public:
    enum class Mode { Forward, Silent };

    FreezingProxy(std::string targetHost, std::uint16_t targetPort, Mode mode = Mode::Forward);
    ~FreezingProxy();
    FreezingProxy(const FreezingProxy&) = delete;
    FreezingProxy& operator=(const FreezingProxy&) = delete;

    std::uint16_t port() const { return port_; }
    void freeze() { frozen_.store(true); }

    // `url` ("postgresql://user@host:port/db") with this proxy as its host and port.
    std::string through(const std::string& url) const;

private:
    void serve();
    int connectTarget() const;

    std::string targetHost_;
    std::uint16_t targetPort_;
    Mode mode_;
    int listener_ = -1;
    int wakeRead_ = -1;
    int wakeWrite_ = -1;
    std::uint16_t port_ = 0;
    std::atomic<bool> frozen_{false};
    std::thread thread_;
};

// The host and port of a "postgresql://user@host:port/db" URL.
bool hostAndPort(const std::string& url, std::string& host, std::uint16_t& port);

}  // namespace kirva::test
