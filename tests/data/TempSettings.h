#pragma once
// A workstation INI file in a temporary folder, for tests that need settings.

#include <QTemporaryDir>
#include <fstream>
#include <string>

#include "data/LibrarySettings.h"
#include "platform/Settings.h"

namespace kirva::test {

class TempSettings {
public:
    explicit TempSettings(const std::string& iniText = {}) { std::ofstream(path()) << iniText; }
    std::string folder() const { return dir_.path().toStdString(); }
    std::string path() const { return folder() + "/kirva.ini"; }
    data::LibrarySettings library() const { return data::LibrarySettings(platform::Settings(path())); }

private:
    QTemporaryDir dir_;
};

}  // namespace kirva::test
