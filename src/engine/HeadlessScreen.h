#pragma once
// The engine-to-screen interface without a user-interface thread: each step
// runs inline on the worker, serialised with every other headless step of the
// process so that steps of concurrent runs never touch screen objects at once.

#include "engine/EngineScreen.h"

namespace kirva::engine {

class HeadlessScreen : public EngineScreen {
public:
    void synchronize(const std::function<void()>& step) override;
};

}  // namespace kirva::engine
