// Traceability piece balance: the pieces the heads that entered production
// still allow (R), each source of heads and of labelled pieces in its own
// order, then the outcomes against the pieces of the box and the labels of a
// return run.

#include "ValidationFixture.h"

namespace kirva::engine::test {
namespace {

using db::Value;

// Builds orders, weighings, carcasses and sales orders from which the remaining pieces R follow.
// In outline, R is heads times the item's pieces per head, less the pieces already labelled. The
// helpers derive ids from the numbers passed in, so callers keep their ranges apart.
class TraceabilityBalanceTest : public ValidationTest {
protected:
    void SetUp() override {
        ValidationTest::SetUp();
        if (IsSkipped()) return;
        exec(
            "insert into kirva_pcp.linha_producao (id_linha_producao, codigo_empresa, tipo_processo) "
            "values (11, 1, 'M')");
        // Raw material of group 7 (product 900) and a weighed product that is not (901).
        exec("insert into kirva_pcp.grupo_materia_prima (id_grupo, sequencial_produto) values (7, 900)");
        // Products 110 to 112 share group 7 with the labelled product 100, 120 and 121 form group
        // 8, and 130 is in group 9. The cases below rely on this grouping.
        for (const char* product :
             {"(900, 'MP900', 1)", "(901, 'MP901', 1)", "(110, 'P110', 7)", "(111, 'P111', 7)",
              "(112, 'P112', 7)", "(120, 'P120', 8)", "(121, 'P121', 8)", "(130, 'P130', 9)"})
            exec(std::string(
                     "insert into kirva_ven.produto (sequencial_produto, codigo_produto, id_grupo) values ") +
                 product);
    }

    // Order `order` on line 10 (boning) or 11 (carcasses), programmed `daysAgo`, with the
    // item order + 1 of product 100 at `fator` pieces per head and production order order + 2.
    double tracedOrder(double order, double line, Value fator = Value(2.0), int daysAgo = 0) {
        // Order 100 yields item 101 and production order 102. The item id is returned because it
        // is what a label refers to. The factor is a Value so that a case can leave it null.
        db::Query q = query(
            "insert into kirva_pcp.tabela_pcp (id_tabela_pcp, codigo_empresa, id_linha_producao, "
            "data_programacao) values (:t, 1, :line, :dia)");
        q.bindFloat("t", order).bindFloat("line", line).bindDateTime("dia", day(daysAgo)).execute();
        addOrderItem(order + 1, 100, "A", 0, order);
        // addOrderItem does not write the factor, so it is set afterwards, once the item row
        // exists.
        db::Query f = query(
            "update kirva_pcp.item_tabela_pcp set fator_rastreabilidade_desossa = :f "
            "where id_item_tabela_pcp = :i");
        f.bind("f", db::ParamType::Float, fator).bindFloat("i", order + 1).execute();
        exec("insert into kirva_pcp.ordem_producao (id_ordem_producao, id_tabela_pcp) values (" +
             Value::formatNumber(order + 2) + ", " + Value::formatNumber(order) + ")");
        return order + 1;
    }
    // Adds one row per head to production order `order + 2`, the one tracedOrder creates. The 40
    // kg play no part in the expected results, which follow from the number of rows.
    void weighings(double order, double product, int count) {
        for (int i = 0; i < count; ++i)
            exec(
                "insert into kirva_pec.pesagem_desossa (id_ordem_producao, sequencial_produto, peso) values "
                "(" +
                Value::formatNumber(order + 2) + ", " + Value::formatNumber(product) + ", 40)");
    }
    // Another product's item in the order, with its own pieces per head.
    void otherItem(double order, double item, double product, Value fator) {
        addOrderItem(item, product, "A", 0, order);
        db::Query f = query(
            "update kirva_pcp.item_tabela_pcp set fator_rastreabilidade_desossa = :f "
            "where id_item_tabela_pcp = :i");
        f.bind("f", db::ParamType::Float, fator).bindFloat("i", item).execute();
    }
    // Counts back from the database server's date, with the time cut off, so order and slaughter
    // dates of the same `daysAgo` are equal.
    db::TDateTime day(int daysAgo) { return db::TDateTime{serverTime().datePart().days - daysAgo}; }
    // Carcasses slaughtered `daysAgo` for company 1, with their slaughter records.
    void carcasses(double first, int daysAgo, const std::vector<const char*>& classifications) {
        // `first` numbers both the purchase order and the slaughter lot, and the carcasses take
        // the ids after it: 710 with three classifications uses 711 to 713. The next call has to
        // start beyond that range.
        db::Query o = query(
            "insert into kirva_pec.ordem_compra_gado (id_ordem_compra_gado, codigo_empresa, "
            "data_abate) values (:id, 1, :dia)");
        o.bindFloat("id", first).bindDateTime("dia", day(daysAgo)).execute();
        exec("insert into kirva_pec.lote_abate (id_lote_abate, id_ordem_compra_gado) values (" +
             Value::formatNumber(first) + ", " + Value::formatNumber(first) + ")");
        double id = first;
        for (const char* classification : classifications) {
            ++id;
            exec("insert into kirva_pec.carcaca_pesagem (id_carcaca_pesagem, id_lote_abate) values (" +
                 Value::formatNumber(id) + ", " + Value::formatNumber(first) + ")");
            exec(
                "insert into kirva_pec.registro_abate (id_registro_abate, id_lote_abate, id_carcaca_pesagem, "
                "resultado_classificacao) values (" +
                Value::formatNumber(id) + ", " + Value::formatNumber(first) + ", " + Value::formatNumber(id) +
                ", '" + classification + "')");
        }
    }
    // Links item, sales order and slaughter destination, so that the destination's model decides
    // which classifications count. The item must already exist, since its row is only updated.
    void salesOrderFor(double item, double salesOrder, double destination, const char* model) {
        exec("insert into kirva_pec.destino_abate (id_destino_abate, modelo_rastreabilidade) values (" +
             Value::formatNumber(destination) + ", '" + model + "')");
        exec("insert into kirva_ven.ordem_venda (id_ordem_venda, id_destino_abate) values (" +
             Value::formatNumber(salesOrder) + ", " + Value::formatNumber(destination) + ")");
        exec("update kirva_pcp.item_tabela_pcp set id_ordem_venda = " + Value::formatNumber(salesOrder) +
             " where id_item_tabela_pcp = " + Value::formatNumber(item));
    }

    // Only the item changes: idTabelaPcp stays kOrder even when the item belongs to another order,
    // so the balance has to be found through the item.
    TEtiqueta traced(double item) {
        TEtiqueta e = validRequest();
        e.validaPcPrdRastreabilidade = true;
        e.idItemTabelaPcp = Value(item);
        return e;
    }
    // R as the refusal of a box of 100000 pieces shows it.
    std::string remaining(double item) {
        // R is not exposed directly, so it is read from the refusal text. 100000 pieces exceed
        // each balance arranged here, which makes the refusal certain. With more or fewer refusals
        // than one, a text that matches no expected value is returned.
        TEtiqueta e = traced(item);
        e.qtdPC = 100000;
        const Outcome outcome = validate(e);
        if (outcome.rejections.size() != 1) return "(no single refusal)";
        const std::string& text = outcome.rejections[0].text;
        // The 10 counts bytes, not letters: "possível(" has nine characters, but í takes two bytes
        // in UTF-8. Searching for this word also skips the earlier parentheses, which hold the
        // informed quantity.
        const auto open = text.find("possível(") + 10;
        return text.substr(open, text.find(')', open) - open);
    }
};

// `remaining` is text because R can be fractional, as in "9.33", or empty when there are no pieces
// per head.
std::string exceeded(int informed, const std::string& remaining) {
    return "Rastreabilidade Ativada para esta OP!\r\rQuantidade de Peças informada (" +
           Value::formatNumber(informed) + ") ultrapassou a quantidade restante possível(" + remaining +
           ") em Relação a Matéria Prima que Entrou na Produção!";
}

TEST_P(TraceabilityBalanceTest, RemainingPiecesFromEverySource) {
    // One way of supplying or using up heads, with the text of R it must lead to. The data of
    // earlier sources stays in the database, so each uses its own order numbers, and the carcass
    // cases use separate days.
    struct Source {
        const char* name;
        std::function<double()> arrange;  // returns the order item to label
        const char* remaining;
    };
    const Source sources[] = {
        {"boning weighings, raw material of the group or not",
         [&] {
             // Both products count, whether or not they are raw material of the group: (2 + 1)
             // heads x 2 pieces = 6.
             const double item = tracedOrder(100, 10);
             weighings(100, 900, 2);
             weighings(100, 901, 1);
             return item;
         },
         "6"},
        {"weighings of an order on a carcass line do not count",
         [&] {
             const double item = tracedOrder(200, 11);
             weighings(200, 900, 3);
             return item;
         },
         "0"},
        {"the product's own pieces",
         [&] {
             // 5 heads x 2 = 10 pieces, less 4 + 3 already labelled, leaves 3. The 9 pieces carry
             // the same item but order 999, so they are left out.
             const double item = tracedOrder(300, 10);
             weighings(300, 900, 5);
             addLotEntry(100, 10, 4, 300, item);
             addLotEntry(100, 10, 3, 300, item);
             addLotEntry(100, 10, 9, 999, item);  // another order
             return item;
         },
         "3"},
        {"the group's other products, in heads, rounded",
         [&] {
             // One piece of product 110 at 3 per head uses 1/3 head, which is 0.67 pieces of
             // product 100. From 5 x 2 = 10 that leaves 9.33.
             const double item = tracedOrder(400, 10);
             weighings(400, 900, 5);
             otherItem(400, 405, 110, Value(3.0));  // 1 piece: 1/3 head, 0.67 pieces of ours
             addLotEntry(110, 10, 1, 400, 405);
             return item;
         },
         "9.33"},
        {"a group product without pieces per head counts its pieces as heads",
         [&] {
             // With a factor of 0 or null there is nothing to divide by, so 2 + 3 pieces count as
             // 5 heads. They take 5 x 2 = 10 of the 20 pieces.
             const double item = tracedOrder(500, 10);
             weighings(500, 900, 10);
             otherItem(500, 505, 111, Value(0.0));
             otherItem(500, 506, 112, Value::null());
             addLotEntry(111, 10, 2, 500, 505);
             addLotEntry(112, 10, 3, 500, 506);
             return item;
         },
         "10"},
        {"compositions: the largest product of the composed groups, and what is composed under ours",
         [&] {
             // In group 8 product 120 has 4 pieces and 121 has 3 + 3 = 6, and only the larger
             // figure counts. The 5 pieces of product 130, composed under group 7, come off as
             // well: 20 - 6 - 5 = 9.
             const double item = tracedOrder(600, 10);
             weighings(600, 900, 10);
             exec(
                 "insert into kirva_pcp.familia_composicao_produto (sequencial_produto, id_grupo) values "
                 "(100, 8)");
             exec(
                 "insert into kirva_pcp.familia_composicao_produto (sequencial_produto, id_grupo) values "
                 "(130, 7)");
             addLotEntry(120, 10, 4, 600, 0);
             addLotEntry(121, 10, 3, 600, 0);
             addLotEntry(121, 10, 3, 600, 0);
             addLotEntry(130, 10, 5, 600, 0);
             return item;
         },
         "9"},
        {"carcasses for a sales order whose destination takes exported and unclassified ones",
         [&] {
             // Model N takes EX and NR but not XX, so two carcasses x 2 pieces = 4. The lot
             // slaughtered four days ago does not match the order's programmed day.
             const double item = tracedOrder(700, 11, Value(2.0), 1);
             salesOrderFor(item, 701, 702, "N");
             carcasses(710, 1, {"EX", "NR", "XX"});
             carcasses(720, 4, {"EX"});  // another day
             return item;
         },
         "4"},
        {"carcasses for a sales order whose destination takes exported ones only",
         [&] {
             // Model S takes EX alone: one carcass x 2 pieces = 2.
             const double item = tracedOrder(800, 11, Value(2.0), 2);
             salesOrderFor(item, 801, 802, "S");
             carcasses(810, 2, {"EX", "NR"});
             return item;
         },
         "2"},
        {"carcasses without a sales order, once per domestic destination",
         [&] {
             // Without a sales order the classification does not matter, and each carcass counts
             // once per domestic destination. Destinations 901 and 902 qualify and 903 does not: 3
             // carcasses x 2 destinations x 2 pieces = 12.
             const double item = tracedOrder(900, 11, Value(2.0), 3);
             exec(
                 "insert into kirva_pec.destino_abate (id_destino_abate, mercado_interno, tipo_destino) "
                 "values (901, 1, 'D')");
             exec(
                 "insert into kirva_pec.destino_abate (id_destino_abate, mercado_interno, tipo_destino) "
                 "values (902, 1, 'D')");
             exec(
                 "insert into kirva_pec.destino_abate (id_destino_abate, mercado_interno, tipo_destino) "
                 "values (903, 0, 'D')");
             carcasses(910, 3, {"EX", "XX", "NR"});
             return item;
         },
         "12"},
        {"no pieces per head: nothing to show",
         [&] {
             // The four weighings give heads, but a null factor gives no R. The label is still
             // refused, with empty parentheses, just as for an item that does not exist.
             const double item = tracedOrder(1000, 10, Value::null());
             weighings(1000, 900, 4);
             return item;
         },
         ""},
        {"no such item", [] { return 99999.0; }, ""},
    };
    for (const Source& s : sources) {
        SCOPED_TRACE(s.name);
        // The rows must be in place before `remaining` validates a label against them, so
        // arranging comes first.
        const double item = s.arrange();
        EXPECT_EQ(remaining(item), s.remaining);
    }
}

TEST_P(TraceabilityBalanceTest, PiecesOfTheBoxOrLabelsOfAReturnRunAgainstTheRemainder) {
    const double item = tracedOrder(100, 10, Value(2.0));
    weighings(100, 900, 5);  // R = 10
    startOrder(kOrder);      // return labels need a started order
    auto box = [&](int pieces, bool retorno = false, int labels = 1) {
        return [=](TEtiqueta& e) {
            e.validaPcPrdRastreabilidade = true;
            e.idItemTabelaPcp = Value(item);
            e.qtdPC = pieces;
            e.etiquetaRetornoMateriaPrima = retorno;
            e.qtdEtiquetas = labels;
        };
    };
    // A return run is held to R twice, by its labels and by the pieces of its box, and the two are
    // not multiplied: 10 labels of 10 pieces pass against R = 10. Unlike checks that let the label
    // through when their statement fails, this one refuses it, with no message shown.
    check({{"as many pieces as remain", box(10), passes()},
           {"one piece more", box(11), rejects(exceeded(11, "10"), 18)},
           {"return run with more labels than remain", box(1, true, 11), rejects(exceeded(11, "10"), 18)},
           {"return run within the remainder, box beyond it", box(12, true, 3),
            rejects(exceeded(12, "10"), 18)},
           {"return run within the remainder", box(10, true, 10), passes()},
           {"switched off", [](TEtiqueta& e) { e.qtdPC = 100000; }, passes()},
           {"statement fails: refused without a message", box(1), rejectsSilently(),
            "kirva_pec.pesagem_desossa"}});
}

TEST_P(TraceabilityBalanceTest, ARefusalSkipsTheGuardedChecksButItRunsWhateverTheRequest) {
    TEtiqueta e = validRequest();
    e.validaPcPrdRastreabilidade = true;
    e.idTabelaPcp = Value(99.0);                        // and an unknown order
    // The whole list of shown messages is compared, so a separate refusal for unknown order 99
    // would fail the test.
    expect(validate(e), rejects(exceeded(4, ""), 18));  // item 51 has no pieces per head
}

KIRVA_INSTANTIATE_BACKENDS(TraceabilityBalanceTest);

}  // namespace
}  // namespace kirva::engine::test
