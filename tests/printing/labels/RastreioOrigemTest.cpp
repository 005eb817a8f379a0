// The weight balance of a traceable receipt item on both backends.

#include <gtest/gtest.h>

#include "printing/labels/RastreioOrigem.h"
#include "support/DatabaseFixture.h"

namespace kirva::printing {
namespace {

// The receipt product and product rows that these helpers point at (ids 10 and 1) are not created
// here, so a test has to insert them itself, as the one below does first.
class RastreioOrigemTest : public kirva::test::DatabaseTest {
protected:
    // A negative ignorar stands for SQL null, which lets a test tell a missing flag from an
    // explicit 0.
    void item(double id, double ignorar) {
        auto q = query(
            "insert into kirva_pcp.recepcao_item_rastreado (id_recepcao_item_rastreado, id_recepcao_produto, "
            "sequencial_produto, ignorar_recepcao, lote) values (:id, 10, 1, :ig, 'L1')");
        q.bindFloat("id", id).bind("ig", db::ParamType::Float,
                                   ignorar < 0 ? db::Value::null() : db::Value(ignorar));
        q.execute();
    }
    // One lot entry of an item: received (a receipt item), produced (a PCP table) or returned.
    void lot(double item, double peso, bool recebido, bool producao, bool devolvido) {
        auto q = query(
            "insert into kirva_pcp.lote_entrada (id_lote_entrada, id_rastreio_origem, peso, "
            "id_item_recepcao_produto, id_tabela_pcp, id_item_lote_devolucao) "
            "values (kirva_pcp.sq_lote_entrada.nextval, :item, :peso, :rec, :pcp, :dev)");
        // A set flag becomes a fixed non-null id and a cleared one becomes null, so the entries of
        // one item differ in kind only by which of the three columns are filled.
        auto flag = [](bool set, double v) { return set ? db::Value(v) : db::Value::null(); };
        q.bindFloat("item", item).bindFloat("peso", peso);
        q.bind("rec", db::ParamType::Float, flag(recebido, 1))
            .bind("pcp", db::ParamType::Float, flag(producao, 5));
        q.bind("dev", db::ParamType::Float, flag(devolvido, 3)).execute();
    }
};

TEST_P(RastreioOrigemTest, ReceivedMinusProducedOfOneItem) {
    exec(
        "insert into kirva_ven.produto (sequencial_produto, codigo_produto, descricao, "
        "codigo_unidade_medida) "
        "values (1, '1001', 'Traseiro bovino resfriado com osso embalado a vacuo para exportacao', 'KG')");
    exec(
        "insert into kirva_ven.recepcao_produto (id_recepcao_produto, data_recepcao, tipo_certificado, "
        "numero_certificado) values (10, to_date('10/03/2026 08:15', 'dd/mm/yyyy hh24:mi'), 'GTA', '555')");
    // Item 100 receives 60 + 40 = 100 and produces 18 + 12 = 30, which leaves 70 to produce. The
    // entries of 9 and 5 must stay out of both sums: counting the 9 as produced would give 61, and
    // counting the 5 as received would give 75.
    item(100, -1);  // ignorar_recepcao null counts as 0
    lot(100, 60, true, false, false);
    lot(100, 40, true, true, false);  // a receipt entry even with a PCP table: received
    lot(100, 18, false, true, false);
    lot(100, 12, false, true, false);
    lot(100, 9, false, true, true);    // came back through a return: not produced
    lot(100, 5, false, false, false);  // neither received nor produced
    // A second valid item on the same receipt. Its 1000 would show up in the totals of item 100 if
    // the sums were not kept to one item.
    item(101, 0);
    lot(101, 1000, true, false, false);
    item(102, 1);  // ignored
    lot(102, 50, true, false, false);
    item(103, 0);  // no lot entry at all

    const TRastreioOrigem saldo = lerSaldoRastreioOrigem(100);
    EXPECT_EQ(saldo.idOrdemRecebimento, 10);
    EXPECT_EQ(saldo.idRastreioOrigem, 100);
    EXPECT_EQ(saldo.dataRecebimento, db::TDateTime::fromParts(2026, 3, 10, 8, 15));
    EXPECT_EQ(saldo.pesoRecepcionado, 100);
    EXPECT_EQ(saldo.pesoProduzido, 30);
    EXPECT_EQ(saldo.saldoProduzir, 70);
    EXPECT_EQ(saldo.unidadeMedida, "KG");
    EXPECT_EQ(lerSaldoRastreioOrigem(101).saldoProduzir, 1000);

    // Three ways to have no balance: 102 is flagged as ignored although it has a received lot, 103
    // has no lot entry, and 999 does not exist. They all give a zeroed result with an empty unit
    // rather than an exception, so a caller can recognise "nothing found" by an id of 0.
    for (double none : {102.0, 103.0, 999.0}) {
        const TRastreioOrigem vazio = lerSaldoRastreioOrigem(none);
        EXPECT_EQ(vazio.idOrdemRecebimento, 0) << none;
        EXPECT_EQ(vazio.idRastreioOrigem, 0) << none;
        EXPECT_EQ(vazio.dataRecebimento.days, 0) << none;
        EXPECT_EQ(vazio.pesoRecepcionado, 0) << none;
        EXPECT_EQ(vazio.pesoProduzido, 0) << none;
        EXPECT_EQ(vazio.saldoProduzir, 0) << none;
        EXPECT_EQ(vazio.unidadeMedida, "") << none;
    }
}

KIRVA_INSTANTIATE_BACKENDS(RastreioOrigemTest);

}  // namespace
}  // namespace kirva::printing
