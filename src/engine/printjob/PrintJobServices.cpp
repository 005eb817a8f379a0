/*
 * Builds the process-wide bundle of print services; one temporary-folder object, created on first
 * use, serves later calls.
 */
#include "engine/printjob/PrintJobServices.h"

namespace kirva::engine {

PrintJobServices PrintJobServices::system() {
    static const platform::SystemTempFolder folder;
    return {folder, printing::OutputChannels::system(), platform::Settings::current(), localTimeNow};
}

}  // namespace kirva::engine
