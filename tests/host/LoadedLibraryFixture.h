#pragma once
// The library loaded in-process over a fresh database of each backend, with a
// settings file of the test's own and scripted message boxes; LibExit at the end.

#include <QTemporaryDir>
#include <fstream>
#include <string>

#include "host/Library.h"
#include "platform/Settings.h"
#include "support/DatabaseFixture.h"
#include "support/ScriptedPrompter.h"

namespace kirva::host {

class LoadedLibraryTest : public test::DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        if (IsSkipped()) return;
        loadWith("");
    }
    void TearDown() override {
        library().LibExit();
        DatabaseTest::TearDown();
    }
    void loadWith(const std::string& ini) {
        std::ofstream(iniPath()) << ini;
        library().load(data::LibrarySettings(platform::Settings(iniPath())));
    }
    std::string iniPath() const { return folder.filePath("kirva.ini").toStdString(); }
    Library& library() { return Library::instance(); }
    data::DatabaseComponent& database() { return library().DataModule_Library()->Database1(); }

    QTemporaryDir folder;
    test::ScopedPrompter prompter;
};

}  // namespace kirva::host
