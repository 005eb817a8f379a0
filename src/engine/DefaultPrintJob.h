#pragma once
// The print job a run uses when its requester names none: imprimirEtiqueta.

#include "engine/EngineServices.h"

namespace kirva::engine {

PrintJob defaultPrintJob();

}  // namespace kirva::engine
