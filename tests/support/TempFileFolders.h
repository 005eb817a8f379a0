#pragma once
// For test binaries whose code prints through the process-wide settings: those
// allow no file ports by default, so this environment points KIRVA_CONFIG (when
// the caller has not) at an INI file that allows the temporary folder, where
// the tests' scratch folders live. Register it with AddGlobalTestEnvironment.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace kirva::test {

class TempFileFolders : public ::testing::Environment {
public:
    void SetUp() override {
        if (std::getenv("KIRVA_CONFIG") != nullptr) return;
        const auto temp = std::filesystem::temp_directory_path();
        path_ = (temp / ("kirva-test-" + std::to_string(::getpid()) + ".ini")).string();
        std::ofstream(path_) << "[Printing]\nFileFolders=" << temp.string() << "\n";
        ::setenv("KIRVA_CONFIG", path_.c_str(), 1);
    }
    void TearDown() override {
        if (!path_.empty()) std::filesystem::remove(path_);
    }

private:
    std::string path_;
};

}  // namespace kirva::test
