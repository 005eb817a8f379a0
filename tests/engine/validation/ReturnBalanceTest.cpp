// Raw-material return balance: the boning input of the order's production
// orders, in the piece types the returned product may go back as, less what
// has been returned; the production order with the largest balance decides.

#include "ValidationFixture.h"

namespace kirva::engine::test {
namespace {

using db::Value;

class ReturnBalanceTest : public ValidationTest {
protected:
    void SetUp() override {
        ValidationTest::SetUp();
        if (IsSkipped()) return;
        startOrder(kOrder);
        exec("insert into kirva_pcp.tabela_pcp (id_tabela_pcp, codigo_empresa) values (70, 1)");
        startOrder(70);  // started, without production orders
        // Product 100 goes back as 'BOV' for company 1 ('SUI' only for company 2).
        exec("insert into kirva_pcp.parametros (id_parametros, codigo_empresa) values (1, 1)");
        exec("insert into kirva_pcp.parametros (id_parametros, codigo_empresa) values (2, 2)");
        exec(
            "insert into kirva_pcp.parametros_produto_retorno (id_parametros, sequencial_produto, "
            "tipo_peca_retorno) values (1, 100, 'BOV')");
        exec(
            "insert into kirva_pcp.parametros_produto_retorno (id_parametros, sequencial_produto, "
            "tipo_peca_retorno) values (2, 100, 'SUI')");
        exec(
            "insert into kirva_ven.produto (sequencial_produto, codigo_produto, tipo_peca) values (900, "
            "'MP900', "
            "'BOV')");
        exec(
            "insert into kirva_ven.produto (sequencial_produto, codigo_produto, tipo_peca) values (901, "
            "'MP901', "
            "'SUI')");
        // Production order 60: 80 kg of BOV (and 40 kg of SUI), 30 kg returned: 50 kg.
        // Production order 61: 40 kg of BOV, nothing returned: 40 kg.
        for (const char* op : {"60", "61"})
            exec(std::string(
                     "insert into kirva_pcp.ordem_producao (id_ordem_producao, id_tabela_pcp) values (") +
                 op + ", 50)");
        for (const char* weighing : {"(60, 900, 45)", "(60, 900, 35)", "(60, 901, 40)", "(61, 900, 40)"})
            exec(std::string(
                     "insert into kirva_pec.pesagem_desossa (id_ordem_producao, sequencial_produto, peso) "
                     "values ") +
                 weighing);
        exec(
            "insert into kirva_pec.entrada_desossa_retorno (id_ordem_producao, peso_retorno) values (60, "
            "20)");
        exec(
            "insert into kirva_pec.entrada_desossa_retorno (id_ordem_producao, peso_retorno) values (60, "
            "10)");
    }
};

std::function<void(TEtiqueta&)> returning(double retorno, double order = kOrder, double product = 100) {
    return [=](TEtiqueta& e) {
        e.etiquetaRetornoMateriaPrima = true;
        e.origemProcessoLinha = "T";  // no order-data group
        e.pesoRetornoMateriaPrima = retorno;
        e.idTabelaPcp = Value(order);
        e.sequencialProduto = product;
    };
}

std::string noBalance(const std::string& missing) {
    return "Atenção! Não há saldo para realizar o Retorno de Estoque. Para esta operação é necessário que "
           "exista "
           "ao menos " +
           missing + "Kg lançados na Entrada da Produção !";
}

TEST_P(ReturnBalanceTest, TheLargestBalanceMustCoverTheReturn) {
    check({{"exactly the balance", returning(50), passes()},
           {"half a kilo more", returning(50.5), rejects(noBalance("0.500"), 25)},
           {"far more", returning(1234.5678), rejects(noBalance("1,184.568"), 25)},
           {"order without production orders", returning(5000, 70), passes()},
           {"product without return parameters", returning(5000, kOrder, 101), passes()},
           {"statement fails", returning(5000), passes(), "kirva_pec.entrada_desossa_retorno"}});
}

TEST_P(ReturnBalanceTest, ItRunsForALabelAlreadyRefused) {
    TEtiqueta e = validRequest();
    returning(60)(e);
    e.origemProcessoLinha = "";
    e.numeroLote = 1;  // unknown lot: refused by the order-data group
    const Outcome outcome = validate(e);
    EXPECT_FALSE(outcome.valid);
    ASSERT_EQ(outcome.rejections.size(), 2u);
    EXPECT_EQ(outcome.rejections[0].text, "Informe o Lote!");
    EXPECT_EQ(outcome.rejections[1].text, noBalance("10.000"));
}

KIRVA_INSTANTIATE_BACKENDS(ReturnBalanceTest);

}  // namespace
}  // namespace kirva::engine::test
