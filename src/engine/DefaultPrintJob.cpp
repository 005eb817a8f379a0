/*
 * Wraps imprimirEtiqueta in a lambda that passes host and layout choice through.
 */
#include "engine/DefaultPrintJob.h"

namespace kirva::engine {

PrintJob defaultPrintJob() {
    return [](PrintJobHost& host, bool secundaria) { return imprimirEtiqueta(host, secundaria); };
}

}  // namespace kirva::engine
