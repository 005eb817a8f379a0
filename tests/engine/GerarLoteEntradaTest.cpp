/*
 * Runs the step that writes a label's lot entry against a real database and reads the tables back
 * with SQL. Each test starts from request(), changes the fields it is about and hands the result
 * to an engine probe. Most call gerarLoteEntrada directly through record(). The two failure tests
 * call recordLabel() instead, since that outer call is where an error becomes a rollback, an
 * operator message and EngineAbort. Generated ids come back in engine->request(), not in the
 * TEtiqueta the test filled.
 */
#include <cmath>

#include "EngineTestSupport.h"
#include "engine/PrintJobHost.h"

namespace kirva::engine::test {
namespace {

using db::TDateTime;
using db::Value;

struct ColumnValue {
    const char* column;
    // The type held here also picks the comparison in expectRow, so Value("3") and Value(3.0) are
    // checked differently: one as text, the other as a number.
    Value expected;  // null: the column must be null
};

class GerarLoteEntradaTest : public EngineDatabaseTest {
protected:
    // Runs one query per column, so a failure is traced to the column's name and one wrong column
    // does not hide the others.
    void expectRow(double id, const std::vector<ColumnValue>& columns) {
        for (const auto& c : columns) {
            SCOPED_TRACE(c.column);
            // A column name cannot be a bind parameter, so it is joined into the text; the id is
            // bound.
            db::Query q = query(std::string("select ") + c.column +
                                " from kirva_pcp.lote_entrada where id_lote_entrada = :id");
            q.bindFloat("id", id);
            q.open();
            // A fatal assertion leaves only this helper. With no such row the remaining columns
            // are skipped, but the calling test goes on.
            ASSERT_FALSE(q.eof());
            const Value& actual = q.field(0);
            switch (c.expected.type()) {
                case db::ValueType::Null:
                    EXPECT_TRUE(actual.isNull()) << actual.asString();
                    break;
                case db::ValueType::Text:
                    EXPECT_EQ(actual.asString(), c.expected.asString());
                    break;
                case db::ValueType::DateTime:
                    // The unit is days, so 1e-6 is about 0.09 seconds. That absorbs rounding in
                    // the conversion, yet a time of day that was not cut off still fails: 06:30 is
                    // 0.27 days.
                    EXPECT_NEAR(actual.asDateTime().days, c.expected.asDateTime().days, 1e-6)
                        << actual.asString();
                    break;
                default:
                    EXPECT_DOUBLE_EQ(actual.asDouble(), c.expected.asDouble());
                    break;
            }
        }
    }

    // One label recorded through the step itself, as Execute calls it.
    std::unique_ptr<EngineProbe> record(const TEtiqueta& e) {
        // The step checks the validation flag itself and writes nothing while it is false, so it
        // has to be set before the call. The flag and producao are set on the engine, which is
        // returned so that the test can read the generated id.
        auto engine = probe(e);
        engine->setValidouEtq(true);
        engine->request().producao = 1;
        engine->gerarLoteEntrada();
        return engine;
    }
};

// The list below has 41 columns; the 42nd is id_lote_entrada, checked by finding the row under
// 700. Columns with no assignment in this test, such as peso with 12.5, get their value from
// request().
TEST_P(GerarLoteEntradaTest, WritesTheFortyTwoColumnsWithDatesTruncated) {
    // The value given is the one the next draw returns, so the entry must get exactly 700.
    setSequence("kirva_pcp.sq_lote_entrada", 700);
    TEtiqueta e = request();
    e.numeroCaixa = "00000042";
    e.idParametroLote = 77;
    // Text on purpose: the column is expected to hold the number 3. idRastreioOrigem does the same
    // with "32".
    e.tipoEmbalagem = Value("3");
    e.tara = 1.25L;
    e.taraEmbalagem = 0.25L;
    e.taraCaixa = 1;
    e.reimpressao = 1;
    e.idTabelaPcp = Value(55.0);
    e.idIdioma = Value(2.0);
    e.idItemTabelaPcp = Value(56.0);
    // The time of day is there to be dropped: 06:30 goes in and the bare date 12 March must come
    // out. The freezing date below works the same way with 18:00.
    e.dataAbate = Value(TDateTime::fromParts(2026, 3, 12, 6, 30));
    // A zero is kept as zero in id_lote_anterior, while a zero idRecepcaoOrigem turns into null in
    // the next test. The two columns must not share one conversion rule.
    e.idLoteAnteriorRep = Value(0.0);
    e.dataCongelamento = Value(TDateTime::fromParts(2026, 3, 13, 18, 0));
    e.sexo = Value("M");
    e.idLocalProducao = Value(8.0);
    e.idOrdemVenda = Value(900.0);
    e.sequencialPedido = Value(2.0);
    e.idPallet = Value(70.0);
    e.pesoPadraoReal = 12;
    e.idProcesso = 3;
    e.agruparProcesso = "G1";
    e.utilizaProcessoProducao = true;
    e.qtdeVara = 2;
    e.idRecipienteIndustrial = 4;
    e.taraTotalVara = 0.5;
    e.pesoRecipiente = 1.5;
    e.idRecepcaoOrigem = Value(31.0);
    e.idRastreioOrigem = Value("32");
    auto engine = record(e);

    // Fatal, because the column checks that follow look the row up by this id.
    ASSERT_EQ(engine->request().idLoteEntradaGerado.asDouble(), 700);
    expectRow(700, {{"numero_caixa", Value("00000042")},
                    {"data_producao", Value(TDateTime::fromParts(2026, 3, 14))},
                    {"sequencial_produto", Value(100.0)},
                    {"peso", Value(12.5)},
                    {"tipo_movimento", Value(1.0)},
                    {"especie_movimento", Value("PRD")},
                    {"id_parametro_lote", Value(77.0)},
                    {"data_validade", Value(TDateTime::fromParts(2026, 6, 14))},
                    {"quantidade", Value(4.0)},
                    {"tipo_embalagem", Value(3.0)},
                    {"tara_total", Value(1.25)},
                    {"reimpressao", Value(1.0)},
                    {"producao", Value(1.0)},
                    {"reprocessamento", Value(0.0)},
                    {"tara_embalagem", Value(0.25)},
                    {"tara_caixa", Value(1.0)},
                    {"id_tabela_pcp", Value(55.0)},
                    {"id_idioma", Value(2.0)},
                    {"id_item_tabela_pcp", Value(56.0)},
                    {"data_impressa", Value(TDateTime::fromParts(2026, 3, 14))},
                    {"data_abate", Value(TDateTime::fromParts(2026, 3, 12))},
                    {"id_lote_anterior", Value(0.0)},
                    {"data_congelamento", Value(TDateTime::fromParts(2026, 3, 13))},
                    {"sexo", Value("M")},
                    {"codigo_sif", Value("1234")},
                    {"id_local_producao", Value(8.0)},
                    {"id_linha_producao", Value(10.0)},
                    {"id_ordem_venda", Value(900.0)},
                    {"sequencial_pedido", Value(2.0)},
                    {"id_pallet", Value(70.0)},
                    {"nome_terminal", Value("ESTACAO01")},
                    {"peso_padrao_real", Value(12.0)},
                    {"id_processo", Value(3.0)},
                    {"agruparprocesso", Value("G1")},
                    {"utiliza_processo_producao", Value(1.0)},
                    {"qtde_vara", Value(2.0)},
                    {"id_recipiente_industrial", Value(4.0)},
                    {"tara_total_vara", Value(0.5)},
                    {"peso_recipiente", Value(1.5)},
                    {"id_recepcao_origem", Value(31.0)},
                    {"id_rastreio_origem", Value(32.0)}});
}

// None is given in two ways, as zero and as null, and both must end as null in the table. The last
// two columns are the exception: with no value they hold 0.
TEST_P(GerarLoteEntradaTest, ZeroAndEmptyValuesBecomeNullWhereTheyMeanNone) {
    TEtiqueta e = request();
    e.numeroCaixa = "1";
    e.idRecepcaoOrigem = Value(0.0);
    e.idRastreioOrigem = Value::null();
    auto engine = record(e);
    // The sequence is not set in this test, so the id can only be learned from the engine.
    const double id = engine->request().idLoteEntradaGerado.asDouble();
    const Value null = Value::null();
    expectRow(id, {{"peso_padrao_real", null},
                   {"id_processo", null},
                   {"id_recipiente_industrial", null},
                   {"id_recepcao_origem", null},
                   {"id_rastreio_origem", null},
                   {"id_tabela_pcp", null},
                   {"id_idioma", null},
                   {"id_item_tabela_pcp", null},
                   {"data_abate", null},
                   {"id_lote_anterior", null},
                   {"data_congelamento", null},
                   {"sexo", null},
                   {"id_local_producao", null},
                   {"id_ordem_venda", null},
                   {"sequencial_pedido", null},
                   {"id_pallet", null},
                   {"tipo_embalagem", Value(0.0)},
                   {"utiliza_processo_producao", Value(0.0)}});
}

// Builds the engine by hand because record() would mark the label as valid.
TEST_P(GerarLoteEntradaTest, ARejectedLabelWritesNothingAndDrawsNoId) {
    setSequence("kirva_pcp.sq_lote_entrada", 50);
    auto engine = probe(request());
    engine->setValidouEtq(false);
    engine->gerarLoteEntrada();
    EXPECT_TRUE(engine->request().idLoteEntradaGerado.isNull());
    EXPECT_EQ(count("kirva_pcp.lote_entrada"), 0);
    // Reading the sequence draws from it. Getting 50, the value set above, proves that the step
    // drew nothing before it; one earlier draw would give 51.
    EXPECT_EQ(scalar("select kirva_pcp.sq_lote_entrada.nextval from dual").asDouble(), 50);
}

// Entry 500 is inserted directly with a box number and weight that differ from the new label's, so
// the movement row shows which of the two entries it was copied from.
TEST_P(GerarLoteEntradaTest, ReprocessingCancelsTheEarlierEntryAndPostsItOnTheLotAccount) {
    exec(
        "insert into kirva_pcp.lote_entrada (id_lote_entrada, numero_caixa, sequencial_produto, peso, "
        "tipo_movimento, especie_movimento, data_producao, cancelado, reprocessamento) "
        "values (500, 'OLD500', 100, 11.5, 1, 'PRD', to_date('10/03/2026','dd/mm/yyyy'), 0, 0)");
    TEtiqueta e = request();
    // The flag and the earlier id go together: the flag asks for reprocessing and the id says
    // which entry it replaces.
    e.reprocessamento = 1;
    e.idLoteAnteriorRep = Value(500.0);
    auto engine = record(e);

    EXPECT_EQ(count("kirva_pcp.lote_entrada"), 2);
    // The old entry is marked and not deleted, which is why the count above is 2.
    EXPECT_EQ(
        count("kirva_pcp.lote_entrada", "id_lote_entrada = 500 and reprocessamento = 1 and cancelado = 1"),
        1);
    db::Query movement = query(
        "select id_lote_entrada, id_lote_entrada_origem, sequencial_produto, codigo_almoxarifado, "
        "numero_caixa, "
        "peso, tipo_movimento, especie_movimento, tipo_lancamento, estorno, id_ordem_venda "
        "from kirva_pcp.conta_corrente_lote");
    movement.open();
    // Exactly one movement is expected, so the query needs no order; the field checks below read
    // that row.
    ASSERT_EQ(movement.recordCount(), 1u);
    EXPECT_EQ(movement.field("id_lote_entrada").asDouble(), 500);
    // Both id columns name the old entry. The new entry's id does not appear in this movement.
    EXPECT_EQ(movement.field("id_lote_entrada_origem").asDouble(), 500);
    EXPECT_EQ(movement.field("codigo_almoxarifado").asDouble(), 3);  // from the product's material
    EXPECT_EQ(movement.field("numero_caixa").asString(), "OLD500");
    // The weight of entry 500. The new label weighs 12.5, so that figure here would mean the wrong
    // entry was posted.
    EXPECT_EQ(movement.field("peso").asDouble(), 11.5);
    EXPECT_EQ(movement.field("especie_movimento").asString(), "PRD");
    EXPECT_EQ(movement.field("tipo_lancamento").asString(), "S");
    EXPECT_EQ(movement.field("estorno").asDouble(), 0);
    EXPECT_TRUE(movement.field("id_ordem_venda").isNull());
}

// An unknown earlier id is not an error: the new entry is still written, no movement is posted and
// the operator sees no message.
TEST_P(GerarLoteEntradaTest, ReprocessingAnEntryThatDoesNotExistOnlyWritesTheNewOne) {
    TEtiqueta e = request();
    e.reprocessamento = 1;
    e.idLoteAnteriorRep = Value(999.0);
    record(e);
    EXPECT_EQ(count("kirva_pcp.lote_entrada"), 1);
    EXPECT_EQ(count("kirva_pcp.conta_corrente_lote"), 0);
    EXPECT_TRUE(presenter->shown().empty());
}

// Three labels exist but the dataset selects two, so label 3 shows that linking follows the rows
// of the dataset and not the whole table.
TEST_P(GerarLoteEntradaTest, LinksTheInternalLabelsOfTheOpenDatasetAndReopensIt) {
    exec("insert into kirva_pcp.etiqueta_interna (id_etiqueta_interna) values (1)");
    exec("insert into kirva_pcp.etiqueta_interna (id_etiqueta_interna) values (2)");
    exec("insert into kirva_pcp.etiqueta_interna (id_etiqueta_interna) values (3)");
    auto internas = std::make_shared<db::Dataset>(connection);
    // The step finds each label through a column called ID, hence the alias. id_lote_entrada is
    // selected too, so that the reopened dataset can show the new link.
    internas->query().setSql(
        "select id_etiqueta_interna ID, id_lote_entrada from kirva_pcp.etiqueta_interna "
        "where id_etiqueta_interna <= 2 order by id_etiqueta_interna");
    internas->open();
    TEtiqueta e = request();
    // The pointer is shared, so the dataset inspected at the end is the same object the engine
    // closed and reopened.
    e.Q_EtiquetaInterna = internas;
    auto engine = record(e);
    const double id = engine->request().idLoteEntradaGerado.asDouble();

    EXPECT_EQ(count("kirva_pcp.etiqueta_interna", "id_lote_entrada = " + db::Value::formatNumber(id)), 2);
    EXPECT_EQ(count("kirva_pcp.etiqueta_interna", "id_lote_entrada is null"), 1);
    ASSERT_TRUE(internas->active());
    // Moves to a known row, so the check does not depend on where the engine left the cursor.
    internas->first();
    EXPECT_EQ(internas->value("ID_LOTE_ENTRADA").asDouble(), id);  // reopened: it shows the links
}

// The same production time is cut to the day in lote_entrada but must keep its 14:35 in
// producao_automatica.
TEST_P(GerarLoteEntradaTest, AutomaticProductionRowCarriesThePlcTextAndTheFullProductionTime) {
    TEtiqueta e = request();
    e.geraProducaoAutomatica = true;
    e.PreEtiquetaID = 321;
    e.PreEtiquetasLeitura = "ABC";
    e.PreEtiquetaQtdePecas = 4;
    e.idTabelaPcp = Value(55.0);
    auto engine = record(e);

    db::Query row = query("select * from kirva_pcp.producao_automatica");
    row.open();
    ASSERT_EQ(row.recordCount(), 1u);
    // Built from the reading "ABC", the 4 pieces padded to two digits and the weight in grams:
    // 12.5 becomes 12500.
    EXPECT_EQ(row.field("string_plc").asString(), "ABC%04%12500g");
    EXPECT_EQ(row.field("id_pre_etiqueta").asDouble(), 321);
    EXPECT_EQ(row.field("id_lote_entrada").asDouble(), engine->request().idLoteEntradaGerado.asDouble());
    EXPECT_EQ(row.field("id_linha_producao").asDouble(), 10);
    EXPECT_EQ(row.field("id_tabela_pcp").asDouble(), 55);
    EXPECT_EQ(row.field("origem_automatica").asDouble(), 0);
    // The accented letters also check that text survives the trip to the database and back.
    EXPECT_EQ(row.field("mensagem_erro").asString(), "Gerado Lote Entrada (Saída de Produção)");
    EXPECT_EQ(row.field("usuario_criacao").asString(), connection->sessionUser());
    EXPECT_NEAR(row.field("data_producao").asDateTime().days, TDateTime::fromParts(2026, 3, 14, 14, 35).days,
                1e-6);
    EXPECT_FALSE(row.field("data_criacao").isNull());
}

// The label's records are one transaction: a failure after the insert leaves no entry behind.
TEST_P(GerarLoteEntradaTest, AFailureAfterTheInsertRollsTheLabelBackShowsWhyAndAborts) {
    auto semId = std::make_shared<db::Dataset>(connection);
    semId->query().setSql("select id_etiqueta_interna from kirva_pcp.etiqueta_interna");
    // Inserted before the dataset is opened, so there is a row to link and the missing column is
    // actually asked for.
    exec("insert into kirva_pcp.etiqueta_interna (id_etiqueta_interna) values (1)");
    semId->open();  // has no "ID" column: linking the internal labels fails
    TEtiqueta e = request();
    e.geraLoteEntrada = true;
    e.geraProducaoAutomatica = true;
    e.numeroCaixa = "77";
    e.Q_EtiquetaInterna = semId;
    // record() would not do here: calling the step directly bypasses the error handling of
    // recordLabel() that this test is about.
    auto engine = probe(e);
    engine->setValidouEtq(true);
    EXPECT_THROW(engine->recordLabel(), EngineAbort);

    const auto shown = presenter->shown();
    ASSERT_EQ(shown.size(), 1u);
    // rfind with position 0 matches only at the start, so this is a prefix test. The next check
    // requires some text after the prefix, meaning the cause itself is shown.
    EXPECT_EQ(shown[0].text.rfind("Problemas ao gerar Etiqueta Testeira! \r", 0), 0u) << shown[0].text;
    EXPECT_GT(shown[0].text.size(), std::string("Problemas ao gerar Etiqueta Testeira! \r").size());
    EXPECT_EQ(shown[0].fontSize, 12);
    EXPECT_TRUE(shown[0].sound);
    EXPECT_EQ(count("kirva_pcp.lote_entrada"), 0);
    EXPECT_EQ(count("kirva_pcp.lote_entrada_cancelado"), 0);  // it never existed outside the transaction
    // The insert had already been given an id, so the rollback must also clear it from the
    // request; otherwise later code could refer to an entry that is gone.
    EXPECT_TRUE(engine->request().idLoteEntradaGerado.isNull());
    ASSERT_EQ(engine->report().labels.size(), 1u);
    // The report carries the operator's message word for word behind a "05-" prefix, so a change
    // to one text changes both.
    EXPECT_EQ(engine->report().labels[0].reason, "05-" + shown[0].text);
    EXPECT_TRUE(engine->report().lotEntryIds.empty());
}

TEST_P(GerarLoteEntradaTest, AValueThatCannotBeConvertedFailsBeforeTheInsert) {
    TEtiqueta e = request();
    e.geraLoteEntrada = true;
    // Text is accepted in this field when it reads as a number, as "3" does in the first test;
    // this one does not.
    e.tipoEmbalagem = Value("caixa");
    auto engine = probe(e);
    engine->setValidouEtq(true);
    EXPECT_THROW(engine->recordLabel(), EngineAbort);
    EXPECT_EQ(count("kirva_pcp.lote_entrada"), 0);
    EXPECT_EQ(count("kirva_pcp.lote_entrada_cancelado"), 0);
    // One failure gives one message, even though the error passes through more than one level on
    // its way out.
    EXPECT_EQ(presenter->shown().size(), 1u);
}

// GoogleTest runs a TEST_P only for an instantiated suite, so without this line none of the tests
// above would run.
KIRVA_INSTANTIATE_BACKENDS(GerarLoteEntradaTest);

}  // namespace
}  // namespace kirva::engine::test
