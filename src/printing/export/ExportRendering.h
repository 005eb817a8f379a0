#pragma once
// The export-style rendering of one label: the layout's records and fields
// become a formatting statement that wraps the label's data statement, and its
// rows become the label file, or, in direct-send mode, one text sent at once.
// The statements it opens live as long as the object.

#include <string>

#include "db/Query.h"
#include "platform/CodePage.h"
#include "printing/output/OutputChannels.h"

namespace kirva::printing {

class ExportRendering {
public:
    // Statements run on the database named by `alias` (the engine's).
    ExportRendering(const std::string& alias, double layoutId);

    // Reads the field definitions, builds the formatting statement around
    // `dataSql` (the text `data` was opened from; `data` gives the column
    // types) and opens it with a copy of the data statement's parameters.
    // Returns false when it yields no row. Failures throw.
    bool open(db::Query& data, const std::string& dataSql);

    // Set when a field carries hexadecimal UTF-16 text: the label is sent directly.
    bool directSend() const { return directSend_; }
    const std::string& formattingSql() const { return formattingSql_; }

    // File mode: writes the label file (see writeLabelFile).
    void writeFile(const std::string& path, const platform::CodePage& codePage) const;
    // Direct-send mode: sends the text to the port; false when the send failed.
    // The failure's message is dropped: the label just counts as not printed;
    // only a printer that said it is not ready raises PrinterNotReadyError, so
    // the operator learns why.
    bool sendDirect(const std::string& port, OutputChannels& channels) const;

private:
    void readFields(double layoutId);
    void buildFormatting(const db::Query& data, const std::string& dataSql);
    void copyParameters(db::Query& data);

    db::Query fields_;
    db::Query formatting_;
    std::string formattingSql_;
    bool directSend_ = false;
};

}  // namespace kirva::printing
