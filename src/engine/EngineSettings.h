#pragma once
// The engine's settings from the workstation's INI file.

#include <chrono>

namespace kirva::engine {

// [Engine] ConfirmationPauseMs: how long the confirmation panel shows after
// each good label (default 800 ms; tests set 0; at most a minute).
std::chrono::milliseconds confirmationPauseSetting();

}  // namespace kirva::engine
