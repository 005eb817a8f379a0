// The overview's statements on the demo plant, both backends: the user's line
// list and the main list's counters (left over, made today, consumed, total,
// balance), each pre-label counted once.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "db/Query.h"
#include "prelabel/core/OverviewStatements.h"
#include "routines/Kirva.h"
#include "schema/Schema.h"
#include "support/DatabaseFixture.h"

namespace kirva::prelabel {
namespace {

struct Counts {
    long long sobras, geradasHoje, total, consumidas, saldo;
    bool operator==(const Counts&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Counts& c) {
    return out << "{" << c.sobras << ", " << c.geradasHoje << ", " << c.total << ", " << c.consumidas << ", "
               << c.saldo << "}";
}

class OverviewStatementsTest : public test::DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        if (IsSkipped()) return;
        schema::installDemoPlant(*connection);
    }

    double line(const std::string& descriptionStart) {
        db::Query q(connection);
        q.setSql("select id_linha_producao from kirva_pcp.linha_producao where descricao like :d");
        q.bindString("d", descriptionStart + "%");
        q.open();
        return q.field("id_linha_producao").asDouble();
    }

    // Product code + order text -> counters.
    std::map<std::string, Counts> mainList(double linha) {
        db::Query q(connection);
        q.setSql(kPreEtiquetasSql);
        q.bindFloat("id_linha_producao", linha);
        q.open();
        std::map<std::string, Counts> rows;
        for (; !q.eof(); q.next()) {
            const std::string key =
                q.field("codigo_produto").asString() + "/" + q.field("id_tabela_pcp").asString();
            EXPECT_EQ(rows.count(key), 0u) << key;
            rows[key] = {q.field("sobras").asInteger(), q.field("geradas_hoje").asInteger(),
                         q.field("total").asInteger(), q.field("consumidas").asInteger(),
                         q.field("saldo").asInteger()};
        }
        return rows;
    }

    // A pre-label of product 1001 (family 10) on the line, days from today's server time.
    double preLabel(double linha, double daysFromNow) {
        const double id = nextId_++;
        db::Query q(connection);
        q.setSql(
            "insert into kirva_pcp.pre_etiqueta (id_pre_etiqueta, usuario_criacao, data_criacao, "
            "sequencial_produto, id_familia_rendimento, id_linha_producao) "
            "select :id, 'KIRVA', :criacao, pr.sequencial_produto, f.id_familia, :linha "
            "from kirva_ven.produto pr, kirva_pcp.familia f where pr.codigo_produto = '1001' and "
            "f.codigo_familia = 10");
        q.bindFloat("id", id);
        q.bindDateTime("criacao", db::TDateTime{routines::DataHoraServidor().days + daysFromNow});
        q.bindFloat("linha", linha);
        EXPECT_EQ(q.execute(), 1);
        return id;
    }

    // An automatic-production row for the pre-label, with a lot entry or (a failed read) without.
    void automaticRow(double preEtiqueta, bool withLot) {
        db::Query q(connection);
        q.setSql(
            "insert into kirva_pcp.producao_automatica (id_producao_automatica, id_pre_etiqueta, "
            "id_lote_entrada) "
            "values (:id, :pre, :lote)");
        q.bindFloat("id", nextId_++);
        q.bindFloat("pre", preEtiqueta);
        if (withLot)
            q.bindFloat("lote", nextId_++);
        else
            q.bindNull("lote", db::ParamType::Float);
        q.execute();
    }

    double nextId_ = 900000;
};

TEST_P(OverviewStatementsTest,
       TheLineListHoldsTheUsersActiveAutomatedLinesOfPermittedCompaniesByDescription) {
    db::Query q(connection);
    q.setSql(kLinhasSql);
    q.open();
    std::vector<std::string> lines;
    for (; !q.eof(); q.next()) lines.push_back(q.field("descricao").asString().substr(0, 8));
    // "Linha 01 - Filial Norte" belongs to a company the user may not see.
    EXPECT_EQ(lines, (std::vector<std::string>{"Linha 01", "Linha 02", "Linha 03", "Linha 04"}));

    exec("update kirva_pcp.linha_producao set ativa = 0 where descricao like 'Linha 04%'");
    exec(
        "update kirva_pcp.linha_producao set utiliza_pre_etq_quantidade = null where descricao like 'Linha "
        "03%'");
    q.open();
    long long rows = 0;
    for (; !q.eof(); q.next(), ++rows) EXPECT_EQ(q.field("UTILIZA_PRE_ETQ_QUANTIDADE").asDouble(), 0);
    EXPECT_EQ(rows, 3);

    exec("delete from kirva_pcp.usuario_linha_producao");
    q.open();
    EXPECT_TRUE(q.eof());  // a user without lines
}

TEST_P(OverviewStatementsTest, EveryPreLabelCountsOnceInItsColumns) {
    const double pecas = line("Linha 01");
    // Demo: three left over from yesterday (identical rows: a set union would make them one),
    // four made today of which two consumed; two left over of 1002.
    EXPECT_EQ(mainList(pecas),
              (std::map<std::string, Counts>{{"1001/Nenhuma OP vinculada", {3, 4, 7, 2, 5}},
                                             {"1002/Nenhuma OP vinculada", {2, 0, 2, 0, 2}}}));

    automaticRow(preLabel(pecas, -1), true);  // consumed yesterday's: counted nowhere
    const double failedThenRead = preLabel(pecas, -2);
    automaticRow(failedThenRead, false);  // a failed read first, then the box
    automaticRow(failedThenRead, true);
    automaticRow(preLabel(pecas, -3), false);  // only failed reads: still left over
    const double readTwice = preLabel(pecas, 0);
    automaticRow(readTwice, true);
    automaticRow(readTwice, true);
    preLabel(pecas, -30);  // a month old, never read
    EXPECT_EQ(mainList(pecas)["1001/Nenhuma OP vinculada"], (Counts{5, 5, 10, 3, 7}));
}

// The consumption mark the list reads follows every change of the automatic-production rows.
TEST_P(OverviewStatementsTest, UndoingOrMovingAConsumptionPutsThePreLabelBackAmongTheLeftOver) {
    const double pecas = line("Linha 01");
    const double a = preLabel(pecas, -1), b = preLabel(pecas, -1), c = preLabel(pecas, -1);
    automaticRow(a, true);
    automaticRow(b, true);
    automaticRow(c, true);
    EXPECT_EQ(mainList(pecas)["1001/Nenhuma OP vinculada"].sobras, 3);
    db::Query q(connection);
    q.setSql("update kirva_pcp.producao_automatica set id_lote_entrada = null where id_pre_etiqueta = :id");
    q.bindFloat("id", a).execute();  // its lot entry undone
    q.setSql("delete from kirva_pcp.producao_automatica where id_pre_etiqueta = :id");
    q.bindFloat("id", b).execute();
    q.setSql("update kirva_pcp.producao_automatica set id_pre_etiqueta = :novo where id_pre_etiqueta = :id");
    q.bindFloat("novo", a).bindFloat("id", c).execute();                // the box belonged to a, not c
    EXPECT_EQ(mainList(pecas)["1001/Nenhuma OP vinculada"].sobras, 5);  // b and c left over, a consumed
    EXPECT_EQ(
        scalar(
            "select count(*) from kirva_pcp.pre_etiqueta where consumida = 1 and id_pre_etiqueta >= 900000")
            .asInteger(),
        1);
}

TEST_P(OverviewStatementsTest, PreLabelsAreGroupedUnderTheirOrderOrNoOrder) {
    const double ordens = line("Linha 02");
    auto rows = mainList(ordens);
    ASSERT_EQ(rows.size(), 1u);
    const std::string order = rows.begin()->first;
    EXPECT_NE(order.find("3001/"), std::string::npos);
    EXPECT_EQ(rows.begin()->second, (Counts{0, 3, 3, 1, 2}));
    preLabel(ordens, 0);
    rows = mainList(ordens);
    EXPECT_EQ(rows["1001/Nenhuma OP vinculada"], (Counts{0, 1, 1, 0, 1}));
    EXPECT_TRUE(mainList(0).empty());  // no line chosen
}

KIRVA_INSTANTIATE_BACKENDS(OverviewStatementsTest);

}  // namespace
}  // namespace kirva::prelabel
