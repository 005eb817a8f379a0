// Traceable origin balance: item 1 of receipt 1 (10/03/2026) received 100 kg
// and has produced 60 kg, 40 kg left; kilogram balances only are weighed.

#include "ValidationFixture.h"

namespace kirva::engine::test {
namespace {

using db::Value;

// Seeds three received items with equal weights and different units, so one expected text serves
// them all apart from the item number.
class OriginBalanceTest : public ValidationTest {
protected:
    void SetUp() override {
        ValidationTest::SetUp();
        if (IsSkipped()) return;
        exec(
            "insert into kirva_ven.recepcao_produto (id_recepcao_produto, codigo_empresa, data_recepcao) "
            "values (1, 1, to_date('10/03/2026 08:15', 'dd/mm/yyyy hh24:mi'))");
        // The same balance kept in KG, in kg and in boxes.
        const char* units[] = {"KG", "kg", "CX"};
        // Item 1 becomes product 901 in KG, item 2 product 902 in kg and item 3 product 903 in CX.
        for (int item = 1; item <= 3; ++item) {
            const std::string id = std::to_string(item), product = std::to_string(900 + item);
            exec(
                "insert into kirva_ven.produto (sequencial_produto, codigo_produto, codigo_unidade_medida) "
                "values (" +
                product + ", 'MP" + product + "', '" + units[item - 1] + "')");
            exec(
                "insert into kirva_pcp.recepcao_item_rastreado (id_recepcao_item_rastreado, "
                "id_recepcao_produto, "
                "sequencial_produto) values (" +
                id + ", 1, " + product + ")");
            // Received and produced weight share the lot entry table. These two rows of 50 kg
            // carry both the receipt item and the origin and make up the 100 kg received; the rows
            // of 35 and 25 kg below carry the origin alone and make up the 60 kg produced.
            for (int box = 0; box < 2; ++box)
                addLotEntry(900 + item, 50, 1, 0, 0, ", id_item_recepcao_produto, id_rastreio_origem",
                            ", " + id + ", " + id);
            for (double peso : {35.0, 25.0})
                addLotEntry(100, peso, 1, kOrder, kItem, ", id_rastreio_origem", ", " + id);
        }
    }
};

std::function<void(TEtiqueta&)> fromOrigin(Value origem, long double peso) {
    return [=](TEtiqueta& e) {
        e.idRastreioOrigem = origem;
        e.pesoLiquido = peso;
    };
}

// The net weight of 1000 kg is far above the 40 kg left, so a return can pass only if
// pesoRetornoMateriaPrima is the weight compared.
std::function<void(TEtiqueta&)> returnFromOrigin(double origem, double retorno) {
    return [=](TEtiqueta& e) {
        fromOrigin(Value(origem), 1000)(e);
        e.etiquetaRetornoMateriaPrima = true;
        e.pesoRetornoMateriaPrima = retorno;
        e.origemProcessoLinha = "T";  // no order-data group
    };
}

std::string insufficient(int item) {
    return "Atenção! Saldo a produzir insuficiente! Quantidade recepcionada: 100.00 Kg, Quantidade Produzida "
           "60.00 Kg. Ordem de Recebimento 1 de 10/03/2026 ID. Rastreio: " +
           std::to_string(item);
}

TEST_P(OriginBalanceTest, TheLabelMayTakeWhatTheItemHasLeft) {
    startOrder(kOrder);  // return labels need a started order
    // The limit is inclusive: 60 + 40 = 100 passes, 60 + 40.01 does not. An unknown or null origin
    // has no balance to exceed, so even 1000 kg passes.
    check({{"exactly what is left", fromOrigin(Value(1.0), 40), passes()},
           {"more than is left", fromOrigin(Value(1.0), 40.01L), rejects(insufficient(1), 18)},
           {"unit in lower case", fromOrigin(Value(2.0), 40.01L), rejects(insufficient(2), 18)},
           {"a balance in boxes is not weighed", fromOrigin(Value(3.0), 1000), passes()},
           {"unknown item", fromOrigin(Value(99.0), 1000), passes()},
           {"no origin", fromOrigin(Value::null(), 1000), passes()},
           {"return of what is left", returnFromOrigin(1, 40), passes()},
           {"return of more", returnFromOrigin(1, 40.5), rejects(insufficient(1), 18)}});
}

TEST_P(OriginBalanceTest, ABalanceThatCannotBeReadIsNotAValidationOutcome) {
    TEtiqueta e = validRequest();
    fromOrigin(Value(1.0), 1)(e);
    // The handle must be named: it keeps the table renamed until the end of the scope, while a
    // discarded temporary would restore it before validate runs. One kilogram fits the balance, so
    // the exception can be put down to the failed read.
    const auto hidden = hide("kirva_pcp.recepcao_item_rastreado");
    EXPECT_THROW(validate(e), std::exception);
}

KIRVA_INSTANTIATE_BACKENDS(OriginBalanceTest);

}  // namespace
}  // namespace kirva::engine::test
