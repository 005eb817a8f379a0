#pragma once
// An open printer output: a device, a file, a socket or the text device.

#include <string_view>

namespace kirva::platform {

class OutputStream {
public:
    virtual ~OutputStream() = default;  // releases the handle if close() was not called, reporting nothing

    // Writes all bytes or throws PortWriteError.
    virtual void write(std::string_view bytes) = 0;
    // Finishes the output; throws PortCloseError. The handle is released either way.
    virtual void close() = 0;
};

}  // namespace kirva::platform
