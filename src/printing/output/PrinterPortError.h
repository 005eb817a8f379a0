#pragma once
// The failure of sending a label text to a printer port; what() is the
// operator's message.

#include <stdexcept>

namespace kirva::printing {

class PrinterPortError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace kirva::printing
