#include "engine/HeadlessScreen.h"

#include <mutex>

namespace kirva::engine {

namespace {

// Stands in for the single user-interface thread. Recursive: a step may show a
// message, which is itself a synchronised step.
std::recursive_mutex& userInterfaceTurn() {
    static std::recursive_mutex turn;
    return turn;
}

}  // namespace

void HeadlessScreen::synchronize(const std::function<void()>& step) {
    std::lock_guard<std::recursive_mutex> hold(userInterfaceTurn());
    step();
}

}  // namespace kirva::engine
