#pragma once
// The printer text device: text written to it is drawn line by line on a
// printer in the printer's current font, with new pages as lines run out. The
// document starts when opened and goes to the printer when closed.

#include <memory>
#include <string>

#include "platform/OutputStream.h"

namespace kirva::platform {

class TextPrinter {
public:
    virtual ~TextPrinter() = default;
    // `printer` empty: the system's default printer. Throws PortOpenError.
    // The stream takes UTF-8 text; CR LF, LF and CR each end a line.
    virtual std::unique_ptr<OutputStream> open(const std::string& printer) = 0;
};

}  // namespace kirva::platform
