#pragma once
// TDataModule_Library (U_Datamodule_Library): the one shared, non-visual module
// of the library. It holds Database1 (alias "Data_Base"), the language
// dispatcher every screen follows and the localizer of the toolkit's own texts.
// Created at load, destroyed by LibExit; one library-wide reference.

#include <QObject>
#include <memory>

#include "data/DatabaseComponent.h"
#include "data/LibrarySettings.h"
#include "data/SwallowedLog.h"
#include "data/ToolkitLocalizer.h"
#include "ui/LanguageDispatcher.h"

namespace kirva::data {

class TDataModule_Library : public QObject {
    Q_OBJECT
public:
    explicit TDataModule_Library(LibrarySettings settings = LibrarySettings());
    ~TDataModule_Library() override;

    // The library-wide reference (null when no module exists).
    static TDataModule_Library* instance();

    DatabaseComponent& Database1() { return database_; }
    ui::LanguageDispatcher& siLangDispatcher_Main() { return dispatcher_; }
    ToolkitLocalizer& cxLocalizer() { return localizer_; }
    const LibrarySettings& settings() const { return settings_; }

    // Loads the toolkit's translation file when it exists (second language of the file).
    void DataModuleCreate();
    // After every login of the library's own: role, national-language settings, company.
    void Database1AfterConnect(const std::shared_ptr<db::Connection>& connection);
    // Switches the session's company.
    void SetEmpresa(double company);

    // "DEFAULT COMPANY" as a number; 1 when missing or not a number.
    static double defaultCompany(const db::ParameterList& params);

private:
    SwallowedLog swallowedLog_;  // while the library is loaded, swallowed errors go to its category
    LibrarySettings settings_;
    ui::LanguageDispatcher dispatcher_;
    ToolkitLocalizer localizer_;
    DatabaseComponent database_{"Data_Base"};
};

}  // namespace kirva::data
