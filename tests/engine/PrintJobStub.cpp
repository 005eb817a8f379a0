// The engine's default print job, for test builds that do not have it yet.
// Weak: the real imprimirEtiqueta takes its place once it is part of the build.
// Every test here passes a print job of its own.

#include "engine/PrintJobHost.h"

namespace kirva::engine {

__attribute__((weak)) bool imprimirEtiqueta(PrintJobHost& host, bool) {
    host.setEtiquetaImpressa(false);
    return false;
}

}  // namespace kirva::engine
