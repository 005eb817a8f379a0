#include "host/Library.h"

#include <QCoreApplication>
#include <QStringList>
#include <QThread>
#include <cstdio>
#include <stdexcept>

#include "data/ActiveRuns.h"
#include "data/DateFormat.h"
#include "forms/TF_ProcessarContabilizacaoInconsistencia.h"
#include "routines/Kirva.h"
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
    [[maybe_unused]] auto* dialog = F_Erro_.release();
    [[maybe_unused]] auto* module = DataModule_Library_.release();
}

void Library::requireLoaded(const char* entryPoint) const {
    if (state_ == State::Loaded || state_ == State::Synchronised) return;
    throw std::logic_error(std::string(entryPoint) + " chamado fora de ordem: a biblioteca não está carregada");
}

void Library::load(std::optional<data::LibrarySettings> settings) {
    if (state_ == State::Loaded || state_ == State::Synchronised) return;
    data::ActiveRuns::instance().clearStop();
    toolkit_.initialise();
    F_Erro_ = std::make_unique<data::TF_Erro>();
    F_Erro_->setAccountingReportFactory(
        [] { return std::make_unique<forms::InconsistencyReportAdapter>(); });
    DataModule_Library_ = std::make_unique<data::TDataModule_Library>(
        settings ? std::move(*settings) : data::LibrarySettings());
    data::setShortDateFormat("dd/mm/yyyy");
    state_ = State::Loaded;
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
    toolkit_.initialise();                                    // 1. the application and its window
    installErrorDialog();                                     // 2. unhandled exceptions -> TF_Erro
    data::DatabaseComponent& database = DataModule_Library_->Database1();
    database.close();                                         // 3. datasets, then Database1
    auto* connection = static_cast<db::Connection*>(hostConnection);
    database.adopt(connection);                               // 4. the host's session
    if (connection == nullptr) database.connection();         //    (none: a login of its own)
    const std::string lines = routines::ParametrosSessao();   // 5. take the session rows
    database.close();                                         // 6. release
    database.setParams(db::ParameterList::fromLines(lines));  // 7. the host's parameters
    database.adopt(connection);                               // 8. adopt again
    activateLanguage(database.params());                      // 9. LANGUAGE
    state_ = State::Synchronised;

    QStringList keys;
    for (const auto& [key, value] : database.params().items()) keys << QString::fromStdString(key);
    qInfo("kirva: DBSync: %d parâmetro(s) de sessão [%s], idioma %d", static_cast<int>(keys.size()),
          qPrintable(keys.join(", ")), DataModule_Library_->siLangDispatcher_Main().activeLanguage());
}

void Library::LibExit() {
    if (state_ != State::Loaded && state_ != State::Synchronised) return;
    auto& runs = data::ActiveRuns::instance();
    runs.requestStop();
    const bool idle = runs.waitIdle(
        DataModule_Library_->settings().exitWait(), [] { QCoreApplication::processEvents(QEventLoop::AllEvents, 10); });
    if (!idle) std::fprintf(stderr, "kirva: LibExit: %zu etiquetagem(ns) ainda ativa(s)\n", runs.count());
    ui::setExceptionHandler({});
    F_Erro_.reset();
    DataModule_Library_.reset();
    toolkit_.finalise();
    state_ = State::Released;
}

}  // namespace kirva::host
