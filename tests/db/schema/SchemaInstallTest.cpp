// installSchema: refuses an existing schema, --reset starts over, and a failing
// install leaves the database as it was.

#include <gmock/gmock.h>
#include <sqlite3.h>

#include <string>

#include "db/DbError.h"
#include "schema/Schema.h"
#include "support/DatabaseFixture.h"

using kirva::db::Backend;
using kirva::db::DbError;
using kirva::test::DatabaseTest;
namespace schema = kirva::schema;

namespace {

// Tests installing the schema as an all-or-nothing step, on a database that already has it or has
// been emptied by hand. Company rows serve as the mark of old data: their count tells whether a
// reset, a refusal or a rollback took place. To reach the rollback, a fault is planted that
// strikes late in the install, through an event trigger on PostgreSQL and an authorizer callback
// on SQLite. The callback is removed again in TearDown.
class SchemaInstall : public DatabaseTest {
protected:
    void addCompany(double codigo) {
        auto q = query("insert into kirva_fis.empresa (codigo_empresa, razao_social) values (:c, 'Teste')");
        q.bindFloat("c", codigo).execute();
    }
    double companies() { return scalar("select count(*) from kirva_fis.empresa").asDouble(); }

    // Leaves the database without any kirva object, as before a first install.
    void dropSchemaByHand() {
        if (backend() == Backend::PostgreSql) {
            connection->executeScript(
                "DROP SCHEMA kirva_pcp, kirva_ven, kirva_fis, kirva_pec, kirva_mat, kirva CASCADE");
            return;
        }
        std::string script;
        // Views and triggers sort before tables, because dropping a table also drops its triggers
        // and a later DROP TRIGGER would then fail. Indexes are not listed, as they disappear with
        // their tables.
        auto q = query(
            "select type, name from sqlite_master where name like 'kirva%' and type in ('view', 'trigger', "
            "'table') order by case type when 'table' then 2 else 1 end");
        q.open();
        for (; !q.eof(); q.next())
            script += "DROP " + q.field("TYPE").asString() + " " + q.field("NAME").asString() + ";";
        // SQLite refuses to drop a table while a statement is still reading, so the query is
        // closed before the script runs.
        q.close();
        connection->executeScript(script);
    }

    // Makes the install fail late, after most objects were created: the last
    // index of lot entries cannot be created.
    void plantLateFailure() {
        if (backend() == Backend::Sqlite) {
            // SQLite asks the callback while it compiles each statement, so the denied CREATE
            // INDEX fails before it does anything.
            sqlite3_set_authorizer(static_cast<sqlite3*>(connection->nativeHandle()), refuseLastIndex,
                                   nullptr);
            return;
        }
        // The trigger fires after each DDL command and looks through the objects it touched; the
        // exception makes the CREATE INDEX itself fail.
        connection->executeScript(R"(
            CREATE FUNCTION public.t_falha_tardia() RETURNS event_trigger LANGUAGE plpgsql AS $$
            DECLARE r record;
            BEGIN
                FOR r IN SELECT * FROM pg_event_trigger_ddl_commands() LOOP
                    IF r.object_identity = 'kirva_pcp.lote_entrada_ix6' THEN
                        RAISE EXCEPTION 'falha provocada pelo teste';
                    END IF;
                END LOOP;
            END $$;
            CREATE EVENT TRIGGER t_falha_tardia ON ddl_command_end EXECUTE FUNCTION public.t_falha_tardia();
        )");
    }
    void TearDown() override {
        // The connection may be missing if the setup failed. The callback goes first so that it
        // cannot affect the base class's clean-up.
        if (connection && backend() == Backend::Sqlite)
            sqlite3_set_authorizer(static_cast<sqlite3*>(connection->nativeHandle()), nullptr, nullptr);
        DatabaseTest::TearDown();
    }
    static int refuseLastIndex(void*, int action, const char* name, const char*, const char*, const char*) {
        // The action is tested before the name is used, because for other actions SQLite may pass
        // a null name, from which no std::string can be built.
        const bool last = action == SQLITE_CREATE_INDEX && std::string(name) == "kirva_pcp__lote_entrada_ix6";
        return last ? SQLITE_DENY : SQLITE_OK;
    }
};

TEST_P(SchemaInstall, TheFixtureDatabaseHasTheSchema) { EXPECT_TRUE(schema::schemaExists(*connection)); }

TEST_P(SchemaInstall, RefusesAnExistingSchemaAndKeepsItsData) {
    addCompany(1);
    EXPECT_THROW(schema::installSchema(*connection, false), DbError);
    EXPECT_EQ(companies(), 1);
}

TEST_P(SchemaInstall, ResetStartsOverWithEmptyTablesAndSequences) {
    addCompany(1);
    // Takes number 1, so a sequence that survived the reset would give 2 below.
    scalar("select kirva_pcp.sq_pre_etiqueta.nextval from dual");
    schema::installSchema(*connection, true);
    EXPECT_EQ(companies(), 0);
    EXPECT_EQ(scalar("select kirva_pcp.sq_pre_etiqueta.nextval from dual").asDouble(), 1);
    EXPECT_GT(scalar("select count(*) from kirva.texto_erro").asDouble(), 0);  // seed rows back
}

TEST_P(SchemaInstall, InstallsIntoAnEmptyDatabase) {
    dropSchemaByHand();
    ASSERT_FALSE(schema::schemaExists(*connection));
    schema::installSchema(*connection, false);
    EXPECT_TRUE(schema::schemaExists(*connection));
    addCompany(3);
    EXPECT_EQ(companies(), 1);
}

TEST_P(SchemaInstall, AFailingResetLeavesTheOldSchemaAndItsData) {
    addCompany(1);
    try {
        plantLateFailure();
    } catch (const DbError& e) {
        // Event triggers need special rights on PostgreSQL. Without them the test stops here with
        // a clear reason.
        FAIL() << "cannot plant the failure here: " << e.what();
    }
    EXPECT_THROW(schema::installSchema(*connection, true), DbError);
    EXPECT_TRUE(schema::schemaExists(*connection));
    // The row is still there, so whatever the reset had dropped before the failure was rolled
    // back.
    EXPECT_EQ(companies(), 1);
}

TEST_P(SchemaInstall, AFailingInstallLeavesNothing) {
    dropSchemaByHand();
    try {
        plantLateFailure();
    } catch (const DbError& e) {
        FAIL() << "cannot plant the failure here: " << e.what();
    }
    EXPECT_THROW(schema::installSchema(*connection, false), DbError);
    // Most objects existed when the index failed; none of them may make the schema count as
    // present.
    EXPECT_FALSE(schema::schemaExists(*connection));
}

KIRVA_INSTANTIATE_BACKENDS(SchemaInstall);

}  // namespace
