#pragma once
// The print job of one label copy: chooses the layout, reads its header and
// prints through the template path (label parameters and imprimirEtiquetaZPL)
// or the export-style path (data statement, export rendering, label file sent
// to the port or the spooler). It records the outcome in the engine and asks
// the engine to undo the label when an export-style label fails.

#include <string>

#include "engine/PrintJobHost.h"
#include "engine/printjob/LayoutHeader.h"
#include "engine/printjob/PrintJobServices.h"

namespace kirva::engine {

class LabelPrintJob {
public:
    LabelPrintJob(PrintJobHost& host, PrintJobServices services)
        : host_(host), services_(std::move(services)) {}

    // false: the primary layout; true: the secondary one (true at once when there is none).
    // Throws EngineAbort when the layout does not exist.
    bool print(bool secondary);

private:
    enum class Rendering { Written, Sent, NoData, Failed };
    struct RenderOutcome {
        Rendering state = Rendering::Failed;
        bool printed = false;
        std::string message;  // of NoData and Failed
    };

    // Template path.
    bool printTemplate(const LayoutHeader& layout, double layoutNumber);

    // Export-style path.
    bool printExport(const LayoutHeader& layout, double layoutNumber);
    RenderOutcome render(const LayoutHeader& layout, double layoutNumber, const std::string& file);
    void handleOutcome(const RenderOutcome& outcome);
    void bindParameters(db::Query& data);
    bool sendFile(const std::string& file);

    PrintJobHost& host_;
    PrintJobServices services_;
};

}  // namespace kirva::engine
