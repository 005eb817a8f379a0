#pragma once
// Opens a device or file by path for writing: printer ports (/dev/usb/lp0,
// /dev/ttyS0), files and shares mounted as paths.

#include <chrono>
#include <memory>
#include <string>

#include "platform/OutputStream.h"

namespace kirva::platform {

// A port name mapped to a device must exist: creating a plain file in its place
// would swallow labels silently when the printer is unplugged.
enum class OpenMode { CreateOrTruncate, ExistingOnly };

class DeviceWriter {
public:
    virtual ~DeviceWriter() = default;
    // Opens for writing (a file is truncated); throws PortOpenError. A device that
    // takes no bytes for `timeout` fails the write.
    virtual std::unique_ptr<OutputStream> open(const std::string& path, OpenMode mode,
                                               std::chrono::milliseconds timeout) = 0;
};

}  // namespace kirva::platform
