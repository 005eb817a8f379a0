// The product list of the product pre-label screen: suggestion and "Gerar"
// by unit, margin and mode, today's existing pre-labels, the order filter,
// and the pieces table with its copy-forward, label reset and totals.

#include <gtest/gtest.h>

#include "db/DbError.h"
#include "prelabel/ProductFixture.h"

namespace kirva::prelabel::test {

namespace {

// Each test seeds rows through the fixture, sets the line's modes, builds a screen with screen()
// and calls atualizarProdutos(margin), which fills MainTable. Reads and edits act on the current
// row, so goTo picks the product before its values are checked. Q_QtdePecas holds the piece sizes
// of the current product, and its label total flows back into GERAR. Changing orderKey or
// programmingDate shows in the lists only after another atualizarProdutos.
class ProductListTest : public ProductFixture {};

// One margin in percent and one mode, with the expected suggestion and count for P5 (sold by kg)
// and P6 (sold by box).
struct SuggestionCase {
    double margem;
    bool pecas;
    double sugeridoKg, gerarKg, sugeridoCx, gerarCx;
};

TEST_P(ProductListTest, SuggestsProgrammedBoxesPlusMarginRoundedHalfAwayFromZero) {
    // 95 kg at 10 kg a box: 9.5 (+0.95); 95 boxes: 95 (+9.5): every .5 rounds up.
    const SuggestionCase cases[] = {{10, false, 10, 10, 105, 105},
                                    {0, false, 10, 10, 95, 95},
                                    {10, true, 10, 0, 105, 0},
                                    {2.5, false, 10, 10, 97, 97}};
    // The 10 % box case tells the rounding rules apart: 95 + 9.5 = 104.5 must give 105, where
    // half-to-even would give 104. At 2.5 %, 95 + 2.375 = 97.375 goes down to 97. In pieces mode
    // the suggestion stays but GERAR is 0, because it totals piece labels and no sizes exist here.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "margin " << c.margem << (c.pecas ? " pieces" : ""));
        setModes(c.pecas);
        auto p = screen();
        p->atualizarProdutos(c.margem);
        ASSERT_EQ(p->MainTable.recordCount(), 2u);
        goTo(*p, "P5");
        EXPECT_EQ(p->MainTable.value("UNIDADE").asString(), "KG");
        EXPECT_EQ(p->MainTable.value("QUANTIDADE_PRODUZIR").asDouble(), 95);
        EXPECT_EQ(p->MainTable.value("SUGERIDO").asDouble(), c.sugeridoKg);
        EXPECT_EQ(p->MainTable.value("GERAR").asDouble(), c.gerarKg);
        EXPECT_EQ(p->MainTable.value("SEL").asDouble(), 0);
        goTo(*p, "P6");
        EXPECT_EQ(p->MainTable.value("UNIDADE").asString(), "CX");
        EXPECT_EQ(p->MainTable.value("SUGERIDO").asDouble(), c.sugeridoCx);
        EXPECT_EQ(p->MainTable.value("GERAR").asDouble(), c.gerarCx);
    }
}

// Ids 1 and 2 lie at about 07:12 and 21:36 of today, so the whole day counts whatever the hour.
// Each other row differs from them in one respect only, which shows that date, family and line are
// all part of the match.
TEST_P(ProductListTest, CountsTodaysPreLabelsOfTheSameLineFamilyAndProduct) {
    addPreLabel(1, 5, 1, 10, db::TDateTime{today.days + 0.3});
    addPreLabel(2, 5, 1, 10, db::TDateTime{today.days + 0.9});
    addPreLabel(3, 5, 1, 10, db::TDateTime{today.days - 0.5});  // yesterday
    addPreLabel(4, 5, 2, 10, db::TDateTime{today.days + 0.3});  // other family
    addPreLabel(5, 5, 1, 11, db::TDateTime{today.days + 0.3});  // other line
    auto p = screen();
    p->atualizarProdutos(10);
    goTo(*p, "P5");
    EXPECT_EQ(p->MainTable.value("EXISTENTES").asDouble(), 2);
    // Id 4 has P6's family but product 5, so a match on family alone would give 1 here.
    goTo(*p, "P6");
    EXPECT_EQ(p->MainTable.value("EXISTENTES").asDouble(), 0);
}

TEST_P(ProductListTest, OrderModeListsTheChosenOrderOnlyAndZeroMeansEveryOrder) {
    setModes(false, true);
    auto p = screen();
    p->openOrders();
    EXPECT_EQ(p->Q_OP.recordCount(), 2u);
    EXPECT_EQ(p->orderKey.asDouble(), 100);  // the first by priority
    EXPECT_EQ(p->Q_OP.value("DESCRICAO").asString(), "100 - Picanha");
    // The new key does nothing by itself; the refresh below applies it.
    p->orderKey = 200.0;
    p->atualizarProdutos(10);
    ASSERT_EQ(p->MainTable.recordCount(), 1u);
    EXPECT_EQ(p->MainTable.value("CODIGO_PRODUTO").asString(), "P6");

    // Closed orders are not offered; with none left the key is 0, which lists every order.
    exec("update kirva_pcp.tabela_pcp set data_encerramento = sysdate");
    // Reading the orders again also replaces the key 200 chosen above, which no longer has an open
    // order behind it.
    p->openOrders();
    EXPECT_TRUE(p->Q_OP.isEmpty());
    EXPECT_EQ(p->orderKey.asDouble(), 0);
    p->atualizarProdutos(10);
    // Closing an order removes it from the choice of orders only: its products are still listed.
    EXPECT_EQ(p->MainTable.recordCount(), 2u);
}

// P5's boxes come from kilos divided by the net weight, so a weight of 0 makes the query itself
// fail. Both backends must report it with the same words, and the list must not stay half open.
TEST_P(ProductListTest, WeighedProductOfZeroWeightIsRefusedWithTheDivisionError) {
    exec("update kirva_ven.produto set peso_liquido = 0 where sequencial_produto = 5");
    auto p = screen();
    try {
        p->atualizarProdutos(10);
        ADD_FAILURE() << "the list opened";
    } catch (const db::DbError& e) {
        EXPECT_NE(std::string(e.what()).find("division by zero"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(p->MainTable.active());
}

// Comma and point both serve as the decimal sign and outer blanks are ignored. Blank text is an
// error too, not a margin of 0.
TEST_P(ProductListTest, MarginTextIsANumberOrAConversionError) {
    EXPECT_EQ(marginFromText("10"), 10);
    EXPECT_EQ(marginFromText(" 2,5 "), 2.5);
    EXPECT_EQ(marginFromText("2.5"), 2.5);
    for (const char* bad : {"", "  ", "dez", "10%", "1,2,3"}) {
        EXPECT_ANY_THROW(marginFromText(bad)) << bad;
    }
}

// Tests of the pieces table, with the line in pieces mode from the start.
class PiecesTest : public ProductFixture {
protected:
    void SetUp() override {
        ProductFixture::SetUp();
        // A skip in the base SetUp leaves only that function, so without this check the next line
        // would use a database that was never set up.
        if (IsSkipped()) return;
        setModes(true);
    }
    // Sums the labels stored for a product on one day. A sum over no rows is null, which becomes
    // -1, so "no sizes stored" differs from "sizes stored with 0 labels".
    double labelsOn(double produto, db::TDateTime data) {
        db::Query q = query(
            "select nvl(sum(quantidade_etiquetas), -1) from kirva_pcp.produto_pecas "
            "where sequencial_produto = :p and trunc(data_programacao) = :d");
        q.bindFloat("p", produto).bindDate("d", data);
        q.open();
        return q.field(std::size_t{0}).asDouble();
    }
};

// Today has no sizes, so they come from yesterday, the latest earlier day: 10 and 12. The 8 of two
// days ago and the 14 of tomorrow are not taken.
TEST_P(PiecesTest, OpeningADayCopiesTheLatestEarlierSizesAndResetsOtherDays) {
    const db::TDateTime twoDaysAgo{today.days - 2}, yesterday{today.days - 1}, tomorrow{today.days + 1};
    addPieces(5, 8, 4, twoDaysAgo);
    addPieces(5, 10, 2, yesterday);
    addPieces(5, 12, 3, yesterday);
    addPieces(5, 14, 7, tomorrow);
    auto p = screen();
    p->atualizarProdutos(10);  // the first product (P5) is current
    ASSERT_EQ(p->Q_QtdePecas.recordCount(), 2u);
    EXPECT_EQ(p->Q_QtdePecas.valueAt(0, 2).asDouble(), 10);
    EXPECT_EQ(p->Q_QtdePecas.valueAt(1, 2).asDouble(), 12);
    EXPECT_EQ(labelsOn(5, today), 0);
    // These days held 5, 4 and 7 labels. A result of 0 rather than -1 shows that their rows stay
    // and only the label counts are cleared.
    EXPECT_EQ(labelsOn(5, yesterday), 0);
    EXPECT_EQ(labelsOn(5, twoDaysAgo), 0);
    EXPECT_EQ(labelsOn(5, tomorrow), 0);
    EXPECT_EQ(p->MainTable.value("GERAR").asDouble(), 0);

    // A product that never had sizes stays empty.
    goTo(*p, "P6");
    EXPECT_TRUE(p->Q_QtdePecas.isEmpty());
    EXPECT_EQ(labelsOn(6, today), -1);
}

// Follows the total through each write: 2 + 3 = 5, then 4 + 3 = 7 after the edit, then 3 once the
// edited row is deleted.
TEST_P(PiecesTest, EverySaveAndDeleteIsWrittenAtOnceAndTotalsTheLabels) {
    auto p = screen();
    p->atualizarProdutos(10);
    db::Dataset& pecas = p->Q_QtdePecas;
    ASSERT_TRUE(pecas.isEmpty());
    for (const auto& [tamanho, etiquetas] : {std::pair{10.0, 2.0}, std::pair{12.0, 3.0}}) {
        pecas.append();
        // A new row starts with 0 pieces and already carries the current product, so the caller
        // fills in only the size and the label count.
        EXPECT_EQ(pecas.value("QUANTIDADE_PECAS").asDouble(), 0);
        EXPECT_EQ(pecas.value("SEQUENCIAL_PRODUTO").asDouble(), 5);
        pecas.setValue("QUANTIDADE_PECAS", tamanho);
        pecas.setValue("QUANTIDADE_ETIQUETAS", etiquetas);
        pecas.post();
    }
    // The post alone has reached the database; no separate apply step is left to the caller.
    EXPECT_FALSE(pecas.updatesPending());
    EXPECT_EQ(p->MainTable.value("GERAR").asDouble(), 5);
    EXPECT_EQ(labelsOn(5, today), 5);

    // An edit saves under a fresh id; the old one is gone.
    pecas.first();
    // Must be read before the edit, since the post replaces the id in the current row.
    const double oldId = pecas.value("ID_PRODUTO_PECAS").asDouble();
    pecas.setValue("QUANTIDADE_ETIQUETAS", 4.0);
    pecas.post();
    const double newId = pecas.value("ID_PRODUTO_PECAS").asDouble();
    EXPECT_NE(newId, oldId);
    EXPECT_EQ(scalar("select count(*) from kirva_pcp.produto_pecas where id_produto_pecas = " +
                     db::Value::formatNumber(oldId))
                  .asDouble(),
              0);
    EXPECT_EQ(p->MainTable.value("GERAR").asDouble(), 7);

    // The edited row is still current after its post, so this removes the 4 labels of size 10 and
    // leaves the 3 of size 12.
    pecas.deleteRecord();
    EXPECT_EQ(p->MainTable.value("GERAR").asDouble(), 3);
    EXPECT_EQ(labelsOn(5, today), 3);
    EXPECT_EQ(scalar("select count(*) from kirva_pcp.produto_pecas").asDouble(), 1);
}

// closeLists drops both lists and raises vAtualiza, so rows of the old date cannot be worked on
// under the new one.
TEST_P(PiecesTest, ADateChangeClosesBothListsUntilTheNextRefresh) {
    addPieces(5, 10, 2, today);
    auto p = screen();
    p->atualizarProdutos(10);
    EXPECT_EQ(p->MainTable.value("GERAR").asDouble(), 2);
    p->programmingDate = db::TDateTime{today.days + 1};
    p->closeLists();
    EXPECT_FALSE(p->MainTable.active());
    EXPECT_FALSE(p->Q_QtdePecas.active());
    EXPECT_TRUE(p->vAtualiza);
    p->atualizarProdutos(10);  // no programme tomorrow
    EXPECT_TRUE(p->MainTable.isEmpty());
    // With no product listed for tomorrow, no pieces day is opened, so the clearing of other days
    // does not run and today's 2 labels survive.
    EXPECT_EQ(labelsOn(5, today), 2);  // nothing was reset
}

// A TEST_P suite runs only when instantiated, so each fixture class needs its own line here.
KIRVA_INSTANTIATE_BACKENDS(ProductListTest);
KIRVA_INSTANTIATE_BACKENDS(PiecesTest);

}  // namespace

}  // namespace kirva::prelabel::test
