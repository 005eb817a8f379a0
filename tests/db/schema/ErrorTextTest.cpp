// kirva.pkg_erro.mensagem_erro: the user's text for a technical error message.

#include <gmock/gmock.h>

#include "db/DbError.h"
#include "support/DatabaseFixture.h"

using kirva::db::DbError;
using kirva::test::DatabaseTest;
using ::testing::StartsWith;

namespace {

// Checks how technical database messages become the Portuguese sentences shown to users. The
// constants hold the full expected sentences. userText sends a message through the database
// routine, and failureOf runs a statement that has to fail and hands back the message the data
// layer raised. Two tests feed literal messages; the last one chains the helpers, so the path from
// a real failure to its user text is covered too.
const char* const kUnique = "Registro já cadastrado: já existe um registro com estes dados.";
const char* const kChildren =
    "O registro não pode ser excluído ou alterado porque há outros registros que dependem dele.";
const char* const kParent = "O registro faz referência a um cadastro que não existe.";
const char* const kNotNull = "Um campo obrigatório não foi preenchido.";
const char* const kTooLarge = "O valor informado é maior do que o campo permite.";
const char* const kConnection =
    "A conexão com o banco de dados foi perdida. Verifique a rede e entre novamente no sistema.";
const char* const kNumber = "Valor numérico inválido.";
const char* const kDate = "Data inválida. Informe a data no formato DD/MM/AAAA.";
const char* const kLocked =
    "O registro está sendo alterado por outro usuário. Aguarde alguns instantes e tente novamente.";
const char* const kPrivileges = "Você não tem permissão para executar esta operação.";

class ErrorText : public DatabaseTest {
protected:
    // The message travels as a bound value, so the quotes and line breaks inside it need no
    // escaping. A select from dual gives one row, which is why the field is read right after open.
    std::string userText(const std::string& technical) {
        auto q = query("select kirva.pkg_erro.mensagem_erro(:1) mensagem from dual");
        q.bindString("1", technical);
        q.open();
        return q.field("MENSAGEM").asString();
    }
    // Only DbError counts as the expected failure; another exception type would escape and end the
    // test. If the statement succeeds, ADD_FAILURE marks the test as failed but lets it go on to
    // the caller's comparison.
    std::string failureOf(const std::string& sql) {
        try {
            exec(sql);
        } catch (const DbError& e) {
            return e.what();
        }
        ADD_FAILURE() << "did not fail: " << sql;
        return {};
    }
};

TEST_P(ErrorText, KnownMessagesOfEveryDatabaseGetTheirText) {
    // The cases are not filtered by backend: a message numbered in the Oracle style must be
    // recognised on SQLite too. Some wordings share their middle part, so the match has to look
    // further. "violates foreign key constraint" means dependent rows after "update or delete on
    // table", but a missing parent after "insert or update on table".
    struct Case {
        const char* technical;
        const char* expected;
    } cases[] = {
        {"ORA-00001: unique constraint (KIRVA_PCP.PK_PRE_ETIQUETA) violated", kUnique},
        {"ERROR:  duplicate key value violates unique constraint \"pre_etiqueta_pkey\"", kUnique},
        {"UNIQUE constraint failed: kirva_pcp__pre_etiqueta.id_pre_etiqueta", kUnique},
        {"ORA-02292: integrity constraint (KIRVA_PCP.FK_X) violated - child record found", kChildren},
        {"ERROR:  update or delete on table \"produto\" violates foreign key constraint \"fk\" on table "
         "\"x\"",
         kChildren},
        {"ORA-02291: integrity constraint (KIRVA_PCP.FK_X) violated - parent key not found", kParent},
        {"ERROR:  insert or update on table \"x\" violates foreign key constraint \"fk\"", kParent},
        {"ORA-01400: cannot insert NULL into (\"KIRVA_PCP\".\"LOTE_ENTRADA\".\"ID\")", kNotNull},
        {"ERROR:  null value in column \"padrao\" of relation \"texto_erro\" violates not-null constraint",
         kNotNull},
        {"NOT NULL constraint failed: kirva__texto_erro.padrao", kNotNull},
        {"ORA-12899: value too large for column \"KIRVA_PCP\".\"X\" (actual: 31, maximum: 30)", kTooLarge},
        {"ERROR:  value too long for type character varying(30)", kTooLarge},
        {"ORA-03113: end-of-file on communication channel", kConnection},
        {"server closed the connection unexpectedly\n\tThis probably means the server terminated abnormally",
         kConnection},
        {"ORA-01722: invalid number", kNumber},
        {"ERROR:  invalid input syntax for type numeric: \"abc\"", kNumber},
        {"ORA-01843: not a valid month", kDate},
        {"ERROR:  invalid input syntax for type timestamp: \"31/02\"", kDate},
        {"ORA-00060: deadlock detected while waiting for resource", kLocked},
        {"database is locked", kLocked},
        {"ORA-01031: insufficient privileges", kPrivileges},
        {"ERROR:  permission denied for table lote_entrada", kPrivileges},
        {"ora-00001: unique constraint violated", kUnique},  // letter case does not matter
    };
    for (const auto& c : cases) EXPECT_EQ(userText(c.technical), c.expected) << c.technical;
}

TEST_P(ErrorText, UnknownMessagesKeepTheTechnicalTextUnderAGeneralOne) {
    // The general sentence comes first, then a single line break, then the technical text
    // unchanged.
    EXPECT_EQ(userText("ORA-20999: falha no processamento"),
              "Ocorreu um erro inesperado.\nORA-20999: falha no processamento");
    EXPECT_EQ(userText(""), "Ocorreu um erro inesperado.");
}

// The messages this backend really produces, as the data layer reports them.
TEST_P(ErrorText, RealFailuresOfThisBackendAreRecognised) {
    // This insert has to succeed; the identical one below then collides on the company code.
    exec("insert into kirva_fis.empresa (codigo_empresa) values (1)");
    EXPECT_EQ(userText(failureOf("insert into kirva_fis.empresa (codigo_empresa) values (1)")), kUnique);
    // The id and the message are filled in, leaving padrao as the null to be reported.
    EXPECT_EQ(userText(failureOf(
                  "insert into kirva.texto_erro (id_texto_erro, padrao, mensagem) values (999, null, 'x')")),
              kNotNull);
    // StartsWith leaves whatever follows this prefix unchecked.
    EXPECT_THAT(userText(failureOf("select * from kirva_pcp.tabela_que_nao_existe")),
                StartsWith("Tabela ou visão não encontrada"));
}

// TEST_P bodies run only through an instantiation, so a suite without one would test nothing.
KIRVA_INSTANTIATE_BACKENDS(ErrorText);

}  // namespace
