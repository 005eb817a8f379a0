#pragma once
// The operating-system services the output channels print through. The
// process-wide set holds the real ones; tests build their own set, so the
// current-printer selection of one test does not leak into another.

#include "platform/DeviceWriter.h"
#include "platform/PrinterSelection.h"
#include "platform/Settings.h"
#include "platform/Spooler.h"
#include "platform/TcpPrinter.h"
#include "platform/TextPrinter.h"

namespace kirva::printing {

struct OutputServices {
    const platform::Settings& settings;
    platform::DeviceWriter& devices;
    platform::TcpPrinter& tcpPrinters;
    platform::Spooler& spooler;
    platform::TextPrinter& textPrinter;
    platform::PrinterSelection& selection;

    // Settings::current(), POSIX devices, sockets, CUPS and Qt's printing.
    static OutputServices& system();
};

}  // namespace kirva::printing
