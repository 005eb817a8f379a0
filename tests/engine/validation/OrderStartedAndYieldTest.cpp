// Production order started (for yield-controlled boning and for return labels)
// and the yield parameter of the product's family.

#include "ValidationFixture.h"

namespace kirva::engine::test {
namespace {

using db::Value;

// Seeds one order for each state the order check tells apart, and two products that differ in
// whether their family has a raw material. The base SetUp runs first because these rows build on
// its own, and a skipped test leaves before it touches the database.
class OrderStartedAndYieldTest : public ValidationTest {
protected:
    void SetUp() override {
        ValidationTest::SetUp();
        if (IsSkipped()) return;
        startOrder(kOrder);
        // Order 70 never started, 71 paused, 72 started and then closed.
        for (int order : {70, 71, 72})
            exec("insert into kirva_pcp.tabela_pcp (id_tabela_pcp, codigo_empresa) values (" +
                 std::to_string(order) + ", 1)");
        // An order counts as started while its history row has no end. Order 71 gets an open row
        // here and the update then fills data_fim, so it has a history but nothing running.
        startOrder(71);
        exec(
            "update kirva_pcp.historico_horas_tabela_pcp set data_fim = data_inicio where id_tabela_pcp = "
            "71");
        // The history row of 72 stays open, so data_encerramento alone sets it apart from a
        // started order.
        startOrder(72);
        exec("update kirva_pcp.tabela_pcp set data_encerramento = sysdate where id_tabela_pcp = 72");
        // Product 100 (group 7 of family 6) is made from material 5, which is product 100 itself;
        // product 101 (group 8 of family 9) has no raw material.
        exec("insert into kirva_pcp.grupo (id_grupo, id_familia) values (7, 6)");
        exec("insert into kirva_pcp.familia (id_familia) values (6)");
        exec("insert into kirva_pcp.familia_materia_prima (id_familia, codigo_material) values (6, 5)");
        exec(
            "insert into kirva_ven.produto (sequencial_produto, codigo_produto, id_grupo) values (101, "
            "'P101', 8)");
        exec("insert into kirva_pcp.grupo (id_grupo, id_familia) values (8, 9)");
        exec("insert into kirva_pcp.familia (id_familia) values (9)");
    }
};

// Turns the yield check on for a label of the given order. The returned function keeps origem and
// operacao as pointers, so pass literals or strings that outlive it.
std::function<void(TEtiqueta&)> yield(double order, const char* origem = "D", const char* operacao = "") {
    return [=](TEtiqueta& e) {
        e.utilizaRendimento = true;
        e.origemProcessoLinha = origem;
        e.operacaoProcessoTela = operacao;
        e.idTabelaPcp = Value(order);
    };
}

const char* const kNotStarted = "Ordem de Produção não Iniciada pelo Controle de Produção!";

TEST_P(OrderStartedAndYieldTest, YieldControlledBoningNeedsAStartedOrder) {
    // Order 70 is refused by default, so its passes show what lifts the check: the RE screen, an
    // origin other than upper-case D, yield switched off, or a history table that cannot be read.
    // Order number 0 counts as not informed and has its own message and font size.
    check({{"started", yield(kOrder), passes()},
           {"never started", yield(70), rejects(kNotStarted, 25)},
           {"paused", yield(71), rejects(kNotStarted, 25)},
           {"closed", yield(72), rejects(kNotStarted, 25)},
           {"no order", yield(0), rejects("Ordem de Produção não informada!\rÉ necessário Informar!", 24)},
           {"re-labelling screen", yield(70, "D", "RE"), passes()},
           {"reprocessing screen", yield(70, "D", "RP"), rejects(kNotStarted, 25)},
           {"not a boning line", yield(70, "d"), passes()},
           {"yield off", [](TEtiqueta& e) { yield(70)(e), e.utilizaRendimento = false; }, passes()},
           {"state unknown", yield(70), passes(), "kirva_pcp.historico_horas_tabela_pcp"}});
}

TEST_P(OrderStartedAndYieldTest, AReturnLabelNeedsAStartedOrder) {
    auto returning = [](double order) {
        return [=](TEtiqueta& e) {
            e.etiquetaRetornoMateriaPrima = true;
            e.origemProcessoLinha = "T";  // no order-data group
            e.idTabelaPcp = Value(order);
        };
    };
    check({{"started", returning(kOrder), passes()},
           {"never started", returning(70), rejects(kNotStarted, 25)},
           {"state unknown", returning(70), passes(), "kirva_pcp.historico_horas_tabela_pcp"}});
}

TEST_P(OrderStartedAndYieldTest, YieldParameterForProducingLabels) {
    const std::string missing =
        "Rendimento ativado!!!\rProduto P101 não possui \"parâmetro de rendimento\" cadastrado.\rProcesso "
        "abortado!";
    auto product = [](double sequencial, const char* codigo, int producao) {
        return [=](TEtiqueta& e) {
            // Using the started order keeps the order check quiet, so the refusal expected below
            // is the yield parameter's.
            yield(kOrder)(e);
            e.sequencialProduto = sequencial;
            e.codigoProduto = codigo;
            e.producao = producao;
        };
    };
    // The code goes in as " P101 " and must come out in the message without its blanks. The last
    // two cases keep the product without a raw material and pass because producao is 0 or because
    // the lookup fails.
    check({{"family with a raw material", product(100, "P100", 1), passes()},
           {"family without one", product(101, " P101 ", 1), rejects(missing, 25)},
           {"not a production label", product(101, "P101", 0), passes()},
           {"statement fails", product(101, "P101", 1), passes(), "kirva_pcp.familia_materia_prima"}});
}

KIRVA_INSTANTIATE_BACKENDS(OrderStartedAndYieldTest);

}  // namespace
}  // namespace kirva::engine::test
