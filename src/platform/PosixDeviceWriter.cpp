#include "platform/PosixDeviceWriter.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

#include "platform/FdIo.h"
#include "platform/PortError.h"
#include "platform/UniqueFd.h"

namespace kirva::platform {

namespace {

// A serial line would turn LF into CR LF and so on; label bytes must pass as they are.
void makeRawIfTerminal(int fd) {
    termios settings{};
    if (::isatty(fd) == 0 || ::tcgetattr(fd, &settings) != 0) return;
    settings.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    ::tcsetattr(fd, TCSANOW, &settings);
}

class DeviceStream : public OutputStream {
public:
    DeviceStream(UniqueFd fd, std::chrono::milliseconds timeout) : fd_(std::move(fd)), timeout_(timeout) {}

    void write(std::string_view bytes) override {
        if (!fd_.valid()) throw PortWriteError("the output is closed");
        writeAll(fd_.get(), bytes, timeout_, FdKind::File);
    }

    void close() override {
        if (!fd_.valid()) return;
        if (fd_.reset() != 0 && errno != EINTR) throw PortCloseError(systemMessage(errno));
    }

private:
    UniqueFd fd_;
    std::chrono::milliseconds timeout_;
};

}  // namespace

std::unique_ptr<OutputStream> PosixDeviceWriter::open(const std::string& path, OpenMode mode,
                                                      std::chrono::milliseconds timeout) {
    if (path.empty()) throw PortOpenError("no device name");
    int flags = O_WRONLY | O_TRUNC | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    // A file that may be created is a port file the settings allow, given by a
    // path already resolved: a link put in its place since is not followed.
    if (mode == OpenMode::CreateOrTruncate) flags |= O_CREAT | O_NOFOLLOW;
    UniqueFd fd(::open(path.c_str(), flags, 0666));
    if (!fd.valid()) throw PortOpenError(path + ": " + systemMessage(errno));
    makeRawIfTerminal(fd.get());
    return std::make_unique<DeviceStream>(std::move(fd), timeout);
}

}  // namespace kirva::platform
