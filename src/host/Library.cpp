#include "host/Library.h"

#include <QCoreApplication>
#include <QStringList>
#include <QThread>
#include <cstdio>
#include <stdexcept>

#include "data/DateFormat.h"
#include "engine/EngineRuns.h"
#include "engine/EngineServices.h"
#include "forms/TF_ProcessarContabilizacaoInconsistencia.h"
#include "forms/listing/ListingPrinter.h"
#include "host/ClockTolerance.h"
#include "host/StandardMessagePresenter.h"
#include "routines/Kirva.h"
#include "ui/Prompter.h"
#include "ui/UnhandledExceptions.h"

namespace kirva::host {

Library& Library::instance() {
    static Library library;
    return library;
}

// Unloading without LibExit: Qt's objects cannot be deleted safely any more
// (the host may have deleted its application), so they are left behind.
Library::~Library() {
    if (state_ != State::Loaded && state_ != State::Synchronised) return;
    std::fprintf(stderr, "kirva: a biblioteca foi descarregada sem LibExit\n");
    ui::setExceptionHandler({});
    [[maybe_unused]] auto* search = F_PesquisaGlobal_.release();
    [[maybe_unused]] auto* search2 = F_PesquisaGlobal2_.release();
    [[maybe_unused]] auto* search5 = F_PesquisaGlobal5_.release();
    [[maybe_unused]] auto* search5Report = F_PesquisaGlobal5Report_.release();
    [[maybe_unused]] auto* dialog = F_Erro_.release();
    [[maybe_unused]] auto* module = DataModule_Library_.release();
    for (auto& overview : overviews_) [[maybe_unused]] auto* screen = overview.release();
    [[maybe_unused]] auto* services = new engine::EngineServices(engine::EngineServices::defaults());
}

void Library::requireLoaded(const char* entryPoint) const {
    if (state_ == State::Loaded || state_ == State::Synchronised) return;
    throw std::logic_error(std::string(entryPoint) +
                           " chamado fora de ordem: a biblioteca não está carregada");
}

void Library::load(std::optional<data::LibrarySettings> settings) {
    if (state_ == State::Loaded || state_ == State::Synchronised) return;
    toolkit_.initialise();
    createSearchDialogs();
    F_Erro_ = std::make_unique<data::TF_Erro>();
    F_Erro_->setAccountingReportFactory([] { return std::make_unique<forms::InconsistencyReportAdapter>(); });
    DataModule_Library_ = std::make_unique<data::TDataModule_Library>(settings ? std::move(*settings)
                                                                               : data::LibrarySettings());
    data::setShortDateFormat("dd/mm/yyyy");
    installEngineDefaults();
    forms::setListingPrinter(&forms::printListing);  // the entry-grid form's B_Print lists its grid
    state_ = State::Loaded;
}

void Library::createSearchDialogs() {
    F_PesquisaGlobal_ = std::make_unique<forms::TF_PesquisaGlobal>();
    F_PesquisaGlobal2_ = std::make_unique<forms::TF_PesquisaGlobal2>();
    F_PesquisaGlobal5_ = std::make_unique<forms::TF_PesquisaGlobal5>();
    F_PesquisaGlobal5Report_ = std::make_unique<forms::TF_PesquisaGlobal5Report>();
}

void Library::destroySearchDialogs() {
    F_PesquisaGlobal_.reset();
    F_PesquisaGlobal2_.reset();
    F_PesquisaGlobal5_.reset();
    F_PesquisaGlobal5Report_.reset();
}

void Library::installEngineDefaults() {
    engineScreen_ = std::make_shared<engine::QtEngineScreen>();
    engine::EngineServices services;
    services.screen = engineScreen_;
    services.presenter = std::make_shared<StandardMessagePresenter>();
    engine::EngineServices::setDefaults(std::move(services));
}

// Runs still active are asked to stop; their pending screen steps are dropped
// so none waits for this thread, and the wait is bounded.
void Library::stopEngineRuns() {
    engine::EngineRuns::requestStopAll();
    if (engineScreen_) engineScreen_->shutDown();
    if (!engine::EngineRuns::waitAll(DataModule_Library_->settings().exitWait()))
        std::fprintf(stderr, "kirva: LibExit: %zu etiquetagem(ns) ainda ativa(s)\n",
                     engine::EngineRuns::instance().active());
    engine::EngineServices::setDefaults({});
    engineScreen_.reset();
}

void Library::installErrorDialog() {
    ui::setExceptionHandler([this](const std::exception& error) {
        if (!F_Erro_) throw error;  // only after LibExit: the plain message shows it
        F_Erro_->Translate(nullptr, error);
    });
}

int languageOf(const db::ParameterList& params) {
    bool ok = false;
    const int language = QString::fromStdString(params.value("LANGUAGE")).trimmed().toInt(&ok);
    return ok ? language : 1;
}

void Library::activateLanguage(const db::ParameterList& params) {
    DataModule_Library_->siLangDispatcher_Main().setActiveLanguage(languageOf(params));
}

// The steps in their order; a failure stops the rest and reaches the caller.
void Library::DBSync(void* hostConnection) {
    requireLoaded("DBSync");
    // 1. The application and its window; 2. unhandled exceptions go to TF_Erro.
    toolkit_.initialise();
    installErrorDialog();
    // 3. Close the datasets, then Database1.
    data::DatabaseComponent& database = DataModule_Library_->Database1();
    database.close();
    // 4. Adopt the host's session (with none, Database1 logs in by itself to read the rows).
    auto* connection = static_cast<db::Connection*>(hostConnection);
    database.adopt(connection);
    if (connection == nullptr) database.connection();
    // 5. Take the session rows; a failure here leaves the parameters and the language as they were.
    const std::string lines = routines::ParametrosSessao();
    // 6. Release; 7. the host's parameters replace the whole list; 8. adopt again.
    database.close();
    database.setParams(db::ParameterList::fromLines(lines));
    database.adopt(connection);
    // 9. The language named by LANGUAGE.
    activateLanguage(database.params());
    state_ = State::Synchronised;

    QStringList keys;
    for (const auto& [key, value] : database.params().items()) keys << QString::fromStdString(key);
    qInfo("kirva: DBSync: %d parâmetro(s) de sessão [%s], idioma %d", static_cast<int>(keys.size()),
          qPrintable(keys.join(", ")), DataModule_Library_->siLangDispatcher_Main().activeLanguage());
}

// The first statement of a screen opened before DBSync makes Database1 log
// in with the parameters it holds (its after-connect steps run).
db::TDateTime Library::serverClock() {
    data::DatabaseComponent& database = DataModule_Library_->Database1();
    if (!database.connected()) database.connection();
    return routines::DataHoraServidor();
}

void Library::Ex_F_PreEtiqueta(bool modal) {
    requireLoaded("Ex_F_PreEtiqueta");
    toolkit_.initialise();
    auto screen = forms::createForm<prelabel::TF_PreEtiqueta>();
    prelabel::TF_PreEtiqueta::setCurrent(screen.get());
    // Both clocks are read whatever the mode. When the server's cannot be read
    // the screen is neither shown nor destroyed: it stays until LibExit.
    db::TDateTime server;
    db::TDateTime local;
    try {
        server = serverClock();
        local = localClock_ ? localClock_() : localClock();
    } catch (...) {
        overviews_.push_back(std::move(screen));
        throw;
    }
    if (!modal) {
        screen->show();
        overviews_.push_back(std::move(screen));
        return;
    }
    showModal(*screen, server, local);
    screen.reset();  // releases its two sub-screens
    prelabel::TF_PreEtiqueta::setCurrent(overviews_.empty() ? nullptr : overviews_.back().get());
}

void Library::showModal(prelabel::TF_PreEtiqueta& screen, db::TDateTime server, db::TDateTime local) {
    if (!clockWithinTolerance(server, local)) {
        ui::showMessage(QString::fromUtf8("Data/hora do servidor é muito diferente do computador local."),
                        ui::MessageIcon::Warning);
        return;
    }
    ui::prompter().exec(screen);
}

void Library::LibExit() {
    if (state_ != State::Loaded && state_ != State::Synchronised) return;
    stopEngineRuns();
    overviews_.clear();
    ui::setExceptionHandler({});
    forms::setListingPrinter({});
    destroySearchDialogs();
    F_Erro_.reset();
    DataModule_Library_.reset();
    toolkit_.finalise();
    state_ = State::Released;
}

}  // namespace kirva::host
