#pragma once
// TextPrinter drawn with QPainter on a QPrinter. Needs a QGuiApplication in
// the process (fonts); without one, opening fails instead of aborting.

#include "platform/TextPrinter.h"

namespace kirva::platform {

class QtTextPrinter : public TextPrinter {
public:
    std::unique_ptr<OutputStream> open(const std::string& printer) override;
};

}  // namespace kirva::platform
