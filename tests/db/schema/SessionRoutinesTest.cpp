// The session-level routines: company, national-language settings, the user's
// restrictions, the permitted companies and the host's session parameters.

#include <gmock/gmock.h>

#include <set>

#include "support/DatabaseFixture.h"

using kirva::db::Backend;
using kirva::db::Connection;
using kirva::db::Query;
using kirva::test::DatabaseTest;

namespace {

class SessionRoutines : public DatabaseTest {
protected:
    double company() { return scalar("select KIRVA.PKG_KIRVA.Get_Empresa EMPRESA from dual").asDouble(); }
    void setCompany(double codigo) {
        auto q = query("BEGIN KIRVA.PKG_KIRVA.SET_EMPRESA(:empresa); END;");
        q.bindFloat("empresa", codigo).execute();
    }
    std::set<double> permittedCompanies() {
        auto q = query("SELECT x.codigo_empresa FROM kirva.empresas_permitidas x");
        q.open();
        std::set<double> codes;
        for (; !q.eof(); q.next()) codes.insert(q.field(std::size_t{0}).asDouble());
        return codes;
    }
    void grant(const std::string& user, double codigo) {
        auto q = query("insert into kirva.usuario_empresa (usuario, codigo_empresa) values (:u, :c)");
        q.bindString("u", user).bindFloat("c", codigo).execute();
    }
};

TEST_P(SessionRoutines, CompanyIsOneUntilSetAndBelongsToTheSession) {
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
    exec(
        "insert into kirva.usuario_restricao (usuario, no_insert, no_update, no_delete) values ('OPERADOR', "
        "1, 2, null)");
    struct Case {
        const char* user;
        double noInsert, noUpdate, noDelete;
    } cases[] = {{"operador", 1, 2, 0}, {"supervisor", 0, 0, 0}};
    for (const auto& c : cases) {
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
    EXPECT_TRUE(permittedCompanies().empty());
}

TEST_P(SessionRoutines, SessionParametersAreReadAndDeletedAsTheHostLeftThem) {
    exec("insert into kirva.kirva_session (name, c_value, n_value) values ('*BDE*USER NAME', 'X', 2)");
    exec("insert into kirva.kirva_session (name, c_value, n_value) values ('*BDE*LANGUAGE', '3', 1)");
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

// Many workstations share one PostgreSQL server: the rows a host leaves are
// seen and deleted by its own session only.
TEST_P(SessionRoutines, SessionParametersArePrivateToTheSessionOnAServer) {
    if (backend() != Backend::PostgreSql) GTEST_SKIP() << "one SQLite file serves one workstation";
    exec("insert into kirva.kirva_session (name, c_value, n_value) values ('*BDE*LANGUAGE', '2', 1)");
    auto other = Connection::open(url);
    Query q(other);
    q.setSql("delete kirva.kirva_session where name like '*BDE*%'");
    EXPECT_EQ(q.execute(), 0);
    EXPECT_EQ(scalar("select count(*) from kirva.kirva_session").asDouble(), 1);
}

KIRVA_INSTANTIATE_BACKENDS(SessionRoutines);

}  // namespace
