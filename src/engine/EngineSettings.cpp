/*
 * Reads the confirmation pause and clamps it, so -5 gives no pause and 90000 gives 60000 ms.
 */
#include "engine/EngineSettings.h"

#include <algorithm>

#include "platform/Settings.h"

namespace kirva::engine {

std::chrono::milliseconds confirmationPauseSetting() {
    const long long ms = platform::Settings::current().integer("Engine/ConfirmationPauseMs", 800);
    return std::chrono::milliseconds(std::clamp(ms, 0LL, 60000LL));  // a minute at most
}

}  // namespace kirva::engine
