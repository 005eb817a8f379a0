// The one Qt application of a test binary that needs one (screens, fonts,
// printers): created before the first test through the library's own toolkit,
// on the offscreen platform when there is no display (./test sets
// QT_QPA_PLATFORM=offscreen), and deleted after the last. A binary gets it by
// naming QT_APPLICATION in kirva_test_binary (tests/CMakeLists.txt).
#include <gtest/gtest.h>

#include "ui/Toolkit.h"

namespace {

class QtTestEnvironment : public ::testing::Environment {
public:
    void SetUp() override { toolkit_.initialise(); }
    void TearDown() override { toolkit_.finalise(); }

private:
    kirva::ui::Toolkit toolkit_;
};

[[maybe_unused]] auto* const environment = ::testing::AddGlobalTestEnvironment(new QtTestEnvironment);

}  // namespace
