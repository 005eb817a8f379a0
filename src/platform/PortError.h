#pragma once
// Failures of a printer output, by the step that failed: callers word their
// messages differently for opening, writing and closing.

#include <stdexcept>
#include <string>

namespace kirva::platform {

class PortError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class PortOpenError : public PortError {
public:
    using PortError::PortError;
};

class PortWriteError : public PortError {
public:
    using PortError::PortError;
};

class PortCloseError : public PortError {
public:
    using PortError::PortError;
};

}  // namespace kirva::platform
