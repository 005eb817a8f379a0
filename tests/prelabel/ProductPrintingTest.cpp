// Generation and printing of product pre-labels through the engine to a fake
// TCP printer: rows recorded and committed before each hand-over, requests
// filled as the engine expects them, labels out in the order of their ids,
// the inactive-layout stop and a database failure in the middle.

#include <gtest/gtest.h>

#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "prelabel/ProductFixture.h"

namespace kirva::prelabel::test {

namespace {

// Drives sendChecked from checked MainTable rows to the text received by the fake printer. A test
// checks products with choose, calls sendChecked, then compares three records of the same labels:
// the requests handed over, the jobs printed and the rows in pre_etiqueta. The pre-label's id,
// carried as text in numeroCaixa, ties the three together. Warnings are collected instead of
// shown, and printed must be called before jobs are compared, since it waits for the engine.
class ProductPrintingTest : public ProductFixture {
protected:
    // Checks a product row and sets its "Gerar".
    void choose(ProductPreLabels& p, const std::string& codigo, double gerar) {
        // The values set below go to the current row, so the move has to come first.
        goTo(p, codigo);
        p.MainTable.setValue("SEL", 1.0);
        p.MainTable.setValue("GERAR", gerar);
        p.MainTable.post();
    }
    // Texts passed to the screen's warn callback, kept in the fixture so that they outlast the
    // screen.
    std::vector<std::string> warnings;
    std::unique_ptr<ProductPreLabels> printingScreen() {
        auto p = screen();
        p->warn = [this](const std::string& text) { warnings.push_back(text); };
        return p;
    }
    // The pre-label id of one request, as text. With too few requests, at() throws instead of
    // reading past the end.
    std::string id(std::size_t request) const { return requests.at(request).numeroCaixa; }
};

// Count mode: GERAR alone decides how many labels a product gets, and pieces, alphanumeric id and
// order stay unset.
TEST_P(ProductPrintingTest, CountModeRecordsEachPreLabelBeforeItsRequestAndPrintsInIdOrder) {
    auto p = printingScreen();
    p->atualizarProdutos(10);
    choose(*p, "P5", 3);
    choose(*p, "P6", 2);
    p->MainTable.first();
    p->MainTable.setValue("SEL", 0.0);  // P5 unchecked again: only P6 goes
    choose(*p, "P5", 3);

    // Another session sees each row when its request is handed over: it is committed.
    auto other = db::Connection::open(url);
    // Asks through the second connection, which cannot see uncommitted rows; the screen's own
    // connection would find the row either way.
    auto committed = [&](const std::string& id) {
        db::Query q(other);
        q.setSql("select count(*) n from kirva_pcp.pre_etiqueta where id_pre_etiqueta = :id");
        q.bindFloat("id", std::stod(id));
        q.open();
        return q.field("N").asDouble() == 1;
    };
    // Kept as a copy because the wrapper calls it: calling p->handOver from inside would call the
    // wrapper itself without end.
    auto handOver = p->handOver;
    p->handOver = [&](const engine::TEtiqueta& e) {
        EXPECT_TRUE(committed(e.numeroCaixa)) << e.numeroCaixa;
        handOver(e);
    };
    ASSERT_TRUE(p->sendChecked());

    ASSERT_EQ(requests.size(), 5u);
    const auto jobs = printed(5);
    ASSERT_EQ(jobs.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) {
        // Job i must carry the id of request i. Together with the check that ids rise by one, this
        // proves that labels leave the printer in id order, with no gap between P5's three and
        // P6's two.
        EXPECT_EQ(jobs[i], label(id(i), "0", "-", "-"));
        if (i > 0) {
            EXPECT_EQ(std::stod(id(i)), std::stod(id(i - 1)) + 1);
        }
        const engine::TEtiqueta& e = requests[i];
        EXPECT_TRUE(e.imprimeTesteira);
        EXPECT_FALSE(e.geraLoteEntrada || e.validaTesteira || e.atualizaPrateleira || e.usaSpoolImpressora);
        EXPECT_EQ(e.portaImpressora, printer.portString());
        EXPECT_EQ(e.idLayoutImpressao, 1);
        EXPECT_EQ(e.idIdioma.asDouble(), 2);
        EXPECT_EQ(e.codigoEmpresa.asDouble(), 1);
        EXPECT_EQ(e.qtdEtiquetas, 1);
        EXPECT_EQ(e.qtdPC, 0);
        EXPECT_TRUE(e.idTabelaPcp.isEmpty());
        EXPECT_TRUE(e.sqlFixaImpressao.empty());
        EXPECT_FALSE(e.BarraProgressao || e.BarraStatus);
    }
    // Rows in list order: P5 (family 10) first, then P6.
    const auto made = rows(
        "select sequencial_produto, id_familia_rendimento, id_linha_producao, pecas, quantidade_pecas, "
        "id_alfa, "
        "id_tabela_pcp, usuario_criacao, trunc(data_criacao) from kirva_pcp.pre_etiqueta order by "
        "id_pre_etiqueta");
    ASSERT_EQ(made.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(made[i][0].asDouble(), i < 3 ? 5 : 6);
        EXPECT_EQ(made[i][1].asDouble(), i < 3 ? 1 : 2);
        EXPECT_EQ(made[i][2].asDouble(), 10);
        // Pieces, quantity, alphanumeric id and order are stored as null, although the label
        // prints them as "0" and "-".
        for (int column : {3, 4, 5, 6}) EXPECT_TRUE(made[i][column].isNull()) << column;
        EXPECT_FALSE(made[i][7].asString().empty());
        EXPECT_EQ(made[i][8].asDateTime(), today);
    }
    goTo(*p, "P5");
    EXPECT_EQ(p->MainTable.value("IMPRESSAS").asDouble(), 3);
    goTo(*p, "P6");
    EXPECT_EQ(p->MainTable.value("IMPRESSAS").asDouble(), 2);
}

// Sizes 10, 12 and 14 with 2, 1 and 0 labels give three labels of 10, 10 and 12 pieces; the size
// with 0 labels gives none.
TEST_P(ProductPrintingTest, PiecesModeMakesOneLabelPerPiecesRowCountWithOrderAndAlphanumericId) {
    setModes(true, true, true);
    addPieces(5, 10, 2, today);
    addPieces(5, 12, 1, today);
    addPieces(5, 14, 0, today);
    auto p = printingScreen();
    p->openOrders();
    // Set after openOrders, which chooses a key of its own, and before the refresh that filters by
    // it.
    p->orderKey = 100.0;
    p->atualizarProdutos(10);
    ASSERT_EQ(p->MainTable.recordCount(), 1u);
    EXPECT_EQ(p->MainTable.value("GERAR").asDouble(), 3);
    // Left without a post: sendChecked must also count an edit still pending in the current row.
    p->MainTable.setValue("SEL", 1.0);
    ASSERT_TRUE(p->sendChecked());

    ASSERT_EQ(requests.size(), 3u);
    // The last column works out the alphanumeric id again from the stored id, so the saved one can
    // be compared without repeating the rule here.
    const auto made = rows(
        "select e.id_pre_etiqueta, e.pecas, e.quantidade_pecas, e.id_alfa, e.id_tabela_pcp, "
        "kirva_pcp.sequence_alphanumerico(e.id_pre_etiqueta, 7) from kirva_pcp.pre_etiqueta e "
        "order by e.id_pre_etiqueta");
    ASSERT_EQ(made.size(), 3u);
    const auto jobs = printed(3);
    ASSERT_EQ(jobs.size(), 3u);
    const double pieces[] = {10, 10, 12};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(made[i][0].asString(), id(i));
        EXPECT_EQ(made[i][1].asDouble(), pieces[i]);
        EXPECT_EQ(made[i][2].asDouble(), pieces[i]);
        // Checked first because two empty texts would pass the comparison below.
        EXPECT_FALSE(made[i][3].asString().empty());
        EXPECT_EQ(made[i][3].asString(), made[i][5].asString());
        EXPECT_EQ(made[i][4].asDouble(), 100);
        EXPECT_EQ(requests[i].qtdPC, pieces[i]);
        EXPECT_EQ(requests[i].idTabelaPcp.asDouble(), 100);
        EXPECT_EQ(jobs[i], label(id(i), db::Value::formatNumber(pieces[i]), made[i][3].asString(), "100"));
    }
    EXPECT_EQ(p->MainTable.value("IMPRESSAS").asDouble(), 3);
}

// A true result means only that nothing stopped the printing, even if no label was made. The three
// cases are no product checked, a count of 0 and a null count.
TEST_P(ProductPrintingTest, NothingCheckedOrNothingToMakeSendsNothing) {
    auto p = printingScreen();
    p->atualizarProdutos(10);
    EXPECT_TRUE(p->sendChecked());
    choose(*p, "P5", 0);
    goTo(*p, "P6");
    p->MainTable.setValue("SEL", 1.0);
    p->MainTable.setValue("GERAR", db::Value::null());
    EXPECT_TRUE(p->sendChecked());
    EXPECT_TRUE(requests.empty());
    EXPECT_EQ(scalar("select count(*) from kirva_pcp.pre_etiqueta").asDouble(), 0);
    EXPECT_TRUE(warnings.empty());
}

// A layout that exists but is inactive is named in the warning, as "(1)"; for one that is not
// found the brackets stay empty.
TEST_P(ProductPrintingTest, InactiveOrMissingLayoutWarnsAndStopsTheWholePrinting) {
    struct Case {
        const char* update;
        const char* warning;
    };
    const Case cases[] = {
        {"update kirva_ven.layout_exp set ativo = 0",
         "Layout (1) encontra-se Inativo! Alterar o layout no Produto Origem para prosseguir com a copia!"},
        {"update kirva_pcp.linha_producao set id_layout_pre_etq_produto = 9",
         "Layout () encontra-se Inativo! Alterar o layout no Produto Origem para prosseguir com a copia!"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.update);
        exec(c.update);
        // The screen takes the line's data from the overview, so a change made only in the
        // database would not reach it.
        overview.linha.idLayoutPreEtqProduto =
            scalar("select id_layout_pre_etq_produto from kirva_pcp.linha_producao");
        warnings.clear();
        auto p = printingScreen();
        p->atualizarProdutos(10);
        choose(*p, "P5", 2);
        choose(*p, "P6", 2);
        EXPECT_FALSE(p->sendChecked());
        // Two products are checked but one warning is expected: the first product's stop ends the
        // run, so P6 is never tried.
        EXPECT_EQ(warnings, std::vector<std::string>{c.warning});
    }
    EXPECT_TRUE(requests.empty());
    EXPECT_EQ(scalar("select count(*) from kirva_pcp.pre_etiqueta").asDouble(), 0);
}

// P5 asks for 4 labels: two are made, the third insert fails, and neither the fourth nor P6's
// label is tried. The first two survive because each was committed before its hand-over.
TEST_P(ProductPrintingTest, DatabaseFailureInTheMiddleKeepsWhatWasMadeAndMakesNothingMore) {
    // The third id is taken already: its insert fails.
    const double next = scalar("select kirva_pcp.sq_pre_etiqueta.nextval from dual").asDouble() + 1;
    addPreLabel(next + 2, 6, 2, 99, db::TDateTime{today.days - 30});
    auto p = printingScreen();
    p->atualizarProdutos(10);
    choose(*p, "P5", 4);
    choose(*p, "P6", 1);
    EXPECT_THROW(p->sendChecked(), db::DbError);
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(std::stod(id(0)), next);
    EXPECT_EQ(std::stod(id(1)), next + 1);
    const auto jobs = printed(2);
    EXPECT_EQ(jobs, (std::vector<std::string>{label(id(0), "0", "-", "-"), label(id(1), "0", "-", "-")}));
    EXPECT_EQ(scalar("select count(*) from kirva_pcp.pre_etiqueta where id_linha_producao = 10").asDouble(),
              2);
    // Read without goTo: the row left current is P5, where the failure came, and its counter shows
    // the two labels really made.
    EXPECT_EQ(p->MainTable.value("IMPRESSAS").asDouble(), 2);
}

// Runs the tests above once for each backend; without it none of them would run.
KIRVA_INSTANTIATE_BACKENDS(ProductPrintingTest);

}  // namespace

}  // namespace kirva::prelabel::test
