#include "ui/Toolkit.h"

#include <QApplication>
#include <cstdlib>

#include "ui/GuardedApplication.h"

namespace kirva::ui {

namespace {

bool isSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != 0;
}

// QCoreApplication keeps argc by reference and argv by pointer for its whole
// life, so both must outlive it: a local would be a use after return.
int applicationArgc = 1;
char applicationName[] = "kirva_prelabel";
char platformOption[] = "-platform";
char offscreenPlatform[] = "offscreen";
char* applicationArgv[] = {applicationName, platformOption, offscreenPlatform, nullptr};

}  // namespace

Toolkit::Toolkit() = default;

Toolkit::~Toolkit() { finalise(); }

bool Toolkit::needsOffscreen() {
    return !isSet("DISPLAY") && !isSet("WAYLAND_DISPLAY") && !isSet("QT_QPA_PLATFORM");
}

void Toolkit::initialise() {
    if (QCoreApplication::instance() != nullptr) return;
    applicationArgc = needsOffscreen() ? 3 : 1;
    applicationArgv[0] = applicationName;
    applicationArgv[1] = platformOption;
    applicationArgv[2] = offscreenPlatform;
    owned_ = std::make_unique<GuardedApplication>(applicationArgc, applicationArgv);
}

void Toolkit::finalise() { owned_.reset(); }

}  // namespace kirva::ui
