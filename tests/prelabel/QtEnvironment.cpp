// The GUI tests of this binary share one application (offscreen under ./test).
#include <gtest/gtest.h>

#include "ui/Toolkit.h"

namespace {

class QtEnvironment : public ::testing::Environment {
public:
    void SetUp() override { toolkit_.initialise(); }
    void TearDown() override { toolkit_.finalise(); }

private:
    kirva::ui::Toolkit toolkit_;
};

[[maybe_unused]] auto* const environment = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

}  // namespace
