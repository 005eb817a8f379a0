// Runs of the engine on its worker thread, through CriarEtq, on both backends.

#include <algorithm>
#include <future>

#include "EngineTestSupport.h"
#include "engine/TFixCriticalSection.h"

namespace kirva::engine::test {
namespace {

using db::Value;
using Outcome = ScriptedPrintJob::Outcome;

// Most tests here run a whole request and then compare three things: the report, the tables and
// what the screen or print job recorded. Two of them build the engine through the probe to look at
// its state directly.
class ExecuteTest : public EngineDatabaseTest {
protected:
    // The recorders are shared with the request, so the test can still read them after the run has
    // ended.
    struct Screen {
        std::shared_ptr<RecordingGauge> gauge = std::make_shared<RecordingGauge>();
        std::shared_ptr<RecordingStatusBar> status = std::make_shared<RecordingStatusBar>();
        std::shared_ptr<RecordingPanel> panel = std::make_shared<RecordingPanel>();
    };
    TEtiqueta onScreen(TEtiqueta e, const Screen& screen) {
        e.BarraProgressao = screen.gauge;
        e.BarraStatus = screen.status;
        e.pnlConfirmaPesagem = screen.panel;
        return e;
    }
    // Counts the times the panel was made visible; a label that is confirmed shows it once.
    int panelFlashes(const Screen& screen) {
        return static_cast<int>(
            std::count(screen.panel->changes.begin(), screen.panel->changes.end(), "show"));
    }
    std::vector<std::string> primaryPrints() {
        std::vector<std::string> boxes;
        for (const auto& call : printJob->calls())
            if (!call.secundaria) boxes.push_back(call.numeroCaixa);
        return boxes;
    }
};

TEST_P(ExecuteTest, ALabelCountOfZeroOrLessMakesOneLabel) {
    // Both values must be raised to 1, which also shows in the texts: the total reads 1, not 0 or
    // -3.
    for (int qtd : {0, -3}) {
        SCOPED_TRACE(qtd);
        Screen screen;
        TEtiqueta e = onScreen(request(), screen);
        e.qtdEtiquetas = qtd;
        e.numeroCaixa = "ISENTO";
        e.imprimeTesteira = true;
        const RunReport report = run(e);
        EXPECT_EQ(report.iterations, 1);
        EXPECT_TRUE(report.finished);
        EXPECT_FALSE(report.aborted);
        EXPECT_TRUE(report.valid);
        EXPECT_TRUE(report.printed);
        EXPECT_TRUE(screen.status->cleared && screen.status->simple);
        // The first text comes from preparing the screen, the second from the refresh after the
        // label.
        EXPECT_EQ(screen.status->texts,
                  (std::vector<std::string>{"Etiquetas : 1 de 1", "Etiquetas Impressas: 1 de 1"}));
        EXPECT_EQ(screen.gauge->max, 1);
        EXPECT_EQ(screen.gauge->position, 1);
        EXPECT_EQ(screen.panel->changes, (std::vector<std::string>{"show", "repaint", "hide"}));
    }
}

// The cases share one sequence and so depend on their order. ISENTO, in whatever case, draws
// nothing; X1 covers label 1 and draws 41 and 42 for the others; the empty number draws 43, 44 and
// 45.
TEST_P(ExecuteTest, BoxNumbersFollowTheRequestsNumber) {
    setSequence("kirva_pcp.sq_numero_caixa", 41);
    struct Case {
        const char* given;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"iSeNtO", {"iSeNtO", "iSeNtO", "iSeNtO"}},  // no numbering for any label
        {"X1", {"X1", "00000041", "00000042"}},      // the first keeps the given number
        {"", {"00000043", "00000044", "00000045"}},  // every label gets a new one
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        TEtiqueta e = request();
        e.numeroCaixa = c.given;
        e.qtdEtiquetas = 3;
        e.imprimeTesteira = true;
        // A fresh print job leaves primaryPrints with this case's calls only. Replacing it is
        // possible because run has already waited for the earlier run to end.
        printJob = std::make_shared<ScriptedPrintJob>();
        EXPECT_EQ(run(e).boxNumbers, c.expected);
        EXPECT_EQ(primaryPrints(), c.expected);
    }
}

// No box number, no label: nothing recorded or printed, the operator told why;
// the next label draws again.
TEST_P(ExecuteTest, AFailedNumberingRefusesTheLabelAndTheNextLabelDrawsAgain) {
    // The numbering is told to include the plant code, and the next line removes that code, so no
    // number can be formed.
    setNumbering("000000", 1);
    exec("update kirva_pcp.linha_producao set codigo_fabrica = null");
    setSequence("kirva_pcp.sq_numero_caixa", 10);
    TEtiqueta e = request();
    e.qtdEtiquetas = 2;
    e.geraLoteEntrada = true;
    e.imprimeTesteira = true;
    const RunReport report = run(e);
    EXPECT_EQ(report.boxNumbers, (std::vector<std::string>{"", ""}));
    // The refused labels drew 10 and 11 and did not give them back, so the next value is 12.
    EXPECT_EQ(scalar("select kirva_pcp.sq_numero_caixa.nextval from dual").asDouble(), 12);
    EXPECT_FALSE(report.aborted);
    EXPECT_EQ(report.failedLabels, 2);
    EXPECT_EQ(count("kirva_pcp.lote_entrada"), 0);
    EXPECT_TRUE(printJob->calls().empty());
    const auto shown = presenter->shown();
    ASSERT_EQ(shown.size(), 2u);
    // rfind with position 0 looks for the text at the very start only, so a result of 0 means the
    // message begins with it. The prefix checks further down work the same way.
    EXPECT_EQ(shown[0].text.rfind("Não foi possível gerar o número da caixa! \r", 0), 0u) << shown[0].text;
    EXPECT_NE(shown[0].text.find("não é um número válido"), std::string::npos) << shown[0].text;
    // The operator and the report get the same text for a refused label.
    EXPECT_EQ(report.labels[1].reason, shown[1].text);
}

// The plant code column may come padded: blanks around it do not count.
TEST_P(ExecuteTest, APaddedPlantCodeIsAppendedToTheBoxNumber) {
    setNumbering("000000", 1);
    setSequence("kirva_pcp.sq_numero_caixa", 10);
    // Blanks before, after and on both sides of the code must all give the same number.
    for (const char* code : {" 7", "7 ", " 7 "}) {
        SCOPED_TRACE(std::string("'") + code + "'");
        db::Query q = query("update kirva_pcp.linha_producao set codigo_fabrica = :c");
        q.bindString("c", code);
        q.execute();
        const RunReport report = run(request());
        ASSERT_EQ(report.boxNumbers.size(), 1u);
        // The mask fills the first six characters, so the plant code starts at index 6, where 7
        // appears as 007.
        EXPECT_EQ(report.boxNumbers[0].substr(6), "007");
        EXPECT_EQ(report.failedLabels, 0);
    }
}

// The probe shows the engine's own copy of the request right after construction, before anything
// has run. The same request is built once as internal and once as ordinary.
TEST_P(ExecuteTest, CopyRulesOfInternalAndOrdinaryRequests) {
    TEtiqueta e = request();
    e.qtdEtiquetas = 5;
    e.Q_ParametrosAdicionais = std::make_shared<db::Dataset>(connection);
    e.atualizarQuantidadeEtiquetasInternasImpressas = true;
    // A name made only of blanks counts as not given, and the engine falls back to data_base.
    e.dataBaseName = "   ";
    auto internal = probe(e, true);
    EXPECT_TRUE(internal->request().etiquetaInterna);
    // For an internal request the count of 5 moves to the internal label counter, while the run
    // itself makes a single label.
    EXPECT_EQ(internal->request().qtdEtiquetas, 1);
    EXPECT_EQ(internal->internas(), 5);
    EXPECT_TRUE(internal->request().Q_ParametrosAdicionais);
    EXPECT_EQ(internal->dataBaseNameThread(), "data_base");

    // The flag in the request says internal, but the argument passed beside it decides: the
    // ordinary copy has the flag cleared and loses its additional parameters.
    e.etiquetaInterna = true;
    auto ordinary = probe(e, false);
    EXPECT_FALSE(ordinary->request().etiquetaInterna);
    EXPECT_EQ(ordinary->request().qtdEtiquetas, 5);
    EXPECT_FALSE(ordinary->request().Q_ParametrosAdicionais);
    EXPECT_FALSE(ordinary->request().atualizarQuantidadeEtiquetasInternasImpressas);

    // Confirms on a real run that an internal request for 5 labels goes round once.
    TEtiqueta internalRun = request();
    internalRun.qtdEtiquetas = 5;
    internalRun.numeroCaixa = "ISENTO";
    EXPECT_EQ(run(internalRun, true).iterations, 1);
}

TEST_P(ExecuteTest, ARecordingFailureOnLabelTwoOfFourUndoesItAndEndsTheRun) {
    Screen screen;
    TEtiqueta e = onScreen(request(), screen);
    e.qtdEtiquetas = 4;
    e.geraLoteEntrada = true;
    e.geraProducaoAutomatica = true;
    e.imprimeTesteira = true;
    // Once label 1 is printed, the internal-label dataset loses the "ID" column label 2's links need.
    exec("insert into kirva_pcp.etiqueta_interna (id_etiqueta_interna) values (1)");
    // The alias ID is what the links look up. The hook below reopens the dataset without that
    // alias, so label 1 is recorded normally and label 2 fails.
    auto internas = std::make_shared<db::Dataset>(connection);
    internas->query().setSql("select id_etiqueta_interna ID from kirva_pcp.etiqueta_interna");
    internas->open();
    e.Q_EtiquetaInterna = internas;
    // The flag is held by pointer because the print job copies the hook for each call, and the
    // copies must agree that the change is done. Label 1 calls the hook twice, once per layout.
    printJob->onCall([internas, changed = std::make_shared<bool>(false)] {
        if (*changed) return;
        *changed = true;
        internas->close();
        internas->query().setSql("select id_etiqueta_interna from kirva_pcp.etiqueta_interna");
        internas->open();
    });
    const RunReport report = run(e);
    // The run is aborted, yet the error text stays empty: the failure was handled and told to the
    // operator, and did not escape from a step.
    EXPECT_EQ(report.error, "");

    EXPECT_TRUE(report.aborted);
    // Label 2 was begun and counted; labels 3 and 4 were not.
    EXPECT_EQ(report.iterations, 2);
    // Label 2's records never committed: nothing of it stays, its reason is reported.
    ASSERT_EQ(report.lotEntryIds.size(), 1u);
    EXPECT_EQ(primaryPrints().size(), 1u);
    const std::string first = Value::formatNumber(report.lotEntryIds[0]);
    EXPECT_EQ(count("kirva_pcp.lote_entrada"), 1);
    EXPECT_EQ(count("kirva_pcp.lote_entrada", "id_lote_entrada = " + first), 1);
    EXPECT_EQ(count("kirva_pcp.producao_automatica"), 1);
    // Records that were never committed have nothing to cancel, so no cancellation row is written
    // either.
    EXPECT_EQ(count("kirva_pcp.lote_entrada_cancelado"), 0);
    ASSERT_EQ(report.labels.size(), 2u);
    EXPECT_FALSE(report.labels[1].lotEntryId.has_value());
    // The reason kept in the report carries the code 05-, while the message on the screen below
    // starts without it.
    EXPECT_EQ(report.labels[1].reason.rfind("05-Problemas ao gerar Etiqueta Testeira! \r", 0), 0u);
    EXPECT_EQ(report.failedLabels, 1);
    const auto shown = presenter->shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text.rfind("Problemas ao gerar Etiqueta Testeira! \r", 0), 0u);
    // Label 2 got no screen refresh; the lock was given back.
    EXPECT_EQ(screen.gauge->position, 1);
    EXPECT_EQ(panelFlashes(screen), 1);
    // An empty queue shows that the aborted run did not leave its ticket behind.
    EXPECT_EQ(TFixCriticalSection::instance().queued(), 0u);
}

TEST_P(ExecuteTest, APrinterFailingMidRunUndoesThatLabelAndTheRunGoesOn) {
    Screen screen;
    TEtiqueta e = onScreen(request(), screen);
    e.qtdEtiquetas = 3;
    e.geraLoteEntrada = true;
    e.imprimeTesteira = true;
    e.seta2ViaImpressa = true;
    e.idLoteEntrada = Value(1.0);
    // Label 1 uses the first two outcomes, one per layout. Label 2 fails on its primary layout and
    // uses only the third, and label 3 takes the last two, which makes 2 + 1 + 2 = 5 calls.
    printJob->script({Outcome::Print, Outcome::Print, Outcome::FailAndUndo, Outcome::Print, Outcome::Print});
    const RunReport report = run(e);

    EXPECT_FALSE(report.aborted);
    EXPECT_EQ(report.iterations, 3);
    EXPECT_EQ(printJob->calls().size(), 5u);  // no secondary layout after the failed primary
    EXPECT_EQ(count("kirva_pcp.lote_entrada"), 2);
    // The code is the 04 at the start of the reason given by the print job, and the number is that
    // of label 2.
    EXPECT_EQ(count("kirva_pcp.lote_entrada_cancelado",
                    "codigo_motivo = '04' and numero_caixa = '" + report.boxNumbers[1] + "'"),
              1);
    // Labels 1 and 3 keep their records with the second copy mark; the record of label 2 is gone.
    EXPECT_EQ(count("kirva_pcp.lote_entrada", "segunda_via = 1"), 2);
    EXPECT_EQ(count("kirva_pcp.segunda_via"), 3);  // the rows stay, also for the failed one
    EXPECT_EQ(screen.gauge->position, 3);          // the failed label is counted
    EXPECT_EQ(panelFlashes(screen), 2);            // but not confirmed
    // The report tells each label's end, not the last one's.
    EXPECT_FALSE(report.printed);
    EXPECT_FALSE(report.valid);
    EXPECT_EQ(report.printedLabels, 2);
    EXPECT_EQ(report.failedLabels, 1);
    ASSERT_EQ(report.labels.size(), 3u);
    EXPECT_TRUE(report.labels[1].undone);
    EXPECT_EQ(report.labels[1].reason, "04-Falha na impressão");
    EXPECT_TRUE(report.labels[2].printed && report.labels[2].ok);
}

TEST_P(ExecuteTest, AFailedPrintOfTheLastLabelIsReportedAsNotValid) {
    TEtiqueta e = request();
    e.imprimeTesteira = true;
    // A plain failure asks for no undo and does not stop the run, so only the printed and valid
    // flags tell of it.
    printJob->script({Outcome::Fail});
    const RunReport report = run(e);
    EXPECT_FALSE(report.aborted);
    EXPECT_FALSE(report.printed);
    EXPECT_FALSE(report.valid);
}

// Nothing came out for the recorded box: its records go, with the reason.
TEST_P(ExecuteTest, APrintJobAbortEndsTheRunAndUndoesTheUnprintedLabel) {
    TEtiqueta e = request();
    e.qtdEtiquetas = 3;
    e.geraLoteEntrada = true;
    e.imprimeTesteira = true;
    printJob->script({Outcome::Abort});
    const RunReport report = run(e);
    // Label 1 is counted before the abort, and the other two are not started.
    EXPECT_TRUE(report.aborted);
    EXPECT_EQ(report.iterations, 1);
    EXPECT_EQ(count("kirva_pcp.lote_entrada"), 0);
    // The script asks for no undo here: the engine removes the record by itself and files it under
    // reason 03.
    EXPECT_EQ(count("kirva_pcp.lote_entrada_cancelado", "codigo_motivo = '03'"), 1);
    ASSERT_EQ(report.labels.size(), 1u);
    EXPECT_TRUE(report.labels[0].undone);
    // The one message is the print job's own, with its font size of 20; the engine adds none for
    // the abort.
    ASSERT_EQ(presenter->shown().size(), 1u);
    EXPECT_EQ(presenter->shown()[0].fontSize, 20);
}

// An exception that is not an engine abort still ends the run in order: its text goes into the
// report, the second label is not made, and the operator sees nothing.
TEST_P(ExecuteTest, AnErrorEscapingAStepEndsTheRunWithoutAMessage) {
    TEtiqueta e = request();
    e.qtdEtiquetas = 2;
    e.imprimeTesteira = true;
    printJob->script({Outcome::Throw});
    const RunReport report = run(e);
    EXPECT_TRUE(report.aborted);
    EXPECT_EQ(report.error, "impressora desconectada");
    EXPECT_EQ(report.iterations, 1);
    EXPECT_TRUE(presenter->shown().empty());
}

TEST_P(ExecuteTest, ScreenDatasetsAreReopenedAndTheBalanceKeepsItsProduct) {
    exec("insert into kirva_ven.produto (sequencial_produto, codigo_produto) values (101, 'P101')");
    exec("insert into kirva_ven.produto (sequencial_produto, codigo_produto) values (102, 'P102')");
    auto saldo = std::make_shared<db::Dataset>(connection);
    saldo->query().setSql("select codigo_produto from kirva_ven.produto order by codigo_produto desc");
    saldo->open();
    // Descending order gives P102, P101, P100, so index 1 is P101. A row other than the first is
    // chosen because a reopened dataset that merely stood at its start would show P102.
    saldo->moveTo(1);  // P101
    auto resumo = std::make_shared<db::Dataset>(connection);
    resumo->query().setSql("select count(*) n from kirva_pcp.lote_entrada");
    resumo->open();
    auto pallet = std::make_shared<db::Dataset>(connection);
    // The table does not exist, so opening this dataset must fail. That gives the pallet message
    // but leaves the other two datasets refreshed.
    pallet->query().setSql("select * from tabela_que_nao_existe");
    TEtiqueta e = request();
    e.geraLoteEntrada = true;
    e.Q_SaldoProducao = saldo;
    e.Q_Resumo = resumo;
    e.Q_BuscaPallet = pallet;
    run(e);

    EXPECT_EQ(saldo->value("CODIGO_PRODUTO").asString(), "P101");
    EXPECT_EQ(resumo->value("N").asDouble(), 1);  // reopened after the label was recorded
    const auto shown = presenter->shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "Problemas com a impressão da Etiqueta Pallet!");
    EXPECT_EQ(shown[0].fontSize, 20);
    EXPECT_TRUE(shown[0].sound);
}

// Each label takes its net weight and one label off the return: 30 - 2 x 12.5 = 5 and 3 - 2 = 1.
// Execute is called straight on the test's thread, so the request can be read as soon as it
// returns.
TEST_P(ExecuteTest, RawMaterialReturnCountsDownPerLabel) {
    TEtiqueta e = request();
    e.numeroCaixa = "ISENTO";
    e.qtdEtiquetas = 2;
    e.etiquetaRetornoMateriaPrima = true;
    e.pesoRetornoMateriaPrima = 30;
    e.qtdeEtiquetaRetorno = 3;
    auto engine = probe(e);
    engine->Execute();
    EXPECT_DOUBLE_EQ(engine->request().pesoRetornoMateriaPrima, 5);
    EXPECT_DOUBLE_EQ(engine->request().qtdeEtiquetaRetorno, 1);
    EXPECT_TRUE(engine->processoTerminado());
}

TEST_P(ExecuteTest, TerminationRequestedBeforeTheLockStillPreparesTheScreenThenEnds) {
    // With the lock held, the run cannot reach its first label before Terminate is called.
    // Releasing the lock first would let it print.
    auto blocker = TFixCriticalSection::instance().takeTicket();
    blocker.enter();
    Screen screen;
    TEtiqueta e = onScreen(request(), screen);
    e.qtdEtiquetas = 3;
    e.numeroCaixa = "ISENTO";
    auto done = std::make_shared<std::promise<RunReport>>();
    EngineServices s = services();
    s.onFinished = [done](const RunReport& r) { done->set_value(r); };
    // Started by hand instead of through run, because the test needs the engine pointer in order
    // to terminate it.
    auto engine = TGeraEtiquetaTesteira::CriarEtq(e, false, s);
    engine->Terminate();
    blocker.leave();
    auto future = done->get_future();
    ASSERT_EQ(future.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    const RunReport report = future.get();
    EXPECT_TRUE(report.aborted);
    EXPECT_EQ(report.iterations, 0);
    // Only the preparing text appears, with the full count of 3; there is no printed text, as no
    // label was made.
    EXPECT_EQ(screen.status->texts, (std::vector<std::string>{"Etiquetas : 1 de 3"}));
    EXPECT_EQ(screen.gauge->max, 3);
    EXPECT_TRUE(printJob->calls().empty());
    EXPECT_TRUE(engine->processoTerminado());
}

// gtest does not run the TEST_P bodies above without an instantiation such as this one.
KIRVA_INSTANTIATE_BACKENDS(ExecuteTest);

}  // namespace
}  // namespace kirva::engine::test
