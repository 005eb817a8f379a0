#pragma once
// The printer text device draws with fonts, which need a QGuiApplication. Test
// binaries that include this header get one for the whole run, on Qt's
// offscreen platform, destroyed before the process ends.

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <cstdlib>
#include <memory>

namespace kirva::test {

class GuiApplicationEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
        if (std::getenv("XDG_RUNTIME_DIR") == nullptr) ::setenv("XDG_RUNTIME_DIR", "/tmp", 0);
        if (QCoreApplication::instance() == nullptr) app_ = std::make_unique<QGuiApplication>(argc_, argv_);
    }
    void TearDown() override { app_.reset(); }

private:
    // QCoreApplication keeps references to these for its whole life.
    inline static int argc_ = 1;
    inline static char name_[] = "kirva-tests";
    inline static char* argv_[] = {name_, nullptr};
    std::unique_ptr<QGuiApplication> app_;
};

inline ::testing::Environment* const kGuiApplicationEnvironment =
    ::testing::AddGlobalTestEnvironment(new GuiApplicationEnvironment);  // gtest owns it

}  // namespace kirva::test
