/*
 * Checks which company a session gets after a login, an adoption or an explicit switch, how long
 * the module serves as the library-wide instance, and which language the toolkit's translation
 * file yields. The company tests read the result back through the session behind the Data_Base
 * alias, so it matters which connection holds that alias at each check.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <fstream>

#include "TempSettings.h"
#include "data/module/TDataModule_Library.h"
#include "routines/Kirva.h"
#include "support/DatabaseFixture.h"

namespace kirva::data {
namespace {

class DataModuleTest : public test::DatabaseTest {
protected:
    // A module whose Database1 will log in by itself to this test's database.
    std::unique_ptr<TDataModule_Library> moduleLoggingIn(const std::string& defaultCompany) {
        auto module = std::make_unique<TDataModule_Library>(settings.library());
        db::ParameterList params;
        params.set("SERVER NAME", url);
        if (!defaultCompany.empty()) params.set("DEFAULT COMPANY", defaultCompany);
        // Parameters can be changed only while the component is closed, so this comes before
        // setParams.
        module->Database1().close();
        module->Database1().setParams(params);
        return module;
    }
    test::TempSettings settings{"[Database]\nRolePassword=papel-secreto\n"};
};

struct CompanyCase {
    const char* configured;  // "" = key missing
    int expected;
    friend void PrintTo(const CompanyCase& item, std::ostream* out) { *out << '"' << item.configured << '"'; }
};

TEST_P(DataModuleTest, ALoginOfItsOwnSetsTheDefaultCompany) {
    // "sete" is present but not a number, and like the missing key it falls back to company 1.
    for (const CompanyCase& c : {CompanyCase{"7", 7}, CompanyCase{"", 1}, CompanyCase{"sete", 1}}) {
        auto module = moduleLoggingIn(c.configured);
        module->Database1().connection();  // logs in: the after-connect steps run
        EXPECT_EQ(routines::EmpresaAtual(), c.expected) << "DEFAULT COMPANY=" << c.configured;
        // The module is destroyed first and the alias then pointed back at the fixture's
        // connection, so the next EmpresaAtual reads that session and not the module's.
        module.reset();
        db::ConnectionRegistry::instance().setAlias("Data_Base", connection);
        EXPECT_EQ(routines::EmpresaAtual(), 1) << "the fixture's own session is untouched";
    }
}

TEST_P(DataModuleTest, AnAdoptedConnectionSkipsTheAfterConnectSteps) {
    // Company 4 is set on the host's session beforehand; had the after-connect steps run, the
    // configured 9 would have replaced it.
    exec("BEGIN KIRVA.PKG_KIRVA.SET_EMPRESA(4); END;");
    auto module = moduleLoggingIn("9");
    module->Database1().adopt(connection.get());
    EXPECT_EQ(routines::EmpresaAtual(), 4);
}

TEST_P(DataModuleTest, SetEmpresaSwitchesTheSessionCompany) {
    TDataModule_Library module(settings.library());
    module.Database1().adopt(connection.get());
    module.SetEmpresa(12);
    EXPECT_EQ(routines::EmpresaAtual(), 12);
}

TEST_P(DataModuleTest, TheModuleIsTheLibraryWideReferenceWhileItLives) {
    {
        // The inner scope ends the module's life, so that the instance can be seen to go back to
        // null.
        TDataModule_Library module(settings.library());
        EXPECT_EQ(TDataModule_Library::instance(), &module);
        EXPECT_FALSE(module.Database1().connected());  // no database work at creation
        EXPECT_EQ(module.siLangDispatcher_Main().activeLanguage(), 1);
        EXPECT_EQ(module.Database1().params().value("NET PROTOCOL"), "TNS");
    }
    EXPECT_EQ(TDataModule_Library::instance(), nullptr);
}

KIRVA_INSTANTIATE_BACKENDS(DataModuleTest);

TEST(DataModuleDefaults, DefaultCompanyAcceptsTheLibrarysNumberFormat) {
    // The comma is the decimal separator, so "7,5" gives 7.5. Spaces around the number are
    // ignored, and empty or non-numeric text gives 1.
    const std::pair<const char*, double> cases[] = {{"7", 7}, {" 7 ", 7}, {"7,5", 7.5}, {"", 1}, {"x", 1}};
    for (const auto& [text, expected] : cases) {
        db::ParameterList params;
        params.set("DEFAULT COMPANY", text);
        EXPECT_DOUBLE_EQ(TDataModule_Library::defaultCompany(params), expected) << text;
    }
    // Here the key is absent, a different case from the empty value above.
    EXPECT_DOUBLE_EQ(TDataModule_Library::defaultCompany(db::ParameterList()), 1);
}

// The toolkit's translation file: languages are the file's sections, the
// second one is chosen, clamped to what the file defines.
struct LocalizerCase {
    const char* file;  // null: no file
    bool active;
    const char* cancel;  // what Qt's "Cancel" becomes
    friend void PrintTo(const LocalizerCase& item, std::ostream* out) {
        *out << (item.file ? "a file" : "no file") << (item.active ? ", active" : "") << " -> "
             << item.cancel;
    }
};

class ToolkitTranslationTest : public ::testing::TestWithParam<LocalizerCase> {};

TEST_P(ToolkitTranslationTest, DataModuleCreateLoadsTheFileBesideTheHost) {
    test::TempSettings settings;
    const std::string file = settings.folder() + "/traducao.ini";
    // In the null case nothing is written, yet the setting below still names the file, so the
    // module meets a path with no file behind it.
    if (GetParam().file) std::ofstream(file) << GetParam().file;
    std::ofstream(settings.path()) << "[Translation]\nToolkitFile=" << file << "\n";
    // Constructing the module loads the translation, so both files have to be on disk before this
    // line.
    TDataModule_Library module(settings.library());
    EXPECT_EQ(module.cxLocalizer().active(), GetParam().active);
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString::fromUtf8(GetParam().cancel));
}

// With sections A and B the second one is used, giving "Cancelar B"; with A alone the choice falls
// back to A. A key may also carry its translation context, as in QPlatformTheme::Cancel. A file
// holding just a comment still makes the localizer active, but "Cancel" stays as it is.
INSTANTIATE_TEST_SUITE_P(Files, ToolkitTranslationTest,
                         ::testing::Values(LocalizerCase{nullptr, false, "Cancel"},
                                           LocalizerCase{"[A]\nCancel=Cancelar A\n[B]\nCancel=Cancelar B\n",
                                                         true, "Cancelar B"},
                                           LocalizerCase{"[A]\nQPlatformTheme::Cancel=Só A\n", true, "Só A"},
                                           LocalizerCase{"; sem idiomas\n", true, "Cancel"}));

}  // namespace
}  // namespace kirva::data
