/*
 * Takes the library through its life in one process: load, DBSync with the host's connection,
 * LibExit, and load again. DBSync adopts the handle, moves the prefixed session rows into the
 * parameter list and activates the language found there; a null handle makes the library log in by
 * itself instead. The tests write session rows first, call DBSync, then compare parameters,
 * language, remaining rows and connection state. The library is a single shared instance, so the
 * fixture loads it before each test and releases it afterwards. Tests that call LibExit themselves
 * therefore have it called twice, and it must allow that.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <fstream>
#include <stdexcept>

#include "data/DateFormat.h"
#include "db/DbError.h"
#include "db/kirva_db.h"
#include "engine/EngineServices.h"
#include "forms/entrygrid/ListingHook.h"
#include "host/Library.h"
#include "host/LoadedLibraryFixture.h"
#include "platform/Settings.h"
#include "routines/Kirva.h"
#include "support/ScriptedPrompter.h"
#include "ui/DatasetModel.h"
#include "ui/GridTableView.h"
#include "ui/UnhandledExceptions.h"

namespace kirva::host {
namespace {

// language(), params() and database() go through DataModule_Library(), which is null after
// LibExit, so they may be called only while the library is loaded.
class LibraryTest : public LoadedLibraryTest {
protected:
    int language() { return library().DataModule_Library()->siLangDispatcher_Main().activeLanguage(); }
    std::string params() { return database().params().toLines(); }
    // The order goes into n_value, by which the rows are taken. Name and value are spliced into
    // quotes, so neither may contain a single quote.
    void sessionRow(const std::string& name, const std::string& value, int order) {
        exec("INSERT INTO kirva.kirva_session (name, c_value, n_value) VALUES ('" + name + "', '" + value +
             "', " + std::to_string(order) + ")");
    }
    long long rowsLeft() { return scalar("select count(*) from kirva.kirva_session").asInteger(); }
};

// Language 1 and the date format are already in place after loading, while the connection and the
// exception handler are not: they come with DBSync.
TEST_P(LibraryTest, LoadingCreatesTheLibraryWideObjectsWithoutDatabaseWork) {
    EXPECT_EQ(library().state(), Library::State::Loaded);
    ASSERT_NE(library().F_Erro(), nullptr);
    ASSERT_NE(library().DataModule_Library(), nullptr);
    EXPECT_FALSE(library().ownsToolkit());  // the host's (here the tests') application is reused
    EXPECT_FALSE(database().connected());
    EXPECT_EQ(language(), 1);
    EXPECT_EQ(data::shortDateFormat(), "dd/mm/yyyy");
    EXPECT_FALSE(ui::hasCustomExceptionHandler());
}

TEST_P(LibraryTest, TheSearchDialogsComeBeforeTheOtherObjectsAndGoInTheSameOrderAtLibExit) {
    // This is the expected order of destruction too: LibExit takes the objects from first to last,
    // not in reverse.
    const std::vector<QObject*> objects{library().F_PesquisaGlobal(),
                                        library().F_PesquisaGlobal2(),
                                        library().F_PesquisaGlobal5(),
                                        library().F_PesquisaGlobal5Report(),
                                        library().F_Erro(),
                                        library().DataModule_Library()};
    QStringList names;
    for (QObject* object : objects) {
        ASSERT_NE(object, nullptr);
        names << object->objectName();
    }
    EXPECT_EQ(names, QStringList({"F_PesquisaGlobal", "F_PesquisaGlobal2", "F_PesquisaGlobal5",
                                  "F_PesquisaGlobal5Report", "F_Erro", "DataModule_Library"}));
    QStringList destroyed;
    // The name is copied into the lambda because the object is already being destroyed when the
    // signal arrives.
    for (QObject* object : objects)
        QObject::connect(object, &QObject::destroyed,
                         [&destroyed, name = object->objectName()] { destroyed << name; });

    // After the hand-over a load-time dialog searches on the host's connection.
    exec(
        "INSERT INTO kirva_ven.produto (sequencial_produto, codigo_produto, descricao) VALUES (1, 'P-1', "
        "'Cupim')");
    library().DBSync(connection.get());
    // The reference ends with LibExit, so the search has to be finished before it.
    forms::TF_PesquisaGlobal5Report& search = *library().F_PesquisaGlobal5Report();
    search.parametrosPesquisa.Sql = "select codigo_produto codigo, descricao nome from kirva_ven.produto";
    const std::optional<QStringList> found = search.Open();  // the only row is accepted at once
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(*found, QStringList({"P-1", "Cupim"}));

    library().LibExit();
    EXPECT_EQ(destroyed, names);
    EXPECT_EQ(library().F_PesquisaGlobal(), nullptr);
    EXPECT_EQ(library().F_PesquisaGlobal5Report(), nullptr);
}

TEST_P(LibraryTest, WhileLoadedTheEntryGridsListingIsTheListingReport) {
    db::Dataset products(connection);
    products.query().setSql("select codigo_produto from kirva_ven.produto");
    products.open();
    ui::DatasetModel model(products, {{"CODIGO_PRODUTO", "Código"}});
    ui::GridTableView view;
    view.setModel(&model);
    forms::printGridListing({nullptr, &view, nullptr, "Listagem Produtos"});
    ASSERT_EQ(prompter->count("dialog"), 1);
    EXPECT_EQ(prompter->shown[0].text, "ReportPreview");
    // The grid, model and dataset belong to the test and outlive LibExit. The same call is still
    // allowed afterwards but opens nothing, so the dialog count stays at 1.
    library().LibExit();
    forms::printGridListing({nullptr, &view, nullptr, "Listagem Produtos"});
    EXPECT_EQ(prompter->count("dialog"), 1);
}

// The prefix *BDE* marks a row as the library's and is dropped from the name: "*BDE*USER NAME"
// with value X becomes the line "USER NAME=X". OUTRO lacks it, so that row is neither taken nor
// deleted.
TEST_P(LibraryTest, DBSyncTakesTheSessionRowsAndActivatesTheirLanguage) {
    sessionRow("*BDE*LANGUAGE", "3", 1);
    sessionRow("*BDE*USER NAME", "X", 2);
    sessionRow("OUTRO", "fica", 3);
    library().DBSync(connection.get());
    EXPECT_EQ(params(), "LANGUAGE=3\nUSER NAME=X\n");
    EXPECT_EQ(language(), 3);
    EXPECT_EQ(rowsLeft(), 1);  // only the rows meant for the library are deleted
    EXPECT_TRUE(database().adopted());
    EXPECT_EQ(db::ConnectionRegistry::instance().resolve("Data_Base").get(), connection.get());
    EXPECT_EQ(library().state(), Library::State::Synchronised);
}

struct RowsCase {
    std::vector<std::pair<std::string, std::string>> rows;  // taken in this order
    std::string params;
    int language;
};

// All cases run on the same loaded library, so they also show that each DBSync replaces the list
// instead of adding to it. The first case leaves language 2, and the second, without a LANGUAGE
// row, must bring it back to 1.
TEST_P(LibraryTest, TheParameterListAndLanguageFollowTheRowsExactly) {
    const RowsCase cases[] = {
        {{{"*BDE*LANGUAGE", "2"}, {"*BDE*LANGUAGE", "3"}},
         "LANGUAGE=2\nLANGUAGE=3\n",
         2},                                                      // the first line wins
        {{{"*BDE*USER NAME", "X"}}, "USER NAME=X\n", 1},          // missing
        {{{"*BDE*LANGUAGE", ""}}, "LANGUAGE=\n", 1},              // empty
        {{{"*BDE*LANGUAGE", "inglês"}}, "LANGUAGE=inglês\n", 1},  // not a number
        {{{"*BDE*X*BDE*Y", "1"}}, "XY=1\n", 1},                   // every occurrence of the prefix goes
        {{}, "", 1},                                              // nothing handed over: an empty list
    };
    for (const RowsCase& c : cases) {
        // Numbering can restart for each case because the previous DBSync deleted its rows.
        int order = 1;
        for (const auto& [name, value] : c.rows) sessionRow(name, value, order++);
        library().DBSync(connection.get());
        EXPECT_EQ(params(), c.params);
        EXPECT_EQ(language(), c.language) << c.params;
        EXPECT_TRUE(database().adopted());
        EXPECT_EQ(rowsLeft(), 0);
    }
}

TEST_P(LibraryTest, AfterDBSyncUnhandledExceptionsReachTheErrorDialog) {
    library().DBSync(connection.get());
    // The exception is handed over without being thrown. The dialog shows a message for the
    // operator in place of the ORA-00001 text.
    ui::handleException(std::make_exception_ptr(std::runtime_error("ORA-00001: unique constraint violated")));
    ASSERT_EQ(prompter->count("dialog"), 1);
    EXPECT_EQ(prompter->shown[0].text, "F_Erro");
    EXPECT_EQ(library().F_Erro()->Memo1->toPlainText().toStdString(),
              "Registro já cadastrado: já existe um registro com estes dados.");
}

// The first DBSync sets a known state, LANGUAGE=2, for the failing one to preserve. The handle is
// adopted before the rows are read, so a failure in the query leaves the adoption standing and
// parameters and language untouched.
TEST_P(LibraryTest, AFailingSessionQueryLeavesTheHandleAdoptedAndTheRestAsItWas) {
    sessionRow("*BDE*LANGUAGE", "2", 1);
    library().DBSync(connection.get());
    // On SQLite the session relation is a table with the schema folded into its name; on the other
    // backend it is a view.
    connection->executeScript(backend() == db::Backend::Sqlite ? "DROP TABLE kirva__kirva_session"
                                                               : "DROP VIEW kirva.kirva_session");
    EXPECT_ANY_THROW(library().DBSync(connection.get()));
    EXPECT_TRUE(database().adopted());
    EXPECT_EQ(params(), "LANGUAGE=2\n");
    EXPECT_EQ(language(), 2);
}

// The first DBSync stores the server name that the null call needs for its login. The LANGUAGE row
// written in between stays in the table: parameters end up empty and the language returns to 1,
// not 3.
TEST_P(LibraryTest, ANullHandleLogsInWithTheHeldParametersAndClosesAgain) {
    sessionRow("*BDE*SERVER NAME", url, 1);
    library().DBSync(connection.get());
    sessionRow("*BDE*LANGUAGE", "3", 1);
    library().DBSync(nullptr);
    EXPECT_FALSE(database().connected());
    // The session rows belong to the session that wrote them: the login read none.
    EXPECT_EQ(params(), "");
    EXPECT_EQ(language(), 1);
    EXPECT_EQ(rowsLeft(), 1);
}

TEST_P(LibraryTest, AfterANullHandOverTheNextRoutineLogsInAnew) {
    sessionRow("*BDE*SERVER NAME", url, 1);
    library().DBSync(connection.get());
    library().DBSync(nullptr);
    ASSERT_FALSE(database().connected());
    // The library's own session saw none of the host's rows: give it a server again.
    db::ParameterList params;
    // Without a server name the next routine would have nothing to log in to. DataHoraServidor
    // then opens the library's own connection, so it is connected but not adopted.
    params.set("SERVER NAME", url);
    database().setParams(params);
    EXPECT_NO_THROW(routines::DataHoraServidor());
    EXPECT_TRUE(database().connected());
    EXPECT_FALSE(database().adopted());
}

// A handle the database layer did not hand out, or one already closed, is
// refused with the layer's error before anything reads through it.
TEST_P(LibraryTest, AHandleThatIsNoOpenConnectionStopsDBSyncWithTheLayersError) {
    // If the row were read in spite of the refusal, the language would become 3 and the row would
    // be gone.
    sessionRow("*BDE*LANGUAGE", "3", 1);
    void* closed = kirva_db_open(url.c_str());
    ASSERT_NE(closed, nullptr) << kirva_db_last_error();
    kirva_db_close(closed);
    int notAConnection = 0;
    for (void* handle : {closed, static_cast<void*>(&notAConnection)}) {
        EXPECT_THROW(library().DBSync(handle), db::DbError);
        EXPECT_FALSE(database().connected());
        EXPECT_EQ(language(), 1);
    }
    EXPECT_EQ(rowsLeft(), 1);  // the session rows were never read
}

// The release removes the registry entry and the exception handler, but the adopted handle stays
// the host's and must still answer afterwards.
TEST_P(LibraryTest, LibExitReleasesEverythingButNeverClosesTheHostsConnection) {
    library().DBSync(connection.get());
    library().LibExit();
    EXPECT_EQ(library().state(), Library::State::Released);
    EXPECT_EQ(library().F_Erro(), nullptr);
    EXPECT_EQ(library().DataModule_Library(), nullptr);
    EXPECT_FALSE(ui::hasCustomExceptionHandler());
    EXPECT_FALSE(db::ConnectionRegistry::instance().has("Data_Base"));
    EXPECT_TRUE(connection->isAlive());
    loadWith("");  // the host may load the library again
    EXPECT_EQ(library().state(), Library::State::Loaded);
    EXPECT_EQ(language(), 1);
}

TEST_P(LibraryTest, TheEnginesOperatorMessagesGoToTheStandardMessageBox) {
    const engine::EngineServices services = engine::EngineServices::defaults();
    ASSERT_NE(services.screen, nullptr);
    ASSERT_NE(services.presenter, nullptr);
    services.presenter->showStandardMessage("  Caixa sem peso  ", 20, false);
    ASSERT_EQ(prompter->count("dialog"), 1);
    EXPECT_EQ(prompter->shown[0].text, "F_MensagemPadrao");
    library().LibExit();
    // The services are asked for anew because the earlier copy was taken while the library was
    // loaded.
    EXPECT_EQ(engine::EngineServices::defaults().screen, nullptr);  // released before the toolkit goes
}

KIRVA_INSTANTIATE_BACKENDS(LibraryTest);

}  // namespace
}  // namespace kirva::host
