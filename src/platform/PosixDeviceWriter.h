#pragma once
// DeviceWriter over POSIX files: non-blocking, so an offline device cannot hang
// the engine; serial lines get their output post-processing switched off so
// the bytes reach the printer unchanged.

#include "platform/DeviceWriter.h"

namespace kirva::platform {

class PosixDeviceWriter : public DeviceWriter {
public:
    std::unique_ptr<OutputStream> open(const std::string& path, OpenMode mode,
                                       std::chrono::milliseconds timeout) override;
};

}  // namespace kirva::platform
