/*
 * Holds the process-wide service defaults and merges them into a requester's own set.
 * setDefaults() and defaults() handle whole sets under one mutex, and completed() works on such a
 * copy, so a concurrent change cannot mix two sets. Defaults installed later do not reach a set
 * already completed.
 */
#include "engine/EngineServices.h"

#include <iostream>
#include <mutex>

#include "engine/ConsolePresenter.h"
#include "engine/DefaultPrintJob.h"
#include "engine/EngineSettings.h"
#include "engine/HeadlessScreen.h"

namespace kirva::engine {

namespace {

// Built on first use, so it is ready even for callers running during static initialisation.
std::mutex& defaultsMutex() {
    static std::mutex mutex;
    return mutex;
}

EngineServices& storedDefaults() {
    static EngineServices services;
    return services;
}

}  // namespace

void EngineServices::setDefaults(EngineServices services) {
    std::lock_guard<std::mutex> hold(defaultsMutex());
    storedDefaults() = std::move(services);
}

EngineServices EngineServices::defaults() {
    std::lock_guard<std::mutex> hold(defaultsMutex());
    return storedDefaults();
}

EngineServices EngineServices::completed() const {
    EngineServices done = *this;
    const EngineServices fallback = defaults();
    if (!done.screen) done.screen = fallback.screen;
    if (!done.presenter) done.presenter = fallback.presenter;
    if (!done.printJob) done.printJob = fallback.printJob;
    // Presence decides, not value: a requester's pause of 0 ms stays 0 and hides the default.
    if (!done.confirmationPause) done.confirmationPause = fallback.confirmationPause;
    if (!done.onFinished) done.onFinished = fallback.onFinished;
    if (!done.screen) done.screen = std::make_shared<HeadlessScreen>();
    if (!done.presenter) done.presenter = std::make_shared<ConsolePresenter>(std::cerr);
    if (!done.printJob) done.printJob = defaultPrintJob();
    if (!done.confirmationPause) done.confirmationPause = confirmationPauseSetting();
    return done;
}

}  // namespace kirva::engine
