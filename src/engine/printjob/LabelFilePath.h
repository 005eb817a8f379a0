#pragma once
// Where an export-style label file lives during its print job: a folder of the
// user's own under the system's temporary folder (KIRVA-<user id>, mode 0700,
// never a link, never someone else's), the name "etiqueta_" + the box number,
// or, when that name is taken, the box number followed by the local time. The
// file is created exclusively, so two runs never write or delete each other's.

#include <ctime>
#include <functional>
#include <string>

#include "platform/TempFolder.h"

namespace kirva::engine {

// The local time now, broken down; tests supply a fixed one.
using LocalClock = std::function<std::tm()>;
std::tm localTimeNow();

// The folder, ending in a separator, created when missing. Throws
// std::runtime_error when it cannot be made or is not private to this user.
std::string labelFileFolder(const platform::TempFolder& tempFolder);

// Creates, empty and exclusively, a file in `folder` that no other file takes:
// "etiqueta_" + box number ('/' in it becomes '_'), else the same followed by
// the time as DDMMYY_HH_NN_SS; returns its path. Throws EngineAbort once
// eleven new names have been tried and taken, std::runtime_error when the file
// cannot be created.
std::string createLabelFile(const std::string& folder, const std::string& boxNumber, const LocalClock& clock);

}  // namespace kirva::engine
