// The production routines: alphanumeric ids, the undo of a lot entry with its
// reason, the lot current account, the order's state, the layout use stamp and
// the accounting inconsistencies.

#include <gmock/gmock.h>

#include <cmath>

#include "support/DatabaseFixture.h"

using kirva::db::TDateTime;
using kirva::test::DatabaseTest;

namespace {

// Exercises the production routines through the SQL that calls them and checks the rows or values
// they leave behind. The helpers add a lot entry, undo its print, read an order's state and fetch
// the server clock; each test sets up its own rows first. Several routines act through session
// state or in a second step, so the order of statements inside a test is part of what it proves.
// Times are compared with the database's clock, not with that of the test machine.
class ProductionRoutines : public DatabaseTest {
protected:
    TDateTime serverNow() { return scalar("SELECT SYSDATE \"Data\" FROM DUAL").asDateTime(); }
    void addLotEntry(double id, const std::string& caixa) {
        auto q = query(
            "insert into kirva_pcp.lote_entrada (id_lote_entrada, numero_caixa, sequencial_produto, peso) "
            "values (:id, :caixa, 10, 18.5)");
        q.bindFloat("id", id).bindString("caixa", caixa).execute();
    }
    // The undo of a failed print, as the label engine runs it.
    void cancelPrint(double id, const std::string& motivo) {
        // The flag and the reason are set before the delete because the delete is what records the
        // cancellation, and the flag returns to 0 in the same block so that a later delete in this
        // session counts as an ordinary one. Binding by name lets the values be supplied without
        // regard to their position in the block.
        auto q = query(
            "BEGIN\n"
            "  kirva_pcp.pkg_lote_entrada.v_cancelando_impressao := 1;\n"
            "  kirva_pcp.pkg_lote_entrada.v_motivo_nao_impressao := :motivo;\n"
            "  DELETE kirva_pcp.lote_entrada WHERE id_lote_entrada = :id_lote_entrada;\n"
            "  kirva_pcp.pkg_lote_entrada.v_cancelando_impressao := 0;\n"
            "END;");
        q.bindString("motivo", motivo).bindFloat("id_lote_entrada", id).execute();
    }
    // The state is cut to 30 characters, which the longest expected one, "Não Iniciada" with 12,
    // stays well below.
    std::string orderState(double id) {
        auto q = query(
            "select "
            "substr(kirva_pcp.pkg_historico_horas_tabela_pcp.situacao_tabela_pcp(:id_tabela_pcp),1,30) "
            "situacao from dual");
        q.bindFloat("id_tabela_pcp", id);
        q.open();
        return q.field("SITUACAO").asString();
    }
};

TEST_P(ProductionRoutines, AlphanumericIdIsBase36PaddedToTheWidth) {
    // Digits run 0-9 and then A-Z. 123456 is 2*46656 + 23*1296 + 9*36 + 12, which gives 2, N, 9, C
    // and three zeros in front. 78364164095 is 36^7 - 1, the largest value that fits in seven
    // characters; the next one must grow to eight characters instead of being cut. A double holds
    // these integers exactly.
    struct Case {
        double id;
        const char* expected;
    } cases[] = {{0, "0000000"},      {35, "000000Z"},          {36, "0000010"},          {1295, "00000ZZ"},
                 {123456, "0002N9C"}, {78364164095, "ZZZZZZZ"}, {78364164096, "10000000"}};
    for (const auto& c : cases) {
        auto q = query(" select kirva_pcp.sequence_alphanumerico(:p_sequencia,7) sequencia from dual ");
        q.bindFloat("p_sequencia", c.id);
        q.open();
        EXPECT_EQ(q.field("SEQUENCIA").asString(), c.expected) << c.id;
    }
}

TEST_P(ProductionRoutines, UndoingAPrintRecordsTheEntryAndItsReason) {
    // Two entries are removed in different ways, so the log can show that only the cancelled print
    // is recorded.
    addLotEntry(41, "00000041");
    addLotEntry(42, "00000042");
    cancelPrint(41, "04-Falha na impressão");
    exec("delete from kirva_pcp.lote_entrada where id_lote_entrada = 42");  // an ordinary delete

    EXPECT_EQ(scalar("select count(*) from kirva_pcp.lote_entrada").asDouble(), 0);
    auto q = query(
        "select id_lote_entrada, numero_caixa, codigo_motivo, motivo, data, usuario "
        "from kirva_pcp.lote_entrada_cancelado");
    q.open();
    // An assertion rather than an expectation, because the field checks below need a row. A count
    // of 2 would mean that the ordinary delete of entry 42 was logged as well.
    ASSERT_EQ(q.recordCount(), 1u);
    EXPECT_EQ(q.field("ID_LOTE_ENTRADA").asDouble(), 41);
    EXPECT_EQ(q.field("NUMERO_CAIXA").asString(), "00000041");
    // The code is the part before the hyphen, while the reason column keeps the whole text, code
    // included.
    EXPECT_EQ(q.field("CODIGO_MOTIVO").asString(), "04");
    EXPECT_EQ(q.field("MOTIVO").asString(), "04-Falha na impressão");
    // Dates are counted in days, so 60.0 / 86400 is one minute. It allows for the time between the
    // delete and this second reading of the clock.
    EXPECT_NEAR(q.field("DATA").asDateTime().days, serverNow().days, 60.0 / 86400);
    EXPECT_EQ(q.field("USUARIO").asString(), connection->sessionUser());
}

TEST_P(ProductionRoutines, ReasonWithoutACodeIsKeptWithoutOne) {
    addLotEntry(7, "7");
    cancelPrint(7, "sem código");
    // "sem código" has no number and hyphen in front, so the code must be null and not a piece of
    // the text.
    EXPECT_TRUE(scalar("select codigo_motivo from kirva_pcp.lote_entrada_cancelado").isNull());
}

TEST_P(ProductionRoutines, LotCurrentAccountTakesTheMovementAndTodaysLastIsFound) {
    // The name :id stands twice in the call, as the entry and as its origin, and is bound once;
    // both columns must therefore read 5 below. The closing 'S' and 0 come back as tipo_lancamento
    // and estorno.
    auto q = query(
        "BEGIN kirva_pcp.pkg_conta_corrente_lote.incluir(:id, null, null, null, null, null, :seq, :alm, "
        ":caixa, "
        ":data, :peso, :id, :tipo, :especie, null, 'S', 0); END;");
    q.bindFloat("id", 5).bindFloat("seq", 10).bindFloat("alm", 2).bindString("caixa", "00000005");
    q.bindDateTime("data", TDateTime::fromParts(2026, 3, 14)).bindFloat("peso", 12.5).bindFloat("tipo", 1);
    q.bindString("especie", "PRD").execute();
    // The bindings survive the first execution, so this adds a movement with equal values and the
    // next number, 2.
    q.execute();  // a second movement of the same entry

    // Looking for number 1 relies on a database in which no movement was numbered before this
    // test.
    auto row = query(
        "select id_lote_entrada, sequencial_produto, codigo_almoxarifado, numero_caixa, data_producao, "
        "peso, id_lote_entrada_origem, tipo_movimento, especie_movimento, tipo_lancamento, estorno "
        "from kirva_pcp.conta_corrente_lote where id_conta_corrente_lote = 1");
    row.open();
    ASSERT_FALSE(row.eof());
    EXPECT_EQ(row.field("ID_LOTE_ENTRADA").asDouble(), 5);
    EXPECT_EQ(row.field("CODIGO_ALMOXARIFADO").asDouble(), 2);
    EXPECT_EQ(row.field("NUMERO_CAIXA").asString(), "00000005");
    EXPECT_EQ(row.field("DATA_PRODUCAO").asDateTime().toIso(), "2026-03-14 00:00:00");
    EXPECT_DOUBLE_EQ(row.field("PESO").asDouble(), 12.5);
    EXPECT_EQ(row.field("ID_LOTE_ENTRADA_ORIGEM").asDouble(), 5);
    EXPECT_EQ(row.field("ESPECIE_MOVIMENTO").asString(), "PRD");
    EXPECT_EQ(row.field("TIPO_LANCAMENTO").asString(), "S");
    EXPECT_EQ(row.field("ESTORNO").asDouble(), 0);

    // The undo of a reprocessing removes the entry's last movement of today.
    auto undo = query(
        "delete from kirva_pcp.conta_corrente_lote where id_conta_corrente_lote = "
        "(select max(c.id_conta_corrente_lote) from kirva_pcp.conta_corrente_lote c "
        "where c.id_lote_entrada = :id_lote_entrada "
        "and c.data_criacao between trunc(SYSDATE) and trunc(SYSDATE)+0.99999)");
    // The delete goes by data_criacao, not by the production date of 2026-03-14 given above.
    // Adding 0.99999 of a day to midnight is about 86399.1 seconds, so the range still includes
    // 23:59:59.
    undo.bindFloat("id_lote_entrada", 5);
    // The subquery picks the highest number, so one row goes although two movements match the
    // entry and the day.
    EXPECT_EQ(undo.execute(), 1);
    // A remaining maximum of 1 shows that it was movement 2 that was removed.
    EXPECT_EQ(scalar("select max(id_conta_corrente_lote) from kirva_pcp.conta_corrente_lote").asDouble(), 1);
}

TEST_P(ProductionRoutines, OrderStateFollowsItsWorkingPeriods) {
    // Order 1 gets a finished and an open period, order 2 a finished one, order 3 a closing date
    // but no period. Order 4 is never inserted.
    exec("insert into kirva_pcp.tabela_pcp (id_tabela_pcp) values (1)");
    exec("insert into kirva_pcp.tabela_pcp (id_tabela_pcp) values (2)");
    exec("insert into kirva_pcp.tabela_pcp (id_tabela_pcp, data_encerramento) values (3, SYSDATE)");
    exec(
        "insert into kirva_pcp.historico_horas_tabela_pcp (id_historico_horas_tabela_pcp, id_tabela_pcp, "
        "data_inicio, data_fim) values (1, 1, SYSDATE - 1, SYSDATE - 0.5)");
    // A null data_fim means the period is still running; it makes order 1 "Iniciada" despite its
    // earlier finished period.
    exec(
        "insert into kirva_pcp.historico_horas_tabela_pcp (id_historico_horas_tabela_pcp, id_tabela_pcp, "
        "data_inicio, data_fim) values (2, 1, SYSDATE, null)");
    exec(
        "insert into kirva_pcp.historico_horas_tabela_pcp (id_historico_horas_tabela_pcp, id_tabela_pcp, "
        "data_inicio, data_fim) values (3, 2, SYSDATE - 1, SYSDATE - 0.5)");
    EXPECT_EQ(orderState(1), "Iniciada");
    EXPECT_EQ(orderState(2), "Pausada");
    EXPECT_EQ(orderState(3), "Encerrada");
    // An id without an order or a period gives the not-started state, not an error or an empty
    // text.
    EXPECT_EQ(orderState(4), "Não Iniciada");
}

TEST_P(ProductionRoutines, LayoutUseIsStampedWithTheServerTime) {
    // The second layout is there to show that the stamp reaches no row but the one asked for.
    exec("insert into kirva_ven.layout_exp (id_layout_exp, descricao) values (12, 'usado')");
    exec("insert into kirva_ven.layout_exp (id_layout_exp, descricao) values (13, 'parado')");
    auto q = query(" begin \n   kirva_ven.pkg_layout_exp.setar_data_utilizacao(:id_layout_exp); \n end; ");
    // The name is bound in upper case although the statement writes it in lower case, so parameter
    // names have to match regardless of case.
    q.bindFloat("ID_LAYOUT_EXP", 12).execute();
    const double stamped =
        scalar("select data_ultima_utilizacao from kirva_ven.layout_exp where id_layout_exp = 12")
            .asDateTime()
            .days;
    EXPECT_NEAR(stamped, serverNow().days, 60.0 / 86400);
    EXPECT_TRUE(
        scalar("select data_ultima_utilizacao from kirva_ven.layout_exp where id_layout_exp = 13").isNull());
}

TEST_P(ProductionRoutines, AccountingInconsistenciesAreStoredThenCleared) {
    // The two pending rows differ in their key and share the description, so the text check below
    // holds whichever row the ordering puts first.
    for (int chave : {1, 2})
        exec(
            "insert into kirva_fis.inconsistencia_contabil_pendente (codigo_empresa, data, chave, especie, "
            "documento, descricao_erro) values (1, SYSDATE, " +
            std::to_string(chave) + ", 'NF-e', '123', 'Conta contábil não encontrada')");
    exec("BEGIN  KIRVA_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;END;");
    auto q = query(
        "select i.*, substr(i.descricao_erro, 1, 250) descricao from kirva_fis.inconsistencia_contabilizacao "
        "i "
        "order by i.data, i.especie");
    q.open();
    ASSERT_EQ(q.recordCount(), 2u);
    EXPECT_EQ(q.field("DESCRICAO").asString(), "Conta contábil não encontrada");
    q.close();
    // Two separate steps: the routine clears what is pending, and the DELETE empties the table of
    // stored inconsistencies.
    exec(
        "BEGIN  KIRVA_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;  DELETE "
        "KIRVA_FIS.INCONSISTENCIA_CONTABILIZACAO;END;");
    EXPECT_EQ(scalar("select count(*) from kirva_fis.inconsistencia_contabilizacao").asDouble(), 0);
    // Storing again is the real check on the clearing: rows still pending would reappear in the
    // table just emptied.
    exec("BEGIN  KIRVA_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;END;");
    EXPECT_EQ(scalar("select count(*) from kirva_fis.inconsistencia_contabilizacao").asDouble(), 0);
}

KIRVA_INSTANTIATE_BACKENDS(ProductionRoutines);

}  // namespace
