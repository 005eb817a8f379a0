#pragma once
// Where an export-style label file lives during its print job: the folder
// KIRVA under the system's temporary folder, the name "etiqueta_" + the box
// number, or, when that file exists, the box number followed by the local time.

#include <ctime>
#include <functional>
#include <string>

#include "platform/TempFolder.h"

namespace kirva::engine {

// The local time now, broken down; tests supply a fixed one.
using RelogioLocal = std::function<std::tm()>;
std::tm horaLocalAtual();

// The folder, ending in a separator, created with any missing parents (a
// failure to create it shows up when the file is written).
std::string pastaArquivosEtiqueta(const platform::TempFolder& temporaria);

// A name in `pasta` that no file takes: "etiqueta_" + box number, else the same
// followed by the time as DDMMYY_HH_NN_SS. Throws EngineAbort once eleven new
// names have been tried and taken.
std::string nomeArquivoEtiqueta(const std::string& pasta, const std::string& numeroCaixa,
                                const RelogioLocal& relogio);

}  // namespace kirva::engine
