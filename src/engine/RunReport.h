#pragma once
// How an engine run ended, for requesters that want to know (the headless
// runner, tests). Screens of the library read nothing of it.

#include <cstdint>
#include <string>
#include <vector>

namespace kirva::engine {

struct RunReport {
    std::int32_t iterations = 0;          // iteracaoEtiquetas at the end
    std::vector<std::string> boxNumbers;  // one per label processed
    std::vector<double> lotEntryIds;      // every lot entry drawn for the run
    bool printed = false;                 // etiquetaImpressa at the end
    bool valid = false;                   // retornoValidacaoTesteira at the end
    bool finished = false;                // processoTerminado
    bool aborted = false;                 // ended by the silent abort, an error or a stop request
    std::string error;                    // the text of an error that ended the run, if any
};

}  // namespace kirva::engine
