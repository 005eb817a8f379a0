// Generic order quantity: the label that takes an item past its target plus
// tolerance closes the item and is still accepted, unless it is a
// raw-material return label; boxes count for unit products, weight otherwise.

#include <map>

#include "ValidationFixture.h"

namespace kirva::engine::test {
namespace {

using db::Value;

// Checks both results of the quantity check: the verdict on the label and the item state left in
// the database. Each test seeds items with a target, a tolerance and boxes already entered,
// validates labels against them, and then reads the state back. Both are needed, since an accepted
// label can close its item, and a refused return label closes it too.
class GenericOrderQuantityTest : public ValidationTest {
protected:
    // Item `item` of order 50 for product 100, target and tolerance (%), with `entries` boxes of `peso` kg.
    void item(double item, double target, double tolerance, int entries, double peso) {
        // The item starts open, so a later C can only come from the validation.
        addOrderItem(item, 100, "A");
        db::Query q = query(
            "update kirva_pcp.item_tabela_pcp set quantidade_produzir = :alvo, tolerancia = :tol "
            "where id_item_tabela_pcp = :item");
        q.bindFloat("alvo", target).bindFloat("tol", tolerance).bindFloat("item", item).execute();
        // With zero entries the item has no boxes at all, which is a case of its own below.
        for (int i = 0; i < entries; ++i) addLotEntry(100, peso, 1, kOrder, item);
    }
    std::string state(double item) {
        // to_string writes 61 as 61.000000, which still equals the id as a number.
        return scalar("select situacao from kirva_pcp.item_tabela_pcp where id_item_tabela_pcp = " +
                      std::to_string(item))
            .asString();
    }
};

// The arguments are captured by value because the returned function runs after this call has
// ended.
std::function<void(TEtiqueta&)> label(double item, long double peso, const char* unidade = "KG") {
    return [=](TEtiqueta& e) {
        e.OrdemProducaoGenerica = true;
        e.idItemTabelaPcp = Value(item);
        e.pesoLiquido = peso;
        e.unidadeMedidaProduto = unidade;
    };
}

std::function<void(TEtiqueta&)> returnLabel(double item, double retorno, int labels,
                                            const char* unidade = "KG") {
    return [=](TEtiqueta& e) {
        // Sets an ordinary 10 kg label first, then adds the return fields; the return weight is
        // separate from that 10 kg.
        label(item, 10, unidade)(e);
        e.etiquetaRetornoMateriaPrima = true;
        e.pesoRetornoMateriaPrima = retorno;
        e.qtdEtiquetas = labels;
    };
}

TEST_P(GenericOrderQuantityTest, TheLabelPastTheTargetClosesTheItem) {
    // Each case gets its own item, because closing a shared one would change the result of the
    // next case.
    item(61, 100, 5, 2, 50);  // 100 kg of 105 kg
    item(62, 100, 5, 2, 50);
    item(63, 10, 0, 10, 1);  // 10 boxes of 10
    item(64, 10, 0, 9, 1);
    item(65, 10, 0, 0, 0);
    item(66, 100, 0, 8, 10);  // 80 kg of 100 kg
    item(67, 10, 0, 8, 1);    // 8 boxes of 10
    item(68, 100, 5, 2, 50);
    item(69, 100, 5, 2, 50);
    const Expected returnRefused =
        rejects("Peso do retorno Matéria-Prima, ultrapassou o item programado na OP!", 35);
    // By weight, 100 + 6 passes 105 and closes, while 100 + 5 does not. By unit, 10 + 1 boxes pass
    // 10 whatever the 99 kg. For returns, 80 + 30 kg passes 100, and 8 + 3 labels pass 10. An item
    // without boxes stays open even at 999 kg.
    check(
        {{"6 kg past 105 kg", label(61, 6), passes()},
         {"5 kg up to 105 kg", label(62, 5), passes()},
         {"the 11th box of 10", label(63, 99, "U"), passes()},
         {"the 10th box of 10", label(64, 99, "U"), passes()},
         {"no box of the item yet", label(65, 999), passes()},
         {"return weight past the target", returnLabel(66, 30, 1), returnRefused},
         {"return labels past the target", returnLabel(67, 1, 3, "U"), returnRefused},
         {"switched off", [](TEtiqueta& e) { label(68, 60)(e), e.OrdemProducaoGenerica = false; }, passes()},
         {"statement fails", label(69, 60), passes(), "kirva_pcp.lote_entrada"}});
    // Items 66 and 67 are closed although their labels were refused; 68 and 69 stay open because
    // the check was off or its statement failed.
    const std::map<double, std::string> expected = {{61, "C"}, {62, "A"}, {63, "C"}, {64, "A"}, {65, "A"},
                                                    {66, "C"}, {67, "C"}, {68, "A"}, {69, "A"}};
    for (const auto& [id, situacao] : expected) EXPECT_EQ(state(id), situacao) << "item " << id;
}

TEST_P(GenericOrderQuantityTest, TheNextLabelOfAClosedItemIsRefusedAsConcluded) {
    item(61, 100, 5, 2, 50);
    TEtiqueta e = validRequest();
    label(61, 6)(e);
    expect(validate(e), passes());
    // The first run closed the item at 106 kg of 105, so the same label now meets the item state
    // check.
    expect(validate(e), rejects("Item já concluído!", 35));
}

KIRVA_INSTANTIATE_BACKENDS(GenericOrderQuantityTest);

}  // namespace
}  // namespace kirva::engine::test
