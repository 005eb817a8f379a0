/*
 * Exercises the work that follows a label's lot entry: slaughter-lot links, shelf places,
 * second-copy marks, slaughter-record marks and the undo after a failure. A step is either called
 * directly on an engine probe that was handed an entry id, or reached through a whole run with a
 * scripted print job, and the outcome is read back with SQL. The fixtures build on one another, so
 * a derived SetUp runs its base first and stops if that one skipped. Entry ids, position ids and
 * sequence starts are chosen so that an expected value points to one particular row. The suites
 * are instantiated per database backend at the end.
 */
#include <future>

#include "EngineTestSupport.h"

namespace kirva::engine::test {
namespace {

using db::TDateTime;
using db::Value;

// Builds the list from (lot, pieces) pairs in the order given. A repeated lot stays a separate
// item, so adding up its pieces is left to the engine.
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

// Helpers for calling one follow-up step by itself, without the recording that comes before it in
// a run.
class FollowUpsTest : public EngineDatabaseTest {
protected:
    // Puts the engine where a follow-up step expects it: label validated and entry id known. It
    // writes no lote_entrada row, so a test whose step reads or deletes the entry must insert that
    // row itself.
    std::unique_ptr<EngineProbe> withEntry(TEtiqueta e, double id) {
        auto engine = probe(e);
        engine->setValidouEtq(true);
        engine->request().idLoteEntradaGerado = Value(id);
        return engine;
    }
    // Reads the pieces of one entry/lot link. A single value would not reveal a duplicate link, so
    // the callers check the number of rows as well.
    double pieces(double entry, double lot) {
        return scalar(
                   "select quantidade_peca from kirva_pcp.lote_entrada_lote_abate where id_lote_entrada = " +
                   Value::formatNumber(entry) + " and id_lote_abate = " + Value::formatNumber(lot))
            .asDouble();
    }
};

// --- slaughter lots ---

TEST_P(FollowUpsTest, SlaughterLotsLinkTheEntryOnceAndAddUpARepeatedLot) {
    // Starting at 1 makes the draws countable: the three items take 1, 2 and 3, so the nextval
    // read further down gives 4. Had the repeated lot skipped its draw, it would give 3.
    setSequence("kirva_pcp.sq_lote_entrada_lote_abate", 1);
    TEtiqueta e = request();
    e.atualizaLoteAbate = 1;
    // Lot 31 comes twice with another lot in between, so the second 31 must find the row already
    // written: 3 + 2 = 5 pieces, and two rows for three items.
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
    // A new entry id would make any leftover items insert fresh links: with the list still there,
    // entry 901 would add two rows and the count would be 4.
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

TEST_P(FollowUpsTest, AFailingSlaughterLotRollsTheWholeLabelBackWithReason06AndAborts) {
    TEtiqueta e = request();
    e.numeroCaixa = "B900";
    e.geraLoteEntrada = true;
    e.atualizaLoteAbate = 1;
    e.listaLoteAbate = lots({{31, 3}, {32, 1}});
    // The bad quantity sits on the last lot, so the first lot has been handled before the failure.
    // That is what makes the zero link count below evidence of a rollback and not of a step that
    // never started.
    e.listaLoteAbate->back()->quantidadePeca = Value("três");
    e.imprimeTesteira = true;
    const RunReport report = run(e);

    EXPECT_TRUE(report.aborted);
    ASSERT_EQ(presenter->shown().size(), 1u);
    EXPECT_EQ(presenter->shown()[0].fontSize, 12);
    EXPECT_EQ(count("kirva_pcp.lote_entrada"), 0);
    EXPECT_EQ(count("kirva_pcp.lote_entrada_lote_abate"), 0);  // not even the first lot's link
    ASSERT_EQ(report.labels.size(), 1u);
    // rfind with start position 0 can match only at the beginning, so this checks the prefix,
    // which is the reason code.
    EXPECT_EQ(report.labels[0].reason.rfind("06-", 0), 0u);
    // The recording failed before the print step, so no label is out for a box that has no entry.
    EXPECT_TRUE(printJob->calls().empty());
}

// --- shelves ---

class ShelfTest : public FollowUpsTest {
protected:
    // Shelves of product 100: (aisle, number) with positions of orders 1..n.
    void shelf(double id, const std::string& aisle, double number, const Value& product, int positions) {
        // The product is bound with an explicit type because it may be null, which is how a loose
        // shelf is described; the other values always have a content to bind.
        db::Query q = query(
            "insert into kirva_pcp.prateleira (id_prateleira, numero_prateleira, corredor, "
            "sequencial_produto) "
            "values (:id, :numero, :corredor, :produto)");
        q.bindFloat("id", id).bindFloat("numero", number).bindString("corredor", aisle);
        q.bind("produto", db::ParamType::Float, product);
        q.execute();
        // Position ids are shelf id * 100 + order, so order 5 of shelf 3 is 305 and an expected id
        // can be read as shelf and order. This holds while a shelf has fewer than 100 positions.
        for (int order = 1; order <= positions; ++order)
            exec("insert into kirva_pcp.item_prateleira (id_item_prateleira, id_prateleira, ordem) values (" +
                 std::to_string(static_cast<int>(id) * 100 + order) + ", " + Value::formatNumber(id) + ", " +
                 std::to_string(order) + ")");
    }
    // Takes a position by setting its entry id. The ids passed by the tests, such as 11 or 21, are
    // made up and have no lote_entrada row behind them.
    void occupy(int item, double entry) {
        exec("update kirva_pcp.item_prateleira set id_lote_entrada = " + Value::formatNumber(entry) +
             " where id_item_prateleira = " + std::to_string(item));
    }
    // Gives null when the entry has no place, which is how the tests check that nothing was
    // placed.
    Value placedAt(double entry) {
        return scalar("select id_item_prateleira from kirva_pcp.item_prateleira where id_lote_entrada = " +
                      Value::formatNumber(entry));
    }
    // Runs the placement alone for entry 1000 and returns what it reports. Kind "P" looks at the
    // shelves of the label's product, "A" at shelves without a product; the default box number is
    // the one SetUp stores for that entry.
    bool place(const std::string& kind, const std::string& box = "NEW") {
        TEtiqueta e = request();
        e.atualizaPrateleira = true;
        e.geraLoteEntrada = true;
        e.tipoPrateleira = kind;
        e.numeroCaixa = box;
        auto engine = withEntry(e, 1000);
        return engine->alocarPrateleira();
    }
    // Inserts the entry that place() puts on a shelf. A skip in the base SetUp returns from that
    // function only, hence the check before touching the database.
    void SetUp() override {
        FollowUpsTest::SetUp();
        if (IsSkipped()) return;
        exec("insert into kirva_pcp.lote_entrada (id_lote_entrada, numero_caixa) values (1000, 'NEW')");
    }
};

TEST_P(ShelfTest, WithNoFullShelfTheBoxTakesTheNextOrderOnTheFirstAisleAndShelf) {
    // The ids run against the expected choice: shelf 3 comes first by aisle and number, while
    // choosing by lowest id would end on shelf 1 at 105.
    shelf(2, "B", 1, Value(100.0), 8);
    shelf(1, "A", 2, Value(100.0), 8);
    shelf(3, "A", 1, Value(100.0), 8);
    shelf(9, "A", 1, Value(555.0), 8);  // another product's shelf
    // Orders 1 to 4 are taken on shelf 2 only, yet the next order is 5 for every shelf of the
    // product, although shelves 1 and 3 still have lower orders free. Of 105, 205 and 305, the
    // last is on aisle A, shelf 1. Position 905 belongs to another product.
    for (int order = 1; order <= 4; ++order) occupy(200 + order, 10 + order);
    ASSERT_TRUE(place("P"));
    EXPECT_EQ(placedAt(1000).asDouble(), 305);  // aisle A, shelf 1, order 5
}

TEST_P(ShelfTest, WithAFullShelfTheBoxFillsTheLowestGap) {
    shelf(1, "A", 1, Value(100.0), 3);
    shelf(2, "A", 2, Value(100.0), 3);
    for (int order = 1; order <= 3; ++order) occupy(100 + order, 10 + order);  // shelf 1 full
    // Orders 1 and 3 of shelf 2 are taken, so the next order after the highest would be 4, which
    // no shelf has. The full shelf 1 switches the choice to the lowest free position, 202.
    occupy(201, 21);
    occupy(203, 23);  // shelf 2: order 2 freed, last position taken
    ASSERT_TRUE(place("P"));
    EXPECT_EQ(placedAt(1000).asDouble(), 202);
}

TEST_P(ShelfTest, LooseShelvesAreThoseWithoutProduct) {
    shelf(1, "A", 1, Value(100.0), 3);
    // Shelf 1 is entirely free and comes first, so a choice that ignored the missing product would
    // not end on shelf 2. There order 1 is taken, which leaves order 2, position 202.
    shelf(2, "A", 2, Value::null(), 3);
    occupy(201, 21);
    ASSERT_TRUE(place("A"));
    EXPECT_EQ(placedAt(1000).asDouble(), 202);
}

TEST_P(ShelfTest, OtherKindsPlaceNothingAndSucceed) {
    shelf(1, "A", 1, Value(100.0), 3);
    // Placing nothing must still return true, so that a kind without a shelf rule does not count
    // as a failed placement.
    EXPECT_TRUE(place("X"));
    EXPECT_TRUE(place(""));
    EXPECT_TRUE(placedAt(1000).isNull());
}

// Box numbers are not unique ("ISENTO"): the box placed is the entry the label recorded.
TEST_P(ShelfTest, BoxesSharingANumberArePlacedByTheirOwnEntry) {
    shelf(1, "A", 1, Value(100.0), 3);
    // Entry 1001 shares the box number with entry 1000, so a lookup by number would be ambiguous.
    // Only the id handed over by withEntry tells them apart.
    exec("insert into kirva_pcp.lote_entrada (id_lote_entrada, numero_caixa) values (1001, 'NEW')");
    EXPECT_TRUE(place("P"));
    EXPECT_EQ(placedAt(1000).asDouble(), 101);
    EXPECT_TRUE(placedAt(1001).isNull());
    EXPECT_TRUE(presenter->shown().empty());
}

// Two workstations placing boxes at the same time never put two boxes in one
// place: a position is taken only while still free. On PostgreSQL each station
// has its own session; SQLite writers are serialised by the database itself,
// so there both stations share the session.
TEST_P(ShelfTest, TwoStationsPlacingAtOnceNeverShareAPosition) {
    // Thirty positions for twenty boxes: no label can fail for lack of room, so a failed label
    // would come from the two runs competing.
    shelf(1, "A", 1, Value(100.0), 30);
    std::shared_ptr<db::Connection> second = connection;
    if (backend() == db::Backend::PostgreSql) second = db::Connection::open(url);
    // The request names its session by alias, so the second station needs one of its own even when
    // both aliases lead to the same connection.
    db::ConnectionRegistry::instance().setAlias("Estacao2", second);
    auto stationRequest = [&](const std::string& alias) {
        TEtiqueta e = request();
        e.numeroCaixa = "ISENTO";
        e.qtdEtiquetas = 10;
        e.geraLoteEntrada = true;
        e.atualizaPrateleira = true;
        e.tipoPrateleira = "P";
        e.usaSpoolImpressora = true;  // no engine lock: the two runs overlap
        e.dataBaseName = alias;
        return e;
    };
    std::vector<std::future<RunReport>> runs;
    // The alias is captured by value because the loop variable changes while the first run is
    // starting. The locals captured by reference stay alive, since get() below waits for both
    // runs.
    for (const char* alias : {"Data_Base", "Estacao2"})
        runs.push_back(std::async(
            std::launch::async, [&, alias] { return runAndWait(stationRequest(alias), false, services()); }));
    for (auto& r : runs) EXPECT_EQ(r.get().failedLabels, 0);
    // Removed only after both get() calls, as a run in progress still refers to its session by
    // this alias.
    db::ConnectionRegistry::instance().removeAlias("Estacao2");
    EXPECT_EQ(count("kirva_pcp.lote_entrada", "numero_caixa = 'ISENTO'"), 20);
    // Two boxes in one position would overwrite one another and leave fewer than 20 taken. The
    // distinct count below covers the opposite case, one entry in two positions; it ignores the
    // nulls of the ten free ones.
    EXPECT_EQ(count("kirva_pcp.item_prateleira", "id_lote_entrada is not null"), 20);
    EXPECT_EQ(scalar("select count(distinct id_lote_entrada) from kirva_pcp.item_prateleira").asDouble(), 20);
}

// --- second copy ---

TEST_P(FollowUpsTest, SecondCopyMarksTheBoxAndUnmarkingKeepsTheSecondCopyRow) {
    exec(
        "insert into kirva_pcp.lote_entrada (id_lote_entrada, numero_caixa, segunda_via) values (40, 'B40', "
        "0)");
    TEtiqueta e = request();
    e.numeroCaixa = "B40";
    // The copy is of an entry recorded earlier, so the label carries its id in idLoteEntrada, and
    // the probe is built without the generated id that withEntry would set.
    e.idLoteEntrada = Value(40.0);
    e.idMotivoSegundaVia = Value("2");
    e.nomeTerminal = "EST7";
    auto engine = probe(e);
    engine->markSecondCopy();
    EXPECT_EQ(scalar("select segunda_via from kirva_pcp.lote_entrada where id_lote_entrada = 40").asDouble(),
              1);
    EXPECT_EQ(count("kirva_pcp.segunda_via",
                    "id_lote_entrada = 40 and id_motivo_segunda_via = 2 and estacao = 'EST7'"),
              1);
    engine->unmarkSecondCopy();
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
        // Records 1 and 2 match the label on tag, day and company. The other three differ from it
        // in exactly one of these, so a condition dropped from the update shows up as a mark on a
        // particular record.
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
    // The full tag "1234-Z" equals no stored tag, so a match can come only from its first four
    // characters.
    TEtiqueta label(bool secondCopy) {
        TEtiqueta e = request();
        e.cracha = "1234-Z";
        e.dataAbate = Value(TDateTime::fromParts(2026, 3, 12));
        e.codigoEmpresa = Value(1.0);
        e.seta2ViaImpressa = secondCopy;
        return e;
    }
    // Puts the marks of all records in one string: id, colon, printed flag, second-copy flag, and
    // "u" if a user is set. "1:11u " is record 1, printed, copied, with a user. Nulls read as 0,
    // and ordering by id keeps the text stable.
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
    // A second copy was asked for, but no matching record has been printed yet, so the expected
    // marks are the same as for a first print, with no second-copy flag and no user.
    probe(request())->marcarRegistroAbate(label(true));
    EXPECT_EQ(marks(), "1:10 2:10 3:00 4:00 5:00 ");
}

TEST_P(RegistroAbateTest, ASecondCopyMarksThePrintedRecordsWithTheUser) {
    // With record 1 already printed, the call marks second copies. Record 2 matches too but was
    // never printed, so it stays at 2:00 and is not marked printed along the way.
    exec("update kirva_pec.registro_abate set imprimiu = 1 where id_registro_abate = 1");
    probe(request())->marcarRegistroAbate(label(true));
    EXPECT_EQ(marks(), "1:11u 2:00 3:00 4:00 5:00 ");
    EXPECT_EQ(scalar("select usuario_segunda_via from kirva_pec.registro_abate where id_registro_abate = 1")
                  .asString(),
              connection->sessionUser());
}

// --- cancelarImpressao ---

// Undo after a failed print, through whole runs: the label's own records go,
// the entry it replaced comes back, and nothing else is touched.
class CancelarImpressaoTest : public ShelfTest {
protected:
    // The reset also deletes entry 1000 inserted by ShelfTest::SetUp, so place() has no entry row
    // to work with in this fixture.
    void SetUp() override {
        ShelfTest::SetUp();
        if (IsSkipped()) return;
        reset();
    }
    // Also called between the cases of one test, so it must clear everything it inserts again with
    // fixed ids: shelf 1 with positions 101 to 103, entry 500 and movements 1 and 2.
    void reset() {
        for (const char* t :
             {"kirva_pcp.lote_entrada", "kirva_pcp.lote_entrada_cancelado", "kirva_pcp.item_prateleira",
              "kirva_pcp.prateleira", "kirva_pcp.conta_corrente_lote"})
            exec(std::string("delete from ") + t);
        shelf(1, "A", 1, Value(100.0), 3);
        exec(
            "insert into kirva_pcp.lote_entrada (id_lote_entrada, numero_caixa, sequencial_produto, peso, "
            "tipo_movimento, especie_movimento, data_producao, cancelado, reprocessamento) "
            "values (500, 'OLD', 100, 11.5, 1, 'PRD', sysdate, 0, 0)");
        // Movements of the earlier entry posted today by others: never touched by the undo.
        for (int id : {1, 2})
            exec(
                "insert into kirva_pcp.conta_corrente_lote (id_conta_corrente_lote, id_lote_entrada, "
                "data_criacao) values (" +
                std::to_string(id) + ", 500, sysdate)");
        // Keeps the ids drawn by the engine clear of movements 1 and 2, which were inserted by
        // hand.
        setSequence("kirva_pcp.sq_conta_corrente_lote", 10);
    }
    // A run of the given number of labels that all name entry 500 as the one they replace. The
    // shelf from reset() has three positions, so three labels is the most that can be placed.
    TEtiqueta reprocessing(int labels) {
        TEtiqueta e = request();
        e.qtdEtiquetas = labels;
        e.geraLoteEntrada = true;
        e.atualizaPrateleira = true;
        e.tipoPrateleira = "P";
        e.imprimeTesteira = true;
        e.reprocessamento = 1;
        e.idLoteAnteriorRep = Value(500.0);
        return e;
    }
    // True only when both flags are set on entry 500; an entry with just one of them counts as not
    // reprocessed.
    bool earlierCancelled() {
        return count("kirva_pcp.lote_entrada",
                     "id_lote_entrada = 500 and cancelado = 1 and reprocessamento = 1") == 1;
    }
    double movements() { return count("kirva_pcp.conta_corrente_lote"); }
};

TEST_P(CancelarImpressaoTest, TheEarlierEntryIsReprocessedOncePerRun) {
    const RunReport report = run(reprocessing(3));
    EXPECT_EQ(report.printedLabels, 3);
    EXPECT_EQ(count("kirva_pcp.lote_entrada", "id_lote_entrada <> 500"), 3);
    EXPECT_TRUE(earlierCancelled());
    EXPECT_EQ(movements(), 3);  // the two of others and one of this run
    EXPECT_EQ(count("kirva_pcp.item_prateleira", "id_lote_entrada is not null"), 3);
}

TEST_P(CancelarImpressaoTest, AnUndoneLabelGivesBackWhatItDidAndNothingElse) {
    struct Case {
        const char* name;
        std::vector<ScriptedPrintJob::Outcome> script;
        double entries, placed, movements;
        bool earlierCancelled;
    };
    using O = ScriptedPrintJob::Outcome;
    // A label that prints uses two outcomes, one per layout, while a label whose first layout
    // fails uses one. So {Fail, Print, Print} is a failed label and then a printed one, and
    // {Print, Print, Fail} is the reverse.
    const Case cases[] = {
        // The only label fails: its entry, shelf place and movement go; the earlier entry is back.
        {"single label fails", {O::Fail}, 0, 0, 2, false},
        // Label 1 fails and is undone; label 2 then reprocesses the earlier entry itself.
        {"first fails, second prints", {O::Fail, O::Print, O::Print}, 1, 1, 3, true},
        // Label 2 fails: it reprocessed nothing, so the earlier entry stays reprocessed by label 1.
        {"first prints, second fails", {O::Print, O::Print, O::Fail}, 1, 1, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        printJob = std::make_shared<ScriptedPrintJob>();
        printJob->script(c.script);
        // A script with one outcome is the single-label case; the three-outcome scripts cover two
        // labels.
        const RunReport report = run(reprocessing(c.script.size() == 1 ? 1 : 2));
        EXPECT_FALSE(report.aborted);
        EXPECT_EQ(count("kirva_pcp.lote_entrada", "id_lote_entrada <> 500"), c.entries);
        EXPECT_EQ(count("kirva_pcp.item_prateleira", "id_lote_entrada is not null"), c.placed);
        EXPECT_EQ(movements(), c.movements);
        // These two belong to entry 500 and carry today's date, just like the run's own movement,
        // so an undo that deleted by entry and date would take them too. The total alone would not
        // say which rows are left.
        EXPECT_EQ(count("kirva_pcp.conta_corrente_lote", "id_conta_corrente_lote in (1, 2)"), 2);
        EXPECT_EQ(earlierCancelled(), c.earlierCancelled);
        EXPECT_EQ(count("kirva_pcp.lote_entrada_cancelado", "codigo_motivo = '04'"), 1);
        EXPECT_EQ(report.failedLabels, 1);
    }
}

TEST_P(CancelarImpressaoTest, TheUndoneEntryIsRecordedWithEveryReasonCode) {
    for (const char* reason :
         {"01-erro", "02-sem dados", "03-layout", "04-Falha na impressão", "05-gravação", "06-lotes"}) {
        SCOPED_TRACE(reason);
        // Leaves room for exactly one row per pass. Entry 600 can be inserted again each time
        // because the undo of the previous pass deleted it.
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
        // Takes the first two characters of the reason, so "04-Falha na impressão" is stored with
        // code "04", while motivo keeps the whole text including the code.
        EXPECT_EQ(q.field("codigo_motivo").asString(), std::string(reason, 2));
        EXPECT_EQ(q.field("motivo").asString(), reason);
    }
    // The cancellation flag is down again: a plain delete records nothing.
    exec("insert into kirva_pcp.lote_entrada (id_lote_entrada) values (601)");
    exec("delete from kirva_pcp.lote_entrada where id_lote_entrada = 601");
    // The one row is from the last pass, "06-lotes"; a flag left set would have made the plain
    // delete add a second.
    EXPECT_EQ(count("kirva_pcp.lote_entrada_cancelado"), 1);
}

TEST_P(CancelarImpressaoTest, WithoutAnEntryOfItsOwnTheLabelLeavesEarlierEntriesAlone) {
    exec("insert into kirva_pcp.lote_entrada (id_lote_entrada, numero_caixa) values (600, 'EARLIER')");
    TEtiqueta e = request();
    e.geraLoteEntrada = true;
    e.atualizaPrateleira = true;
    // Entry 600 is the bait: with no generated id, an undo that fell back on some other entry
    // would delete it or restore entry 500.
    auto engine = probe(e);  // no id drawn for this label
    engine->cancelarImpressao("05-falhou");
    EXPECT_EQ(count("kirva_pcp.lote_entrada", "id_lote_entrada = 600"), 1);
    EXPECT_TRUE(earlierCancelled() == false && movements() == 2);
    EXPECT_EQ(count("kirva_pcp.lote_entrada_cancelado"), 0);
}

// Runs that share the session (spooled runs take no engine lock) undo labels at
// the same moment: each deleted entry is recorded with its own reason, and no
// flag is left set for a plain delete.
TEST_P(CancelarImpressaoTest, UndosAtOnceOnTheSharedSessionKeepTheirOwnReasons) {
    constexpr int kPerRun = 15;
    std::vector<std::unique_ptr<EngineProbe>> runs[2];
    for (int run = 0; run < 2; ++run)
        for (int i = 0; i < kPerRun; ++i) {
            // Run 0 gets ids 1000 to 1014 and run 1 gets 1100 to 1114, so the second digit tells
            // the run. Rows and probes are prepared on this thread, which leaves just the undos to
            // overlap.
            const int id = 1000 + run * 100 + i;
            exec("insert into kirva_pcp.lote_entrada (id_lote_entrada, numero_caixa) values (" +
                 std::to_string(id) + ", 'B" + std::to_string(id) + "')");
            TEtiqueta e = request();
            e.geraLoteEntrada = true;
            runs[run].push_back(withEntry(e, id));
        }
    // Each reason ends with the id of its own entry, as in "03-1007", so a reason swapped between
    // two undos shows even within the same run.
    auto undoAll = [&](int run) {
        for (int i = 0; i < kPerRun; ++i)
            runs[run][i]->cancelarImpressao((run == 0 ? "03-" : "04-") +
                                            std::to_string(1000 + run * 100 + i));
    };
    auto other = std::async(std::launch::async, undoAll, 1);
    undoAll(0);
    // Waits for the other thread before anything is read back, and rethrows an exception thrown
    // there.
    other.get();

    EXPECT_EQ(count("kirva_pcp.lote_entrada", "id_lote_entrada >= 1000"), 0);
    db::Query q = query(
        "select id_lote_entrada, numero_caixa, codigo_motivo, motivo from kirva_pcp.lote_entrada_cancelado");
    q.open();
    int rows = 0;
    for (; !q.eof(); q.next(), ++rows) {
        const std::string id = Value::formatNumber(q.field("id_lote_entrada").asDouble());
        EXPECT_EQ(q.field("numero_caixa").asString(), "B" + id);
        EXPECT_EQ(q.field("motivo").asString().substr(3), id);
        // For id 1007 the second digit is 0, so code 03 is expected; for 1107 it is 1, so 04.
        EXPECT_EQ(q.field("codigo_motivo").asString(), id[1] == '0' ? "03" : "04");
    }
    EXPECT_EQ(rows, 2 * kPerRun);
    exec("insert into kirva_pcp.lote_entrada (id_lote_entrada) values (601)");
    exec("delete from kirva_pcp.lote_entrada where id_lote_entrada = 601");
    EXPECT_EQ(count("kirva_pcp.lote_entrada_cancelado"), 2 * kPerRun);
}

// Deriving a fixture passes on its helpers but not its tests, so each suite needs its own
// instantiation to run on the backends.
KIRVA_INSTANTIATE_BACKENDS(FollowUpsTest);
KIRVA_INSTANTIATE_BACKENDS(ShelfTest);
KIRVA_INSTANTIATE_BACKENDS(RegistroAbateTest);
KIRVA_INSTANTIATE_BACKENDS(CancelarImpressaoTest);

}  // namespace
}  // namespace kirva::engine::test
