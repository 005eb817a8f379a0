/*
 * Sets up the library's shared module and prepares each database session it logs in. The
 * constructor hands the login defaults and the after-connect step to database_ before it publishes
 * the module through instance(), then loads the optional translation. The after-connect step uses
 * the login's parameters to choose the company.
 */
#include "data/module/TDataModule_Library.h"

#include <QFileInfo>
#include <QString>

#include "data/module/RoleStep.h"
#include "db/Query.h"

namespace kirva::data {

namespace {

TDataModule_Library* current = nullptr;

}  // namespace

TDataModule_Library::TDataModule_Library(LibrarySettings settings) : settings_(std::move(settings)) {
    setObjectName("DataModule_Library");
    database_.setParams(settings_.loginDefaults());
    database_.setAfterConnect([this](const std::shared_ptr<db::Connection>& c) { Database1AfterConnect(c); });
    current = this;
    DataModuleCreate();
}

TDataModule_Library::~TDataModule_Library() {
    // Clears the reference only if it still points here, so destroying an older module does not
    // drop a newer one.
    if (current == this) current = nullptr;
}

TDataModule_Library* TDataModule_Library::instance() { return current; }

void TDataModule_Library::DataModuleCreate() {
    const QString path = QString::fromStdString(settings_.toolkitTranslationFile());
    if (!QFileInfo::exists(path)) return;
    if (!localizer_.loadFromFile(path)) return;
    localizer_.setLanguageIndex(1);
    localizer_.activate();
}

double TDataModule_Library::defaultCompany(const db::ParameterList& params) {
    QString text = QString::fromStdString(params.value("DEFAULT COMPANY")).trimmed();
    // "2,0" becomes "2.0" and gives 2; an empty text fails the conversion and gives 1.
    text.replace(',', '.');  // the library's number format uses a decimal comma
    bool ok = false;
    const double company = text.toDouble(&ok);
    return ok ? company : 1.0;
}

// All three steps run on one query over Data_Base; the first failure stops the rest.
void TDataModule_Library::Database1AfterConnect(const std::shared_ptr<db::Connection>& connection) {
    enableLibraryRole(*connection, settings_.rolePassword());
    db::Query q(connection);
    q.setSql("BEGIN KIRVA.SET_NLS_PARAMETERS; END;");
    q.execute();
    q.setSql("BEGIN KIRVA.PKG_KIRVA.SET_EMPRESA(:empresa); END;");
    q.bindFloat("empresa", defaultCompany(database_.params()));
    q.execute();
}

// Changes the current session only: the login parameters stay as they are, so the next login
// selects the default company again.
void TDataModule_Library::SetEmpresa(double company) {
    db::Query q(database_.connection());
    q.setSql("BEGIN KIRVA.PKG_KIRVA.SET_EMPRESA(:empresa); END;");
    q.bindFloat("empresa", company);
    q.execute();
}

}  // namespace kirva::data
