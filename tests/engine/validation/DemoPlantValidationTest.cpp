// The demo plant's validation cases behave as the supervisor is told they do.

#include "db/Query.h"
#include "engine/TEtiqueta.h"
#include "engine/validation/TesteiraValidation.h"
#include "schema/Schema.h"
#include "support/DatabaseFixture.h"

namespace kirva::engine::test {
namespace {

using db::Value;

// Runs the validation against the installed demo plant to pin the figures its cases rely on. The
// helpers find ids by product code, box builds a request from them, and refusals validates it and
// returns the texts shown. Tests usually validate at the accepted limit and then just past it, on
// the same database, so a state change made by one run is seen by the next.
class DemoPlantValidationTest : public kirva::test::DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        if (IsSkipped()) return;
        schema::installDemoPlant(*connection);
    }
    double id(const std::string& sql) { return scalar(sql).asDouble(); }
    double product(const std::string& code) {
        return id("select sequencial_produto from kirva_ven.produto where codigo_produto = '" + code + "'");
    }
    double itemOf(const std::string& code) {
        // A product may stand on several order items; max picks the one with the highest id, so
        // the choice is repeatable.
        return id(
            "select max(id_item_tabela_pcp) from kirva_pcp.item_tabela_pcp where sequencial_produto = " +
            Value::formatNumber(product(code)));
    }
    double orderOf(double item) {
        return id("select id_tabela_pcp from kirva_pcp.item_tabela_pcp where id_item_tabela_pcp = " +
                  Value::formatNumber(item));
    }
    // A box of the product on its order item, passing the order-data group.
    TEtiqueta box(const std::string& code) {
        TEtiqueta e;
        // The dates come from the database's clock, the same one refusals passes to the
        // validation, so a clock difference on the test machine cannot make the box expire.
        const db::TDateTime now = scalar("select sysdate from dual").asDateTime();
        e.sequencialProduto = product(code);
        e.codigoProduto = code;
        e.idItemTabelaPcp = Value(itemOf(code));
        // The order is derived from the item, so the two belong together.
        e.idTabelaPcp = Value(orderOf(itemOf(code)));
        // Takes a lot number that exists, as the lot check requires.
        e.numeroLote = id("select max(numero_lote) from kirva_pcp.parametro_lote");
        e.qtdPC = 1;
        e.qtdEtiquetas = 1;
        e.pesoLiquido = 15;
        e.dataProducao = now;
        e.dataValidade = db::TDateTime{now.days + 30};
        return e;
    }
    std::vector<std::string> refusals(const TEtiqueta& e) {
        std::vector<std::string> texts;
        // The callback collects the texts in the order they are raised; an empty result means that
        // no refusal was reported.
        validation::TesteiraValidation validation(
            e, "data_base", [&](const validation::Rejection& r) { texts.push_back(r.text); });
        validation.run(scalar("select sysdate from dual").asDateTime());
        return texts;
    }
};

TEST_P(DemoPlantValidationTest, PorkLoinsAreTracedToTheHalfCarcassesBoned) {
    TEtiqueta e = box("3001");
    e.validaPcPrdRastreabilidade = true;
    e.qtdPC = 2;
    EXPECT_TRUE(refusals(e).empty());
    // Two pieces passed above, and the message still gives 2 as remaining: validating a box does
    // not use up the quantity.
    e.qtdPC = 4;
    const auto texts = refusals(e);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NE(texts[0].find("informada (4) ultrapassou a quantidade restante possível(2)"),
              std::string::npos);
}

TEST_P(DemoPlantValidationTest, TheTenderloinItemTakesOneMoreBoxAndClosesPastItsTarget) {
    TEtiqueta e = box("1004");
    e.OrdemProducaoGenerica = true;
    // Kept as text because the state is read again after each run, to see what the validation
    // wrote.
    const std::string state = "select situacao from kirva_pcp.item_tabela_pcp where id_item_tabela_pcp = " +
                              Value::formatNumber(itemOf("1004"));
    EXPECT_TRUE(refusals(e).empty());  // 300 + 15 kg: at the target plus 5%
    EXPECT_EQ(scalar(state).asString(), "A");
    // 300 + 16 = 316 kg goes past the limit of 315 kg (300 plus 5%), so this run closes the item.
    e.pesoLiquido = 16;
    EXPECT_TRUE(refusals(e).empty());  // the box that passes it is still accepted
    EXPECT_EQ(scalar(state).asString(), "C");
    // The same box is now refused because of the state stored by the run before, not because of
    // its weight.
    EXPECT_EQ(refusals(e), std::vector<std::string>{"Item já concluído!"});
}

TEST_P(DemoPlantValidationTest, TheWaitingProgrammeIsNotStarted) {
    TEtiqueta e = box("3004");
    e.utilizaRendimento = true;
    e.origemProcessoLinha = "D";
    // Comparing the whole list also shows that no second message follows.
    EXPECT_EQ(refusals(e),
              std::vector<std::string>{"Ordem de Produção não Iniciada pelo Controle de Produção!"});
}

TEST_P(DemoPlantValidationTest, TheTraceableReceiptHasFortyKilogramsLeft) {
    TEtiqueta e = box("1002");
    e.idRastreioOrigem = Value(1.0);
    // 500 kg received less 460 kg produced leaves 40 kg. Exactly 40 passes and 40.5 is refused, so
    // the bound is inclusive.
    e.pesoLiquido = 40;
    EXPECT_TRUE(refusals(e).empty());
    e.pesoLiquido = 40.5L;
    const auto texts = refusals(e);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NE(
        texts[0].find("recepcionada: 500.00 Kg, Quantidade Produzida 460.00 Kg. Ordem de Recebimento 1 de "),
        std::string::npos)
        << texts[0];
}

TEST_P(DemoPlantValidationTest, HalfCarcassesGoBackAgainstThePorkOrdersBoningInput) {
    TEtiqueta e = box("3001");
    // The box was built for 3001 to obtain the pork order and item; only the product id is
    // switched to the half-carcass being returned.
    e.sequencialProduto = product("9030");
    e.origemProcessoLinha = "T";
    e.etiquetaRetornoMateriaPrima = true;
    e.pesoRetornoMateriaPrima = 950;  // 1100 kg boned, 150 kg returned
    EXPECT_TRUE(refusals(e).empty());
    // 1100 - 150 = 950 kg can go back, so 1000 kg is 50 kg too much, the amount the message asks
    // for.
    e.pesoRetornoMateriaPrima = 1000;
    EXPECT_EQ(refusals(e),
              std::vector<std::string>{
                  "Atenção! Não há saldo para realizar o Retorno de Estoque. Para esta operação é "
                  "necessário que exista ao menos 50.000Kg lançados na Entrada da Produção !"});
}

KIRVA_INSTANTIATE_BACKENDS(DemoPlantValidationTest);

}  // namespace
}  // namespace kirva::engine::test
