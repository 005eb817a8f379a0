#pragma once
// A printer the spooler lists, given as the port: the text goes to it as one
// raw document when the output is closed.

#include <string>

#include "platform/OutputStream.h"
#include "platform/Spooler.h"

namespace kirva::printing {

class SpoolerDocumentStream : public platform::OutputStream {
public:
    SpoolerDocumentStream(platform::Spooler& spooler, std::string printer)
        : spooler_(spooler), printer_(std::move(printer)) {}
    void write(std::string_view bytes) override { text_.append(bytes); }
    void close() override;

private:
    platform::Spooler& spooler_;
    std::string printer_;
    std::string text_;
};

}  // namespace kirva::printing
