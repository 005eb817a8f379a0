#pragma once
// How an engine run ended, for requesters that want to know (the headless
// runner, tests). Screens of the library read nothing of it.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kirva::engine {

// One label of the run, as it ended.
struct LabelReport {
    std::string boxNumber;
    std::optional<double> lotEntryId;  // set only once its records committed
    bool primaryPrinted = false;       // the primary layout went out
    bool printed = false;              // every layout went out
    bool undone = false;               // its committed records were undone
    bool ok = false;                   // retornoValidacaoTesteira at the end of the label
    std::string reason;                // why it failed or was undone (reason code first, where one exists)
};

struct RunReport {
    std::int32_t iterations = 0;          // iteracaoEtiquetas at the end
    std::vector<LabelReport> labels;      // one per label begun, in order
    std::vector<std::string> boxNumbers;  // one per label processed
    std::vector<double> lotEntryIds;      // every lot entry whose records committed
    std::int32_t printedLabels = 0;       // labels whose every layout went out
    std::int32_t failedLabels = 0;        // labels that did not end well (refused, failed, undone, cut short)
    bool printed = false;                 // every label of the run printed
    bool valid = false;                   // every label of the run ended well
    bool finished = false;                // processoTerminado
    bool aborted = false;                 // ended by the silent abort, an error or a stop request
    std::string error;                    // the text of an error that ended the run, if any
};

}  // namespace kirva::engine
