#include "engine/EngineSettings.h"

#include "platform/Settings.h"

namespace kirva::engine {

std::chrono::milliseconds confirmationPauseSetting() {
    const long long ms = platform::Settings::current().integer("Engine/ConfirmationPauseMs", 800);
    return std::chrono::milliseconds(ms < 0 ? 0 : ms);
}

}  // namespace kirva::engine
