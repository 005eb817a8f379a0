// The session-level routines: company, national-language settings, the user's
// restrictions, the permitted companies and the host's session parameters.

#include <gmock/gmock.h>
#include <unistd.h>

#include <set>

#include "db/DbError.h"
#include "support/DatabaseFixture.h"
#include "text/Text.h"

using kirva::db::Backend;
using kirva::db::Connection;
using kirva::db::Query;
using kirva::test::DatabaseTest;

namespace {

// Checks what belongs to one database session: its company, its user with the restrictions and
// permitted companies that follow from it, and rows no other session may see. The fixture's
// connection plays one session, and further connections to the same url play the others. User
// names are stored in upper case, while the tests often set them in lower case, so matching
// depends on the conversion in between. The last test creates a real PostgreSQL role and removes
// it at the end.
class SessionRoutines : public DatabaseTest {
protected:
    double company() { return scalar("select KIRVA.PKG_KIRVA.Get_Empresa EMPRESA from dual").asDouble(); }
    void setCompany(double codigo) {
        auto q = query("BEGIN KIRVA.PKG_KIRVA.SET_EMPRESA(:empresa); END;");
        q.bindFloat("empresa", codigo).execute();
    }
    // Collects the codes in a set, so the order of rows does not matter and a repeated code would
    // go unnoticed.
    std::set<double> permittedCompanies() {
        auto q = query("SELECT x.codigo_empresa FROM kirva.empresas_permitidas x");
        q.open();
        std::set<double> codes;
        // The explicit size_t selects the lookup by position; a plain 0 can also be read as a null
        // pointer for the lookup by name.
        for (; !q.eof(); q.next()) codes.insert(q.field(std::size_t{0}).asDouble());
        return codes;
    }
    void grant(const std::string& user, double codigo) {
        auto q = query("insert into kirva.usuario_empresa (usuario, codigo_empresa) values (:u, :c)");
        q.bindString("u", user).bindFloat("c", codigo).execute();
    }
};

TEST_P(SessionRoutines, CompanyIsOneUntilSetAndBelongsToTheSession) {
    // Company 1 is the default of a session that has set nothing, which is also what the second
    // connection must report at the end.
    EXPECT_EQ(company(), 1);
    setCompany(7);
    EXPECT_EQ(company(), 7);
    setCompany(12);
    EXPECT_EQ(company(), 12);
    auto other = Connection::open(url);
    Query q(other);
    q.setSql("select KIRVA.PKG_KIRVA.Get_Empresa EMPRESA from dual");
    q.open();
    EXPECT_EQ(q.field("EMPRESA").asDouble(), 1);  // another session keeps its own company
}

TEST_P(SessionRoutines, NationalLanguageSettingsSucceed) {
    EXPECT_NO_THROW(exec("BEGIN KIRVA.SET_NLS_PARAMETERS; END;"));
}

TEST_P(SessionRoutines, RestrictionsFollowTheSessionUser) {
    const char* sql =
        "SELECT NVL(kirva.pkg_kirva.get_NO_INSERT,0) NO_INSERT, NVL(kirva.pkg_kirva.get_NO_UPDATE,0) "
        "NO_UPDATE, "
        "NVL(kirva.pkg_kirva.get_NO_DELETE,0) NO_DELETE from DUAL";
    // The null in no_delete must come out as 0 through NVL, as must all three values for the
    // supervisor, who has no row.
    exec(
        "insert into kirva.usuario_restricao (usuario, no_insert, no_update, no_delete) values ('OPERADOR', "
        "1, 2, null)");
    struct Case {
        const char* user;
        double noInsert, noUpdate, noDelete;
    } cases[] = {{"operador", 1, 2, 0}, {"supervisor", 0, 0, 0}};
    for (const auto& c : cases) {
        // The same connection changes its user on each pass, so values remembered from the
        // previous user would show up here.
        connection->setSessionUser(c.user);
        auto q = query(sql);
        q.open();
        EXPECT_EQ(q.field("NO_INSERT").asDouble(), c.noInsert) << c.user;
        EXPECT_EQ(q.field("NO_UPDATE").asDouble(), c.noUpdate) << c.user;
        EXPECT_EQ(q.field("NO_DELETE").asDouble(), c.noDelete) << c.user;
    }
}

TEST_P(SessionRoutines, PermittedCompaniesAreTheSessionUsersGrants) {
    grant("OPERADOR", 1);
    grant("OPERADOR", 3);
    grant("SUPERVISOR", 2);
    connection->setSessionUser("operador");
    EXPECT_EQ(permittedCompanies(), (std::set<double>{1, 3}));
    connection->setSessionUser("supervisor");
    EXPECT_EQ(permittedCompanies(), (std::set<double>{2}));
    connection->setSessionUser("visitante");
    // A user without grants may see no company at all; the missing rows do not mean access to
    // every company.
    EXPECT_TRUE(permittedCompanies().empty());
}

TEST_P(SessionRoutines, SessionParametersAreReadAndDeletedAsTheHostLeftThem) {
    // Inserted first but numbered 2, so the query below must really sort by n_value to return the
    // language row first.
    exec("insert into kirva.kirva_session (name, c_value, n_value) values ('*BDE*USER NAME', 'X', 2)");
    exec("insert into kirva.kirva_session (name, c_value, n_value) values ('*BDE*LANGUAGE', '3', 1)");
    // Lacks the prefix and has to survive the delete. In LIKE the asterisks are ordinary
    // characters; the wildcard is the percent sign.
    exec("insert into kirva.kirva_session (name, c_value, n_value) values ('OUTRO', 'y', 0)");
    auto q = query("select * from kirva.kirva_session where name like '*BDE*%' order by n_value");
    q.open();
    ASSERT_EQ(q.recordCount(), 2u);
    EXPECT_EQ(q.field("NAME").asString(), "*BDE*LANGUAGE");
    EXPECT_EQ(q.field("C_VALUE").asString(), "3");
    q.close();
    EXPECT_EQ(exec("delete kirva.kirva_session where name like '*BDE*%'"), 2);
    EXPECT_EQ(scalar("select count(*) from kirva.kirva_session").asDouble(), 1);
}

// Rows a session keeps for itself, one row of each: who wrote it sees it;
// another session (another workstation on a server, another connection on one
// SQLite file) neither sees nor deletes it, and no table keeps it once its
// session has ended.
TEST_P(SessionRoutines, SessionRowsBelongToTheirSessionAndEndWithIt) {
    // The process id keeps the text apart from that of other test processes, so the search below
    // cannot hit their rows.
    const std::string secret = "segredo-" + std::to_string(::getpid());
    struct Case {
        const char* object;
        const char* insert;
    } cases[] = {
        {"kirva.kirva_session",
         "insert into kirva.kirva_session (name, c_value, n_value) values ('*BDE*PASSWORD', :v, 1)"},
        {"kirva.clausula_in", "insert into kirva.clausula_in (numero, chave, caracter) values (1, 2, :v)"},
        {"kirva_fis.inconsistencia_contabil_pendente",
         "insert into kirva_fis.inconsistencia_contabil_pendente (chave, descricao_erro) values (3, :v)"},
        {"kirva_fis.inconsistencia_contabilizacao",
         "insert into kirva_fis.inconsistencia_contabilizacao (chave, descricao_erro) values (4, :v)"},
    };
    // Takes the connection as an argument, so the same count can be made from the writer's side
    // and from another session's.
    const auto rows = [](const std::shared_ptr<Connection>& c, const std::string& object) {
        Query q(c);
        q.setSql("select count(*) n from " + object);
        q.open();
        return q.field("n").asInteger();
    };
    // Every table this superuser session may read, searched for the secret; no
    // role reaches the temporary tables of another session.
    const auto tablesHolding = [&](const std::string& text) {
        // query_to_xml runs a select over each table and returns its contents as one text, in
        // which strpos looks for the value. The kinds 'r' and 'p' are ordinary and partitioned
        // tables. System, toast and temporary schemas are left out, so a result of 0 means that no
        // permanent table holds the value.
        auto q = query(
            "select count(*) n from pg_catalog.pg_class c join pg_catalog.pg_namespace s on s.oid = "
            "c.relnamespace where c.relkind in ('r', 'p') and s.nspname not in ('pg_catalog', "
            "'information_schema') and s.nspname not like 'pg\\_toast%' and s.nspname not like 'pg\\_temp%' "
            "and strpos(cast(query_to_xml(format('select * from %I.%I', s.nspname, c.relname), true, false, "
            "'') as text), :v) > 0");
        q.bindString("v", text).open();
        return q.field("n").asInteger();
    };
    auto writer = Connection::open(url);
    for (const auto& c : cases) {
        Query insert(writer);
        insert.setSql(c.insert);
        insert.bindString("v", secret).execute();
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.object);
        EXPECT_EQ(rows(connection, c.object), 0);
        // The delete from the other session must find nothing. The writer's count comes after it
        // on purpose, to prove that its row is still there.
        EXPECT_EQ(exec(std::string("delete from ") + c.object), 0);
        EXPECT_EQ(rows(writer, c.object), 1);
    }
    if (backend() == Backend::PostgreSql) {
        // The writer is still connected here, so this shows that its rows are not kept in a shared
        // table even while it lives.
        EXPECT_EQ(tablesHolding(secret), 0);
    }
    // Gives up the last reference and so ends the session; the queries built on it went out of
    // scope with their loop. The later connection must open after this point to prove that nothing
    // is left over.
    writer.reset();
    auto later = Connection::open(url);
    for (const auto& c : cases) EXPECT_EQ(rows(later, c.object), 0) << c.object;
    if (backend() == Backend::PostgreSql) {
        EXPECT_EQ(tablesHolding(secret), 0);
    }
}

// USER is the login of the session: a setting any client may change does not
// make it another user, whose restrictions and companies would then apply.
// PostgreSQL only: an SQLite connection has no login, USER is its option.
TEST_P(SessionRoutines, UserIsTheLoginNotASettingTheClientChanges) {
    if (backend() != Backend::PostgreSql) GTEST_SKIP() << "SQLite has no logins";
    // Roles belong to the whole PostgreSQL server and not to one database. The process id and this
    // counter keep parallel processes and repeated runs within one process from using the same
    // name.
    static int roles = 0;
    const std::string role = "kirva_test_" + std::to_string(::getpid()) + "_" + std::to_string(++roles);
    // NOLOGIN is enough because the session takes on the role with SET SESSION AUTHORIZATION
    // instead of connecting as it.
    connection->executeScript("CREATE ROLE " + role + " NOLOGIN; GRANT USAGE ON SCHEMA kirva TO " + role +
                              "; GRANT SELECT ON kirva.usuario_restricao, kirva.usuario_empresa, "
                              "kirva.empresas_permitidas TO " +
                              role);
    struct DropRole {
        Connection& admin;
        std::string role;
        // Runs even when an ASSERT leaves the test early. DROP OWNED comes first because a role
        // that still holds privileges cannot be dropped. Exceptions are turned into test failures,
        // since one that leaves a destructor ends the program.
        ~DropRole() {
            try {
                admin.executeScript("DROP OWNED BY " + role + "; DROP ROLE " + role);
            } catch (const std::exception& e) {
                ADD_FAILURE() << e.what();
            }
        }
    } dropRole{*connection, role};
    auto restriction = query(
        "insert into kirva.usuario_restricao (usuario, no_insert, no_update, no_delete) values (:u, 1, 1, "
        "1)");
    // Stored in upper case, the form in which USER reports the role below.
    restriction.bindString("u", kirva::text::toUpper(role)).execute();
    grant(kirva::text::toUpper(role), 3);
    grant("SUPERVISOR", 2);
    {
        // Lives in an inner block so that it is closed before the role is dropped.
        auto login = Connection::open(url);
        // The false makes the setting last for the session and not just for the transaction. It
        // names SUPERVISOR, who has company 2 and no restriction, so the expected restriction 1
        // and company 3 can come only from the role itself.
        login->executeScript("SET SESSION AUTHORIZATION " + role +
                             "; SELECT set_config('kirva.user', 'SUPERVISOR', false)");
        Query q(login);
        q.setSql("select USER U, NVL(kirva.pkg_kirva.get_NO_INSERT,0) NO_INSERT from dual");
        q.open();
        EXPECT_EQ(q.field("U").asString(), kirva::text::toUpper(role));
        EXPECT_EQ(q.field("NO_INSERT").asDouble(), 1);
        q.close();
        q.setSql("SELECT x.codigo_empresa FROM kirva.empresas_permitidas x");
        q.open();
        ASSERT_EQ(q.recordCount(), 1u);
        EXPECT_EQ(q.field(std::size_t{0}).asDouble(), 3);
        q.close();
        // Switching to another user must fail, while naming the session's own role is accepted,
        // even in lower case.
        EXPECT_THROW(login->setSessionUser("supervisor"), kirva::db::DbError);
        EXPECT_NO_THROW(login->setSessionUser(role));
        EXPECT_EQ(login->sessionUser(), kirva::text::toUpper(role));
    }
}

KIRVA_INSTANTIATE_BACKENDS(SessionRoutines);

}  // namespace
