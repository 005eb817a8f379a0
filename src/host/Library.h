#pragma once
// The library's life cycle. Load-time steps create the toolkit (reusing the
// host's QApplication when there is one) and the library-wide objects in
// their order, then set the date format; no database work happens at load.
// DBSync hands the host's connection and session parameters over; LibExit
// waits (bounded) for engine runs, destroys the objects in creation order and
// finalises the toolkit. Every entry point runs on the host's user-interface thread.
//
// Library-wide objects so far: TF_Erro, then TDataModule_Library (the search
// dialogs come before them when they are built). At load the library also
// gives the label engine its defaults: the Qt screen interface and the
// standard message box for operator messages.

#include <memory>
#include <optional>

#include "data/LibrarySettings.h"
#include "data/dialogs/TF_Erro.h"
#include "data/module/TDataModule_Library.h"
#include "engine/qt/QtEngineScreen.h"
#include "ui/Toolkit.h"

namespace kirva::host {

class Library {
public:
    enum class State { Unloaded, Loaded, Synchronised, Released };

    static Library& instance();
    ~Library();

    // Load-time steps; settings default to the workstation's INI file.
    void load(std::optional<data::LibrarySettings> settings = std::nullopt);
    // The nine hand-over steps on the host's handle (a kirva::db::Connection*; null adopts nothing).
    void DBSync(void* hostConnection);
    void LibExit();

    State state() const { return state_; }
    data::TF_Erro* F_Erro() const { return F_Erro_.get(); }
    data::TDataModule_Library* DataModule_Library() const { return DataModule_Library_.get(); }
    bool ownsToolkit() const { return toolkit_.ownsApplication(); }

private:
    Library() = default;
    void requireLoaded(const char* entryPoint) const;
    void installErrorDialog();
    void activateLanguage(const db::ParameterList& params);
    void installEngineDefaults();
    void stopEngineRuns();

    State state_ = State::Unloaded;
    ui::Toolkit toolkit_;
    std::shared_ptr<engine::QtEngineScreen> engineScreen_;
    std::unique_ptr<data::TF_Erro> F_Erro_;
    std::unique_ptr<data::TDataModule_Library> DataModule_Library_;
};

// LANGUAGE of a parameter list as an integer; 1 when missing or not an integer.
int languageOf(const db::ParameterList& params);

}  // namespace kirva::host
