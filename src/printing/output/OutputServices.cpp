/*
 * Creates the real services on first use and gives every caller the same set.
 */
#include "printing/output/OutputServices.h"

#include "platform/CupsSpooler.h"
#include "platform/PosixDeviceWriter.h"
#include "platform/QtTextPrinter.h"
#include "platform/SocketTcpPrinter.h"

namespace kirva::printing {

OutputServices& OutputServices::system() {
    static platform::PosixDeviceWriter devices;
    static platform::SocketTcpPrinter tcpPrinters;
    static platform::CupsSpooler spooler;
    static platform::QtTextPrinter textPrinter;
    static platform::PrinterSelection selection;
    // Holds references only, so the objects are declared first: statics are destroyed in reverse
    // order, and the set goes before them.
    static OutputServices services{
        platform::Settings::current(), devices, tcpPrinters, spooler, textPrinter, selection};
    return services;
}

}  // namespace kirva::printing
