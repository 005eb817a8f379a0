/*
 * Checks the general routines in two groups. The database cases run on each backend through the
 * fixture, and the routines they call find their connection by a registered alias instead of
 * receiving it, so a test that redirects the alias has to put it back. The remaining cases need no
 * database: they cover hex decoding, the choice by condition and the station name. The station
 * name depends on process-wide state, the ClientName variable and the host name, so those tests
 * clean up the variable and change the host name only in a child process.
 */
#include <gmock/gmock.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "db/DbError.h"
#include "routines/Kirva.h"
#include "support/DatabaseFixture.h"
#include "text/Text.h"

using namespace kirva;
using namespace kirva::routines;
using kirva::test::DatabaseTest;
using ::testing::HasSubstr;

namespace {

class KirvaRoutines : public DatabaseTest {
protected:
    void addCompany(double code, const std::string& name) {
        auto q = query("insert into kirva_fis.empresa (codigo_empresa, razao_social) values (:c, :n)");
        q.bindFloat("c", code).bindString("n", name);
        q.execute();
    }
};

TEST_P(KirvaRoutines, ServerClockAndSequences) {
    const auto now = DataHoraServidor();
    EXPECT_GT(now.days, 46000);  // a date of this century, with its time of day
    // Blanks around the name and its case do not matter: both spellings draw from one sequence,
    // hence first + 1. The error text further down shows the name trimmed but with its case kept.
    const double first = ProximoSequencial("  kirva_pcp.sq_pre_etiqueta ");
    EXPECT_EQ(ProximoSequencial("KIRVA_PCP.SQ_PRE_ETIQUETA"), first + 1);
    try {
        ProximoSequencial(" kirva_pcp.sq_nao_existe ");
        FAIL();
    } catch (const KirvaError& e) {
        EXPECT_STREQ(e.what(), "Sequence kirva_pcp.sq_nao_existe não existe!");
    }
}

// A sequence that cannot be drawn because the database is busy (SQLite: another
// session writes) or the server is gone (PostgreSQL: the session was ended) says
// so; only a sequence that is not there is "Sequence ... não existe!".
TEST_P(KirvaRoutines, ABusyOrLostDatabaseIsNotAMissingSequence) {
    db::ConnectOptions bounds;
    // A short wait keeps the SQLite case quick, since the lock is held for the whole attempt and
    // waiting longer could not help.
    bounds.busyTimeout = std::chrono::milliseconds(200);
    auto session = db::Connection::open(url, bounds);
    auto holder = db::Connection::open(url);
    if (backend() == db::Backend::Sqlite) {
        // BEGIN IMMEDIATE takes the write lock at once, and the open transaction keeps it until
        // the ROLLBACK at the end.
        holder->executeScript("BEGIN IMMEDIATE; UPDATE kirva_sequence SET last_value = last_value;");
    } else {
        db::Query pid(session);
        // The process id has to come from the session that is about to be ended, so it is read
        // there first and then passed to the other connection.
        pid.setSql("select pg_backend_pid() pid from dual");
        pid.open();
        db::Query end(holder);
        end.setSql("select pg_terminate_backend(cast(:pid as integer)) ok from dual");
        end.bindFloat("pid", pid.field("pid").asDouble());
        end.open();
    }
    // ProximoSequencial now runs on the blocked or ended session. Failures inside the try are
    // reported with ADD_FAILURE, which does not return, so that control still reaches the line
    // that restores the alias.
    db::ConnectionRegistry::instance().setAlias("Data_Base", session);
    try {
        ProximoSequencial("kirva_pcp.sq_pre_etiqueta");
        ADD_FAILURE() << "a sequence was drawn";
    } catch (const db::DbError& e) {
        const auto expected =
            backend() == db::Backend::Sqlite ? db::ErrorCategory::Busy : db::ErrorCategory::Connection;
        EXPECT_EQ(e.category(), expected) << e.what();
    } catch (const std::exception& e) {
        ADD_FAILURE() << "wrong cause: " << e.what();
    }
    db::ConnectionRegistry::instance().setAlias("Data_Base", connection);
    if (backend() == db::Backend::Sqlite) holder->executeScript("ROLLBACK;");
}

TEST_P(KirvaRoutines, CompanyNameAndCurrentCompany) {
    addCompany(3, "Frigorífico São João ltda");
    exec("BEGIN KIRVA.PKG_KIRVA.SET_EMPRESA(3); END;");
    EXPECT_EQ(EmpresaAtual(), 3);
    EXPECT_EQ(NomeEmpresa(3), "FRIGORíFICO SãO JOãO LTDA");  // only a-z change
    // Zero and negative codes mean all companies, while an unknown code gives an empty name and no
    // error.
    EXPECT_EQ(NomeEmpresa(0), "<Todas>");
    EXPECT_EQ(NomeEmpresa(-1), "<Todas>");
    EXPECT_EQ(NomeEmpresa(99), "");
    EXPECT_FALSE(LogotipoEmpresa().has_value());  // company without logo
    auto q = query("update kirva_fis.empresa set logotipo = :l where codigo_empresa = 3");
    // The zero byte in the middle shows that the logo is carried by length and not cut off like a
    // C string.
    q.bindBlob("l", db::Blob{'B', 'M', 0, 42});
    q.execute();
    ASSERT_TRUE(LogotipoEmpresa().has_value());
    EXPECT_EQ(*LogotipoEmpresa(), (db::Blob{'B', 'M', 0, 42}));
}

TEST_P(KirvaRoutines, BuscaValorLooksUpOneValue) {
    addCompany(5, "Alfa");
    addCompany(6, "Beta");
    EXPECT_EQ(BuscaValor("KIRVA_FIS.EMPRESA", "RAZAO_SOCIAL", "CODIGO_EMPRESA", db::Value(5.0)).asString(),
              "Alfa");
    EXPECT_TRUE(BuscaValor("KIRVA_FIS.EMPRESA", "RAZAO_SOCIAL", "CODIGO_EMPRESA", db::Value(7.0)).isNull());
    // Company 5 matches the key but fails the extra condition, and company 6 does the reverse. The
    // null result shows that both must hold for the same row.
    EXPECT_TRUE(BuscaValor("KIRVA_FIS.EMPRESA", "RAZAO_SOCIAL", "CODIGO_EMPRESA", db::Value(5.0),
                           "CODIGO_EMPRESA > 5")
                    .isNull());
    EXPECT_THROW(BuscaValor("KIRVA_FIS.EMPRESA", "NO_SUCH", "CODIGO_EMPRESA", db::Value(5.0)), db::DbError);
}

TEST_P(KirvaRoutines, SessionParametersAreReadThenDeleted) {
    exec("insert into kirva.kirva_session (name, c_value, n_value) values ('*BDE*USER NAME', 'operador', 2)");
    exec("insert into kirva.kirva_session (name, c_value, n_value) values ('*BDE*LANGUAGE', '3', 1)");
    exec("insert into kirva.kirva_session (name, c_value, n_value) values ('OTHER', 'x', 3)");
    // The "*BDE*" prefix is stripped, and LANGUAGE comes first although it was inserted second.
    // Only the prefixed rows are deleted, so OTHER remains and a second call returns nothing.
    EXPECT_EQ(ParametrosSessao(), "LANGUAGE=3\nUSER NAME=operador");
    EXPECT_EQ(scalar("select count(*) from kirva.kirva_session").asInteger(), 1);
    EXPECT_EQ(ParametrosSessao(), "");
}

TEST_P(KirvaRoutines, LayoutUseIsStamped) {
    exec("insert into kirva_ven.layout_exp (id_layout_exp, descricao) values (12, 'Caixa')");
    RegistraUsoLayout("data_base", 12);
    EXPECT_FALSE(
        scalar("select data_ultima_utilizacao from kirva_ven.layout_exp where id_layout_exp = 12").isNull());
}

KIRVA_INSTANTIATE_BACKENDS(KirvaRoutines);

TEST(HexParaTexto, DecodesUtf16LittleEndian) {
    // Four digits make one UTF-16 unit, low byte first: "41004200" is 0041 0042, "AB". "3DD800DE"
    // is the pair D83D DE00, which becomes one four-byte UTF-8 character.
    struct Case {
        const char* hex;
        const char* text;
    } cases[] = {
        {"41004200", "AB"},
        {"410042", "A"},  // three bytes: the odd one is dropped
        {"", ""},
        {"4", ""},
        {"e700e300", "çã"},                // lower-case digits
        {"3DD800DE", "\xF0\x9F\x98\x80"},  // a surrogate pair
        {"4100zz00", "A"},                 // stops at the first non-hex character
    };
    for (const auto& c : cases) EXPECT_EQ(HexParaTexto(c.hex), c.text) << c.hex;
}

TEST(NomeEstacao, PrefersAUsableClientName) {
    // The zeroed buffer and the size less one keep the name terminated even if gethostname fills
    // all it is given.
    char host[256] = {};
    gethostname(host, sizeof host - 1);
    const std::string computer = text::toUpper(host);
    // An accepted client name comes back in upper case; a refused one falls back to the computer
    // name, as if the variable were unset.
    struct Case {
        const char* client;  // nullptr: unset
        std::string expected;
    } cases[] = {
        {nullptr, computer}, {"Console", computer},  {"abc", computer},           {"ws?0123", computer},
        {"   ", computer},   {"balanca", "BALANCA"}, {"MS Sans Serif", computer},
    };
    for (const auto& c : cases) {
        if (c.client)
            setenv("ClientName", c.client, 1);
        else
            unsetenv("ClientName");
        EXPECT_EQ(NomeEstacao(), c.expected) << (c.client ? c.client : "(unset)");
    }
    unsetenv("ClientName");
}

// NomeEstacao in a child process that has its own host name (a UTS namespace,
// entered as root or through a user namespace); "" and why when it cannot.
std::string stationWithHostName(const std::string& hostName, std::string& error) {
    int out[2];
    if (pipe(out) != 0) {
        error = "pipe";
        return {};
    }
    const pid_t child = fork();
    if (child == 0) {
        close(out[0]);
        // ClientName takes precedence over the host name, so a value inherited from the parent
        // would hide what is being tested.
        unsetenv("ClientName");
        // In its own UTS namespace the child can rename the host without touching the real one.
        // The child leaves through _exit, which skips the exit handlers and buffered output copied
        // from the test process, and its status tells which step failed.
        if (unshare(CLONE_NEWUTS) != 0 && unshare(CLONE_NEWUSER | CLONE_NEWUTS) != 0) _exit(2);
        if (sethostname(hostName.data(), hostName.size()) != 0) _exit(3);
        const std::string name = NomeEstacao();
        if (write(out[1], name.data(), name.size()) != static_cast<ssize_t>(name.size())) _exit(4);
        _exit(0);
    }
    // The parent has to close its copy of the write end, or the read loop would never see the end
    // of the pipe.
    close(out[1]);
    std::string name;
    char buffer[256];
    for (ssize_t got; (got = read(out[0], buffer, sizeof buffer)) > 0;) name.append(buffer, got);
    close(out[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        error = "child failed with status " + std::to_string(WEXITSTATUS(status)) + " (2: no UTS namespace)";
    return name;
}

TEST(NomeEstacao, LongComputerNamesAreReadWhole) {
    // The lengths are 21, 15 and 16, on both sides of the 15-character limit of Windows computer
    // names. A name cut there would lose "-CORTE" or the final "P".
    const std::pair<std::string, std::string> cases[] = {{"balanca01-linha-corte", "BALANCA01-LINHA-CORTE"},
                                                         {"abcdefghijklmno", "ABCDEFGHIJKLMNO"},
                                                         {"abcdefghijklmnop", "ABCDEFGHIJKLMNOP"}};
    for (const auto& [host, expected] : cases) {
        std::string error;
        EXPECT_EQ(stationWithHostName(host, error), expected) << host;
        EXPECT_EQ(error, "") << host;
    }
}

// Up to 15 characters there is one name to look up. A longer one is followed by its first 15
// characters, with the full name first.
TEST(NomeEstacao, LongNamesAlsoLookUpTheirWindowsForm) {
    EXPECT_EQ(stationNames("BALANCA01"), std::vector<std::string>{"BALANCA01"});
    EXPECT_EQ(stationNames("ABCDEFGHIJKLMNO"), std::vector<std::string>{"ABCDEFGHIJKLMNO"});
    EXPECT_EQ(stationNames("BALANCA01-LINHA-CORTE"),
              (std::vector<std::string>{"BALANCA01-LINHA-CORTE", "BALANCA01-LINHA"}));
}

TEST(Iif, PicksByCondition) {
    // A non-zero number picks the first value and zero the second. The two choices may differ in
    // type, as the text and the number in the second check do.
    EXPECT_EQ(Iif(db::Value(1), db::Value("a"), db::Value("b")).asString(), "a");
    EXPECT_EQ(Iif(db::Value(0.0), db::Value("a"), db::Value(2.0)).asDouble(), 2.0);
}

}  // namespace
