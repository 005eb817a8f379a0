/*
 * Submits the text gathered by write() as one document, so a refusal surfaces only at close, as
 * PortCloseError.
 */
#include "printing/output/SpoolerDocumentStream.h"

#include "platform/PortError.h"

namespace kirva::printing {

void SpoolerDocumentStream::close() {
    if (!spooler_.sendRawDocument(printer_, "Spooler Document Name", text_))
        throw platform::PortCloseError("the spooler did not take the document for " + printer_);
}

}  // namespace kirva::printing
