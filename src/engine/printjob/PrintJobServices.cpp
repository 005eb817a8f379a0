#include "engine/printjob/PrintJobServices.h"

namespace kirva::engine {

PrintJobServices PrintJobServices::system() {
    static const platform::SystemTempFolder pasta;
    return {pasta, printing::OutputChannels::system(), platform::Settings::current(), horaLocalAtual};
}

}  // namespace kirva::engine
