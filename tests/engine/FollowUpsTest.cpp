#include "EngineTestSupport.h"

namespace kirva::engine::test {
namespace {

using db::TDateTime;
using db::Value;

std::shared_ptr<TLoteAbateList> lots(std::initializer_list<std::pair<double, double>> items) {
    auto list = std::make_shared<TLoteAbateList>();
    for (auto [lote, pecas] : items) {
        auto item = std::make_unique<TLoteAbate>();
        item->idLoteAbate = Value(lote);
        item->quantidadePeca = Value(pecas);
        list->push_back(std::move(item));
    }
    return list;
}

class FollowUpsTest : public EngineDatabaseTest {
protected:
    std::unique_ptr<EngineProbe> withEntry(TEtiqueta e, double id) {
        auto engine = probe(e);
        engine->setValidouEtq(true);
        engine->request().idLoteEntradaGerado = Value(id);
        return engine;
    }
    double pieces(double entry, double lot) {
        return scalar(
                   "select quantidade_peca from kirva_pcp.lote_entrada_lote_abate where id_lote_entrada = " +
                   Value::formatNumber(entry) + " and id_lote_abate = " + Value::formatNumber(lot))
            .asDouble();
    }
};

// --- slaughter lots ---

TEST_P(FollowUpsTest, SlaughterLotsLinkTheEntryOnceAndAddUpARepeatedLot) {
    setSequence("kirva_pcp.sq_lote_entrada_lote_abate", 1);
    TEtiqueta e = request();
    e.atualizaLoteAbate = 1;
    e.listaLoteAbate = lots({{31, 3}, {32, 1}, {31, 2}});
    auto engine = withEntry(e, 900);
    engine->gravarLoteAbate();

    EXPECT_EQ(count("kirva_pcp.lote_entrada_lote_abate"), 2);
    EXPECT_EQ(pieces(900, 31), 5);
    EXPECT_EQ(pieces(900, 32), 1);
    // One sequence value per item, also for the one that took the update path.
    EXPECT_EQ(scalar("select kirva_pcp.sq_lote_entrada_lote_abate.nextval from dual").asDouble(), 4);
    // The list served this label only.
    EXPECT_FALSE(engine->request().listaLoteAbate);
    engine->request().idLoteEntradaGerado = Value(901.0);
    engine->gravarLoteAbate();
    EXPECT_EQ(count("kirva_pcp.lote_entrada_lote_abate"), 2);
}

TEST_P(FollowUpsTest, SlaughterLotsAreNotRecordedForARejectedLabel) {
    TEtiqueta e = request();
    e.listaLoteAbate = lots({{31, 3}});
    auto engine = withEntry(e, 900);
    engine->setValidouEtq(false);
    engine->gravarLoteAbate();
    EXPECT_EQ(count("kirva_pcp.lote_entrada_lote_abate"), 0);
}

TEST_P(FollowUpsTest, AFailingSlaughterLotUndoesTheLabelWithReason06) {
    exec("insert into kirva_pcp.lote_entrada (id_lote_entrada, numero_caixa) values (900, 'B900')");
    TEtiqueta e = request();
    e.geraLoteEntrada = true;
    e.listaLoteAbate = lots({{31, 3}});
    e.listaLoteAbate->front()->quantidadePeca = Value("três");
    auto engine = withEntry(e, 900);
    EXPECT_THROW(engine->gravarLoteAbate(), EngineAbort);

    ASSERT_EQ(presenter->shown().size(), 1u);
    EXPECT_EQ(presenter->shown()[0].fontSize, 12);
    EXPECT_EQ(count("kirva_pcp.lote_entrada"), 0);
    EXPECT_EQ(scalar("select codigo_motivo from kirva_pcp.lote_entrada_cancelado").asString(), "06");
    EXPECT_FALSE(engine->request().listaLoteAbate);
}

// --- shelves ---

class ShelfTest : public FollowUpsTest {
protected:
    // Shelves of product 100: (aisle, number) with positions of orders 1..n.
    void shelf(double id, const std::string& aisle, double number, const Value& product, int positions) {
        db::Query q = query(
            "insert into kirva_pcp.prateleira (id_prateleira, numero_prateleira, corredor, "
            "sequencial_produto) "
            "values (:id, :numero, :corredor, :produto)");
        q.bindFloat("id", id).bindFloat("numero", number).bindString("corredor", aisle);
        q.bind("produto", db::ParamType::Float, product);
        q.execute();
        for (int order = 1; order <= positions; ++order)
            exec("insert into kirva_pcp.item_prateleira (id_item_prateleira, id_prateleira, ordem) values (" +
                 std::to_string(static_cast<int>(id) * 100 + order) + ", " + Value::formatNumber(id) + ", " +
                 std::to_string(order) + ")");
    }
    void occupy(int item, double entry) {
        exec("update kirva_pcp.item_prateleira set id_lote_entrada = " + Value::formatNumber(entry) +
             " where id_item_prateleira = " + std::to_string(item));
    }
    Value placedAt(double entry) {
        return scalar("select id_item_prateleira from kirva_pcp.item_prateleira where id_lote_entrada = " +
                      Value::formatNumber(entry));
    }
    bool place(const std::string& kind, const std::string& box = "NEW") {
        TEtiqueta e = request();
        e.atualizaPrateleira = true;
        e.geraLoteEntrada = true;
        e.tipoPrateleira = kind;
        e.numeroCaixa = box;
        auto engine = withEntry(e, 1000);
        return engine->alocarPrateleira();
    }
    void SetUp() override {
        FollowUpsTest::SetUp();
        if (IsSkipped()) return;
        exec("insert into kirva_pcp.lote_entrada (id_lote_entrada, numero_caixa) values (1000, 'NEW')");
    }
};

TEST_P(ShelfTest, WithNoFullShelfTheBoxTakesTheNextOrderOnTheFirstAisleAndShelf) {
    shelf(2, "B", 1, Value(100.0), 8);
    shelf(1, "A", 2, Value(100.0), 8);
    shelf(3, "A", 1, Value(100.0), 8);
    shelf(9, "A", 1, Value(555.0), 8);  // another product's shelf
    for (int order = 1; order <= 4; ++order) occupy(200 + order, 10 + order);
    ASSERT_TRUE(place("P"));
    EXPECT_EQ(placedAt(1000).asDouble(), 305);  // aisle A, shelf 1, order 5
}

TEST_P(ShelfTest, WithAFullShelfTheBoxFillsTheLowestGap) {
    shelf(1, "A", 1, Value(100.0), 3);
    shelf(2, "A", 2, Value(100.0), 3);
    for (int order = 1; order <= 3; ++order) occupy(100 + order, 10 + order);  // shelf 1 full
    occupy(201, 21);
    occupy(203, 23);  // shelf 2: order 2 freed, last position taken
    ASSERT_TRUE(place("P"));
    EXPECT_EQ(placedAt(1000).asDouble(), 202);
}

TEST_P(ShelfTest, LooseShelvesAreThoseWithoutProduct) {
    shelf(1, "A", 1, Value(100.0), 3);
    shelf(2, "A", 2, Value::null(), 3);
    occupy(201, 21);
    ASSERT_TRUE(place("A"));
    EXPECT_EQ(placedAt(1000).asDouble(), 202);
}

TEST_P(ShelfTest, OtherKindsPlaceNothingAndSucceed) {
    shelf(1, "A", 1, Value(100.0), 3);
    EXPECT_TRUE(place("X"));
    EXPECT_TRUE(place(""));
    EXPECT_TRUE(placedAt(1000).isNull());
}

TEST_P(ShelfTest, TwoEntriesWithTheBoxNumberFailWithReason01AndNoMessage) {
    shelf(1, "A", 1, Value(100.0), 3);
    exec("insert into kirva_pcp.lote_entrada (id_lote_entrada, numero_caixa) values (1001, 'NEW')");
    EXPECT_FALSE(place("P"));
    EXPECT_TRUE(presenter->shown().empty());
    EXPECT_EQ(count("kirva_pcp.lote_entrada", "id_lote_entrada = 1000"), 0);  // undone
    EXPECT_EQ(scalar("select codigo_motivo from kirva_pcp.lote_entrada_cancelado").asString(), "01");
}

// --- second copy ---

TEST_P(FollowUpsTest, SecondCopyMarksTheBoxAndUnmarkingKeepsTheSecondCopyRow) {
    exec(
        "insert into kirva_pcp.lote_entrada (id_lote_entrada, numero_caixa, segunda_via) values (40, 'B40', "
        "0)");
    TEtiqueta e = request();
    e.numeroCaixa = "B40";
    e.idLoteEntrada = Value(40.0);
    e.idMotivoSegundaVia = Value("2");
    e.nomeTerminal = "EST7";
    auto engine = probe(e);
    engine->marcarSegundaVia();
    EXPECT_EQ(scalar("select segunda_via from kirva_pcp.lote_entrada where id_lote_entrada = 40").asDouble(),
              1);
    EXPECT_EQ(count("kirva_pcp.segunda_via",
                    "id_lote_entrada = 40 and id_motivo_segunda_via = 2 and estacao = 'EST7'"),
              1);
    engine->desmarcarSegundaVia();
    EXPECT_EQ(scalar("select segunda_via from kirva_pcp.lote_entrada where id_lote_entrada = 40").asDouble(),
              0);
    EXPECT_EQ(count("kirva_pcp.segunda_via"), 1);
}

// --- slaughter record marks ---

class RegistroAbateTest : public FollowUpsTest {
protected:
    void SetUp() override {
        FollowUpsTest::SetUp();
        if (IsSkipped()) return;
        record(1, "1234-A", 12, 1, Value::null());
        record(2, "1234-B", 12, 1, Value::null());
        record(3, "1234-C", 13, 1, Value::null());  // another day
        record(4, "1234-D", 12, 2, Value::null());  // another company
        record(5, "9999-A", 12, 1, Value::null());  // another tag
    }
    void record(int id, const std::string& tag, int day, int company, const Value& printed) {
        db::Query q = query(
            "insert into kirva_pec.registro_abate (id_registro_abate, cracha, data_abate, codigo_empresa, "
            "imprimiu) "
            "values (:id, :cracha, :data, :empresa, :imprimiu)");
        q.bindFloat("id", id).bindString("cracha", tag).bindDate("data", TDateTime::fromParts(2026, 3, day));
        q.bindFloat("empresa", company).bind("imprimiu", db::ParamType::Float, printed);
        q.execute();
    }
    TEtiqueta label(bool secondCopy) {
        TEtiqueta e = request();
        e.cracha = "1234-Z";
        e.dataAbate = Value(TDateTime::fromParts(2026, 3, 12));
        e.codigoEmpresa = Value(1.0);
        e.seta2ViaImpressa = secondCopy;
        return e;
    }
    std::string marks() {
        db::Query q = query(
            "select id_registro_abate, nvl(imprimiu, 0) imprimiu, nvl(segunda_via, 0) segunda_via, "
            "usuario_segunda_via from kirva_pec.registro_abate order by id_registro_abate");
        q.open();
        std::string out;
        for (; !q.eof(); q.next())
            out += q.field(0).asString() + ":" + q.field(1).asString() + q.field(2).asString() +
                   (q.field(3).isNull() ? "" : "u") + " ";
        return out;
    }
};

TEST_P(RegistroAbateTest, MarksTheRecordsOfTheTagsFirstFourCharactersAsPrinted) {
    probe(request())->marcarRegistroAbate(label(false));
    EXPECT_EQ(marks(), "1:10 2:10 3:00 4:00 5:00 ");
}

TEST_P(RegistroAbateTest, ASecondCopyOfRecordsNeverPrintedMarksThemPrinted) {
    probe(request())->marcarRegistroAbate(label(true));
    EXPECT_EQ(marks(), "1:10 2:10 3:00 4:00 5:00 ");
}

TEST_P(RegistroAbateTest, ASecondCopyMarksThePrintedRecordsWithTheUser) {
    exec("update kirva_pec.registro_abate set imprimiu = 1 where id_registro_abate = 1");
    probe(request())->marcarRegistroAbate(label(true));
    EXPECT_EQ(marks(), "1:11u 2:00 3:00 4:00 5:00 ");
    EXPECT_EQ(scalar("select usuario_segunda_via from kirva_pec.registro_abate where id_registro_abate = 1")
                  .asString(),
              connection->sessionUser());
}

// --- cancelarImpressao ---

struct UndoCase {
    const char* name;
    bool shelf, entry, reprocessing;
    // What remains: the shelf position still taken, the entry still there, the earlier entry still cancelled,
    // the lot account movement of today still there.
    bool shelfTaken, entryKept, earlierCancelled, movementKept;
};

class CancelarImpressaoTest : public FollowUpsTest {};

TEST_P(CancelarImpressaoTest, EachSwitchUndoesItsOwnPart) {
    const UndoCase cases[] = {
        {"nothing switched on", false, false, false, true, true, true, true},
        {"shelf only", true, false, false, false, true, true, true},
        {"entry only", false, true, false, true, false, true, true},
        {"reprocessing only", false, false, true, true, true, false, false},
        {"all three", true, true, true, false, false, false, false},
    };
    for (const UndoCase& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* t : {"kirva_pcp.lote_entrada", "kirva_pcp.lote_entrada_cancelado",
                              "kirva_pcp.item_prateleira", "kirva_pcp.conta_corrente_lote"})
            exec(std::string("delete from ") + t);
        exec(
            "insert into kirva_pcp.lote_entrada (id_lote_entrada, numero_caixa, reprocessamento, cancelado) "
            "values (500, 'OLD', 1, 1)");
        exec("insert into kirva_pcp.lote_entrada (id_lote_entrada, numero_caixa) values (600, 'NEW')");
        exec(
            "insert into kirva_pcp.item_prateleira (id_item_prateleira, id_prateleira, ordem, "
            "id_lote_entrada) "
            "values (1, 1, 1, 600)");
        // Two movements of the earlier entry today: only the last one goes.
        exec(
            "insert into kirva_pcp.conta_corrente_lote (id_conta_corrente_lote, id_lote_entrada, "
            "data_criacao) "
            "values (1, 500, sysdate)");
        exec(
            "insert into kirva_pcp.conta_corrente_lote (id_conta_corrente_lote, id_lote_entrada, "
            "data_criacao) "
            "values (2, 500, sysdate)");

        TEtiqueta e = request();
        e.atualizaPrateleira = c.shelf;
        e.geraLoteEntrada = c.entry;
        e.reprocessamento = c.reprocessing ? 1 : 0;
        e.idLoteAnteriorRep = Value(500.0);
        auto engine = withEntry(e, 600);
        engine->cancelarImpressao("04-Falha na impressão");

        EXPECT_EQ(count("kirva_pcp.item_prateleira", "id_lote_entrada = 600") == 1, c.shelfTaken);
        EXPECT_EQ(count("kirva_pcp.lote_entrada", "id_lote_entrada = 600") == 1, c.entryKept);
        EXPECT_EQ(count("kirva_pcp.lote_entrada",
                        "id_lote_entrada = 500 and cancelado = 1 and reprocessamento = 1") == 1,
                  c.earlierCancelled);
        EXPECT_EQ(count("kirva_pcp.conta_corrente_lote", "id_conta_corrente_lote = 2") == 1, c.movementKept);
        EXPECT_EQ(count("kirva_pcp.conta_corrente_lote", "id_conta_corrente_lote = 1"), 1);
        EXPECT_EQ(count("kirva_pcp.lote_entrada_cancelado") == 1, !c.entryKept);
    }
}

TEST_P(CancelarImpressaoTest, TheUndoneEntryIsRecordedWithEveryReasonCode) {
    for (const char* reason :
         {"01-erro", "02-sem dados", "03-layout", "04-Falha na impressão", "05-gravação", "06-lotes"}) {
        SCOPED_TRACE(reason);
        exec("delete from kirva_pcp.lote_entrada_cancelado");
        exec(
            "insert into kirva_pcp.lote_entrada (id_lote_entrada, numero_caixa, peso) values (600, 'B600', "
            "9.5)");
        TEtiqueta e = request();
        e.geraLoteEntrada = true;
        withEntry(e, 600)->cancelarImpressao(reason);
        db::Query q = query(
            "select id_lote_entrada, numero_caixa, peso, codigo_motivo, motivo "
            "from kirva_pcp.lote_entrada_cancelado");
        q.open();
        ASSERT_EQ(q.recordCount(), 1u);
        EXPECT_EQ(q.field("numero_caixa").asString(), "B600");
        EXPECT_EQ(q.field("codigo_motivo").asString(), std::string(reason, 2));
        EXPECT_EQ(q.field("motivo").asString(), reason);
    }
    // The cancellation flag is down again: a plain delete records nothing.
    exec("insert into kirva_pcp.lote_entrada (id_lote_entrada) values (601)");
    exec("delete from kirva_pcp.lote_entrada where id_lote_entrada = 601");
    EXPECT_EQ(count("kirva_pcp.lote_entrada_cancelado"), 1);
}

TEST_P(CancelarImpressaoTest, WithoutAnEntryOfItsOwnTheLabelLeavesEarlierEntriesAlone) {
    exec("insert into kirva_pcp.lote_entrada (id_lote_entrada, numero_caixa) values (600, 'EARLIER')");
    TEtiqueta e = request();
    e.geraLoteEntrada = true;
    e.atualizaPrateleira = true;
    auto engine = probe(e);  // no id drawn for this label
    engine->cancelarImpressao("05-falhou");
    EXPECT_EQ(count("kirva_pcp.lote_entrada"), 1);
}

KIRVA_INSTANTIATE_BACKENDS(FollowUpsTest);
KIRVA_INSTANTIATE_BACKENDS(ShelfTest);
KIRVA_INSTANTIATE_BACKENDS(RegistroAbateTest);
KIRVA_INSTANTIATE_BACKENDS(CancelarImpressaoTest);

}  // namespace
}  // namespace kirva::engine::test
