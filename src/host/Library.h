#pragma once
// The library's life cycle. Load-time steps create the toolkit (reusing the
// host's QApplication when there is one) and the library-wide objects in
// their order, then set the date format; no database work happens at load.
// DBSync hands the host's connection and session parameters over; LibExit
// waits (bounded) for engine runs, destroys the objects in creation order and
// finalises the toolkit. Every entry point runs on the host's user-interface thread.
//
// The overviews Ex_F_PreEtiqueta opens without waiting stay alive (hidden once
// closed) until LibExit, which destroys them before the toolkit goes.
//
// Library-wide objects, created in this order and destroyed in the same order:
// the search dialogs TF_PesquisaGlobal, TF_PesquisaGlobal2, TF_PesquisaGlobal5,
// TF_PesquisaGlobal5Report, then TF_Erro and TDataModule_Library. The search
// dialogs touch no database until a caller opens one. At load the library also
// gives the label engine its defaults: the Qt screen interface and the
// standard message box for operator messages.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "data/LibrarySettings.h"
#include "data/dialogs/TF_Erro.h"
#include "data/module/TDataModule_Library.h"
#include "engine/qt/QtEngineScreen.h"
#include "forms/search/TF_PesquisaGlobal.h"
#include "forms/search/TF_PesquisaGlobal2.h"
#include "forms/search/TF_PesquisaGlobal5.h"
#include "forms/search/TF_PesquisaGlobal5Report.h"
#include "prelabel/overview/TF_PreEtiqueta.h"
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
    // Opens a new pre-label overview. Modal: the server clock is checked against
    // the workstation's first; the screen is shown, waited for and destroyed.
    // Not modal: shown at once and kept (hidden once closed) until LibExit.
    void Ex_F_PreEtiqueta(bool modal);
    void LibExit();

    // The workstation clock the modal check compares with (tests move it).
    void setLocalClock(std::function<db::TDateTime()> clock) { localClock_ = std::move(clock); }
    // Overviews opened without waiting, alive until LibExit.
    std::size_t keptOverviews() const { return overviews_.size(); }

    State state() const { return state_; }
    forms::TF_PesquisaGlobal* F_PesquisaGlobal() const { return F_PesquisaGlobal_.get(); }
    forms::TF_PesquisaGlobal2* F_PesquisaGlobal2() const { return F_PesquisaGlobal2_.get(); }
    forms::TF_PesquisaGlobal5* F_PesquisaGlobal5() const { return F_PesquisaGlobal5_.get(); }
    forms::TF_PesquisaGlobal5Report* F_PesquisaGlobal5Report() const {
        return F_PesquisaGlobal5Report_.get();
    }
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
    void createSearchDialogs();
    void destroySearchDialogs();
    db::TDateTime serverClock();
    void showModal(prelabel::TF_PreEtiqueta& screen, db::TDateTime server, db::TDateTime local);

    State state_ = State::Unloaded;
    ui::Toolkit toolkit_;
    std::shared_ptr<engine::QtEngineScreen> engineScreen_;
    std::unique_ptr<forms::TF_PesquisaGlobal> F_PesquisaGlobal_;
    std::unique_ptr<forms::TF_PesquisaGlobal2> F_PesquisaGlobal2_;
    std::unique_ptr<forms::TF_PesquisaGlobal5> F_PesquisaGlobal5_;
    std::unique_ptr<forms::TF_PesquisaGlobal5Report> F_PesquisaGlobal5Report_;
    std::unique_ptr<data::TF_Erro> F_Erro_;
    std::unique_ptr<data::TDataModule_Library> DataModule_Library_;
    std::vector<std::unique_ptr<prelabel::TF_PreEtiqueta>> overviews_;
    std::function<db::TDateTime()> localClock_;
};

// LANGUAGE of a parameter list as an integer; 1 when missing or not an integer.
int languageOf(const db::ParameterList& params);

}  // namespace kirva::host
