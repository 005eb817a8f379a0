// Faults injected at every step of a label's recording and undo (a database
// trigger makes one statement fail), and printers that refuse, stall or hang
// up mid-label: the database holds the whole label or none of it, an undone
// entry is recorded with its reason, and the run report says what happened.

#include <initializer_list>
#include <string>

#include "EngineTestSupport.h"
#include "schema/Schema.h"
#include "support/DemoPlantRequest.h"
#include "support/FakeTcpPrinter.h"

namespace kirva::engine::test {
namespace {

using db::Value;
using Outcome = ScriptedPrintJob::Outcome;

// Makes every statement of `event` ("INSERT", "UPDATE", "DELETE") on `table`
// fail while `when` holds (a trigger condition over NEW/OLD; empty: always).
void injectFault(db::Connection& connection, const std::string& table, const std::string& event,
                 const std::string& when = {}) {
    static int serial = 0;
    const std::string name = "kirva_fault_" + std::to_string(++serial);
    if (connection.backend() == db::Backend::Sqlite) {
        std::string mapped = table;
        mapped.replace(mapped.find('.'), 1, "__");
        connection.executeScript("CREATE TRIGGER " + name + " BEFORE " + event + " ON " + mapped +
                                 (when.empty() ? "" : " WHEN " + when) +
                                 " BEGIN SELECT RAISE(ABORT, 'falha injetada'); END;");
        return;
    }
    connection.executeScript(
        "CREATE OR REPLACE FUNCTION public.kirva_fault() RETURNS trigger LANGUAGE plpgsql AS "
        "$$ BEGIN RAISE EXCEPTION 'falha injetada'; END $$;");
    connection.executeScript("CREATE TRIGGER " + name + " BEFORE " + event + " ON " + table +
                             " FOR EACH ROW" + (when.empty() ? "" : " WHEN (" + when + ")") +
                             " EXECUTE FUNCTION public.kirva_fault();");
}

std::shared_ptr<TLoteAbateList> slaughterLots() {
    auto list = std::make_shared<TLoteAbateList>();
    for (double lot : {31.0, 32.0}) {
        auto item = std::make_unique<TLoteAbate>();
        item->idLoteAbate = Value(lot);
        item->quantidadePeca = Value(2.0);
        list->push_back(std::move(item));
    }
    return list;
}

// A label that records everything a label can: lot entry, reprocessing of
// entry 500 with its lot-account movement, internal-label links, automatic
// production, slaughter lots and a shelf place.
class FaultInjectionTest : public EngineDatabaseTest {
protected:
    void SetUp() override {
        EngineDatabaseTest::SetUp();
        if (IsSkipped()) return;
        exec(
            "insert into kirva_pcp.lote_entrada (id_lote_entrada, numero_caixa, sequencial_produto, peso, "
            "tipo_movimento, especie_movimento, data_producao, cancelado, reprocessamento) "
            "values (500, 'OLD', 100, 11.5, 1, 'PRD', sysdate, 0, 0)");
        exec(
            "insert into kirva_pcp.prateleira (id_prateleira, numero_prateleira, corredor, "
            "sequencial_produto) "
            "values (1, 1, 'A', 100)");
        for (int order = 1; order <= 3; ++order)
            exec("insert into kirva_pcp.item_prateleira (id_item_prateleira, id_prateleira, ordem) values (" +
                 std::to_string(100 + order) + ", 1, " + std::to_string(order) + ")");
        exec("insert into kirva_pcp.etiqueta_interna (id_etiqueta_interna) values (1)");
        internas = std::make_shared<db::Dataset>(connection);
        internas->query().setSql("select id_etiqueta_interna ID from kirva_pcp.etiqueta_interna");
        internas->open();
    }

    TEtiqueta everything() {
        TEtiqueta e = request();
        e.numeroCaixa = "F1";
        e.geraLoteEntrada = true;
        e.geraProducaoAutomatica = true;
        e.reprocessamento = 1;
        e.idLoteAnteriorRep = Value(500.0);
        e.Q_EtiquetaInterna = internas;
        e.atualizaLoteAbate = 1;
        e.listaLoteAbate = slaughterLots();
        e.atualizaPrateleira = true;
        e.tipoPrateleira = "P";
        e.imprimeTesteira = true;
        return e;
    }

    // Nothing of the label in the database: only what was there before it.
    void expectNone() {
        EXPECT_EQ(count("kirva_pcp.lote_entrada"), 1);
        EXPECT_EQ(count("kirva_pcp.lote_entrada", "id_lote_entrada = 500 and cancelado = 0"), 1);
        EXPECT_EQ(count("kirva_pcp.conta_corrente_lote"), 0);
        EXPECT_EQ(count("kirva_pcp.producao_automatica"), 0);
        EXPECT_EQ(count("kirva_pcp.lote_entrada_lote_abate"), 0);
        EXPECT_EQ(count("kirva_pcp.etiqueta_interna", "id_lote_entrada is not null"), 0);
        EXPECT_EQ(count("kirva_pcp.item_prateleira", "id_lote_entrada is not null"), 0);
    }
    // The whole label, with entry `id`.
    void expectWhole(double id) {
        const std::string entry = Value::formatNumber(id);
        EXPECT_EQ(count("kirva_pcp.lote_entrada", "id_lote_entrada = " + entry), 1);
        EXPECT_EQ(count("kirva_pcp.lote_entrada", "id_lote_entrada = 500 and cancelado = 1"), 1);
        EXPECT_EQ(count("kirva_pcp.conta_corrente_lote"), 1);
        EXPECT_EQ(count("kirva_pcp.producao_automatica", "id_lote_entrada = " + entry), 1);
        EXPECT_EQ(count("kirva_pcp.lote_entrada_lote_abate", "id_lote_entrada = " + entry), 2);
        EXPECT_EQ(count("kirva_pcp.etiqueta_interna", "id_lote_entrada = " + entry), 1);
        EXPECT_EQ(count("kirva_pcp.item_prateleira", "id_lote_entrada = " + entry), 1);
    }

    std::shared_ptr<db::Dataset> internas;
};

TEST_P(FaultInjectionTest, WithoutAFaultTheWholeLabelCommitsAndPrints) {
    const RunReport report = run(everything());
    ASSERT_EQ(report.labels.size(), 1u);
    ASSERT_TRUE(report.labels[0].lotEntryId.has_value());
    expectWhole(*report.labels[0].lotEntryId);
    EXPECT_TRUE(report.labels[0].printed && report.labels[0].ok);
    EXPECT_TRUE(report.valid && report.printed);
}

// A statement of the recording fails: nothing of the label stays, nothing is
// printed, the operator and the report get the reason.
TEST_P(FaultInjectionTest, AFailingRecordingStatementLeavesNoneOfTheLabel) {
    struct Case {
        const char* step;
        const char* table;
        const char* event;
        const char* when;
        const char* reason;  // its code
        bool endsRun;
    };
    const Case cases[] = {
        {"lot entry insert", "kirva_pcp.lote_entrada", "INSERT", "", "05-", true},
        {"replaced entry cancelled", "kirva_pcp.lote_entrada", "UPDATE", "", "05-", true},
        {"lot-account movement", "kirva_pcp.conta_corrente_lote", "INSERT", "", "05-", true},
        {"internal-label link", "kirva_pcp.etiqueta_interna", "UPDATE", "", "05-", true},
        {"automatic production", "kirva_pcp.producao_automatica", "INSERT", "", "05-", true},
        {"slaughter-lot link", "kirva_pcp.lote_entrada_lote_abate", "INSERT", "", "06-", true},
        {"slaughter-lot link of the second lot", "kirva_pcp.lote_entrada_lote_abate", "INSERT",
         "NEW.id_lote_abate = 32", "06-", true},
        {"shelf place", "kirva_pcp.item_prateleira", "UPDATE", "", "01-", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        TearDown();
        SetUp();
        injectFault(*connection, c.table, c.event, c.when);
        presenter = std::make_shared<RecordingPresenter>();
        printJob = std::make_shared<ScriptedPrintJob>();
        TEtiqueta e = everything();
        e.qtdEtiquetas = 2;
        const RunReport report = run(e);

        expectNone();
        EXPECT_TRUE(printJob->calls().empty());
        EXPECT_EQ(count("kirva_pcp.lote_entrada_cancelado"), 0);  // no entry ever existed outside the unit
        EXPECT_EQ(report.aborted, c.endsRun);
        ASSERT_EQ(report.labels.size(), c.endsRun ? 1u : 2u);
        for (const LabelReport& label : report.labels) {
            EXPECT_FALSE(label.lotEntryId.has_value());
            EXPECT_FALSE(label.ok);
            EXPECT_EQ(
                label.reason.rfind(std::string(c.reason) + "Problemas ao gerar Etiqueta Testeira! \r", 0), 0u)
                << label.reason;
            EXPECT_NE(label.reason.find("falha injetada"), std::string::npos) << label.reason;
        }
        EXPECT_EQ(report.failedLabels, static_cast<int>(report.labels.size()));
        EXPECT_EQ(presenter->shown().size(), report.labels.size());
    }
}

// The print failed and a statement of the undo fails: the undo is one unit, so
// the label stays whole (entry, companions, replaced entry still cancelled)
// and the run ends with the error; with no fault the undo is whole too, and
// leaves no companion pointing to the deleted entry.
TEST_P(FaultInjectionTest, AFailingUndoStatementLeavesTheWholeLabel) {
    struct Case {
        const char* step;
        const char* table;
        const char* event;
        const char* when;
    };
    const Case cases[] = {
        {"shelf place freed", "kirva_pcp.item_prateleira", "UPDATE", "NEW.id_lote_entrada IS NULL"},
        {"slaughter-lot links deleted", "kirva_pcp.lote_entrada_lote_abate", "DELETE", ""},
        {"automatic production deleted", "kirva_pcp.producao_automatica", "DELETE", ""},
        {"internal-label link cleared", "kirva_pcp.etiqueta_interna", "UPDATE",
         "NEW.id_lote_entrada IS NULL"},
        {"lot entry deleted", "kirva_pcp.lote_entrada", "DELETE", ""},
        {"replaced entry restored", "kirva_pcp.lote_entrada", "UPDATE", "NEW.cancelado = 0"},
        {"lot-account movement deleted", "kirva_pcp.conta_corrente_lote", "DELETE", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        TearDown();
        SetUp();
        injectFault(*connection, c.table, c.event, c.when);
        printJob = std::make_shared<ScriptedPrintJob>();
        printJob->script({Outcome::Fail});
        const RunReport report = run(everything());

        ASSERT_EQ(report.labels.size(), 1u);
        ASSERT_TRUE(report.labels[0].lotEntryId.has_value());
        expectWhole(*report.labels[0].lotEntryId);
        EXPECT_EQ(count("kirva_pcp.lote_entrada_cancelado"), 0);
        EXPECT_TRUE(report.aborted);
        EXPECT_NE(report.error.find("falha injetada"), std::string::npos) << report.error;
        EXPECT_FALSE(report.labels[0].undone);
        EXPECT_FALSE(report.labels[0].printed);
        EXPECT_EQ(report.failedLabels, 1);
        // The cancellation flag is down again: a plain delete records nothing.
        if (std::string(c.event) != "DELETE" || std::string(c.table) != "kirva_pcp.lote_entrada") {
            exec("insert into kirva_pcp.lote_entrada (id_lote_entrada) values (9001)");
            exec("delete from kirva_pcp.lote_entrada where id_lote_entrada = 9001");
            EXPECT_EQ(count("kirva_pcp.lote_entrada_cancelado"), 0);
        }
    }

    TearDown();
    SetUp();
    printJob = std::make_shared<ScriptedPrintJob>();
    printJob->script({Outcome::Fail});
    const RunReport report = run(everything());
    expectNone();
    EXPECT_EQ(count("kirva_pcp.lote_entrada_cancelado", "codigo_motivo = '04' and numero_caixa = 'F1'"), 1);
    ASSERT_EQ(report.labels.size(), 1u);
    EXPECT_TRUE(report.labels[0].undone);
    EXPECT_EQ(report.labels[0].reason, "04-Falha na impressão");
    EXPECT_FALSE(report.aborted);
}

// The primary layout printed, the secondary failed: the box is out with its
// label, so its records stay and the failure is reported with its reason.
TEST_P(FaultInjectionTest, ASecondaryLayoutFailingAfterThePrimaryPrintedKeepsTheLabel) {
    printJob->script({Outcome::Print, Outcome::FailAndUndo});
    const RunReport report = run(everything());
    ASSERT_EQ(report.labels.size(), 1u);
    ASSERT_TRUE(report.labels[0].lotEntryId.has_value());
    expectWhole(*report.labels[0].lotEntryId);
    EXPECT_EQ(count("kirva_pcp.lote_entrada_cancelado"), 0);
    EXPECT_TRUE(report.labels[0].primaryPrinted);
    EXPECT_FALSE(report.labels[0].printed);
    EXPECT_FALSE(report.labels[0].undone);
    EXPECT_EQ(report.labels[0].reason, "04-Falha na impressão");
    EXPECT_EQ(report.failedLabels, 1);
}

// The real print job on the demo plant's template layout, to printers that misbehave.
class PrinterFaultTest : public kirva::test::DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        if (IsSkipped()) return;
        schema::installDemoPlant(*connection);
        entriesBefore = count("kirva_pcp.lote_entrada");
    }
    double count(const std::string& table, const std::string& where = "1 = 1") {
        return scalar("select count(*) from " + table + " where " + where).asDouble();
    }
    RunReport runTo(const std::string& port) {
        const TEtiqueta e = kirva::test::demoPlantRequest(port);
        EngineServices services;
        services.presenter = presenter;
        services.confirmationPause = std::chrono::milliseconds(0);
        return runAndWait(e, false, services);
    }
    std::shared_ptr<RecordingPresenter> presenter = std::make_shared<RecordingPresenter>();
    double entriesBefore = 0;
};

TEST_P(PrinterFaultTest, ALabelThePrinterDidNotGetIsUndoneWithItsReason) {
    using Mode = kirva::test::FakeTcpPrinter::Mode;
    struct Case {
        const char* name;
        Mode mode;
        size_t limit;
    };
    for (const Case& c : {Case{"refuses", Mode::Refuse, 0}, Case{"hangs up at once", Mode::HangUp, 0},
                          Case{"hangs up mid-label", Mode::HangUpAfter, 8}}) {
        SCOPED_TRACE(c.name);
        exec("delete from kirva_pcp.lote_entrada_cancelado");
        kirva::test::FakeTcpPrinter printer(c.mode, c.limit);
        const RunReport report = runTo(printer.portString());
        EXPECT_FALSE(report.aborted);
        EXPECT_EQ(count("kirva_pcp.lote_entrada") - entriesBefore, 0);
        EXPECT_EQ(count("kirva_pcp.lote_entrada_cancelado", "codigo_motivo = '03'"), 2);
        ASSERT_EQ(report.labels.size(), 2u);
        for (const LabelReport& label : report.labels) {
            EXPECT_TRUE(label.undone);
            EXPECT_FALSE(label.printed);
            EXPECT_EQ(label.reason.rfind("03-", 0), 0u) << label.reason;
        }
        EXPECT_EQ(report.failedLabels, 2);
        EXPECT_EQ(report.printedLabels, 0);
    }
}

// A printer that says it is not ready is asked before each label: the label,
// recorded already, is undone with the cause as its reason and the operator
// is told; nothing reaches the printer. A printer that keeps silent or answers
// noise gets the labels as before.
TEST_P(PrinterFaultTest, APrinterThatIsNotReadyRefusesTheLabelBeforeItPrints) {
    using Status = kirva::test::FakeTcpPrinter::Status;
    struct Case {
        const char* name;
        Status status;
        const char* cause;  // empty: printed
    };
    for (const Case& c :
         {Case{"paper out", Status::PaperOut, "sem papel"},
          Case{"head open", Status::HeadOpen, "cabeça de impressão aberta"},
          Case{"paused", Status::Paused, "em pausa"}, Case{"ribbon out", Status::RibbonOut, "sem ribbon"},
          Case{"ready", Status::Ready, ""}, Case{"silent", Status::Silent, ""},
          Case{"garbled", Status::Garbled, ""}}) {
        SCOPED_TRACE(c.name);
        exec("delete from kirva_pcp.lote_entrada_cancelado");
        const double entries = count("kirva_pcp.lote_entrada");
        presenter = std::make_shared<RecordingPresenter>();
        kirva::test::FakeTcpPrinter printer;
        printer.setStatus(c.status);
        const RunReport report = runTo(printer.portString());
        EXPECT_FALSE(report.aborted);
        ASSERT_EQ(report.labels.size(), 2u);
        EXPECT_EQ(printer.statusQueries(), 2u);
        if (*c.cause == 0) {
            EXPECT_EQ(report.printedLabels, 2);
            EXPECT_EQ(count("kirva_pcp.lote_entrada") - entries, 2);
            EXPECT_EQ(printer.waitForJobs(2).size(), 2u);
            continue;
        }
        const std::string reason = "03-A impressora da porta " + printer.portString() + " não está pronta (" +
                                   c.cause + "): a etiqueta não foi impressa!";
        EXPECT_EQ(count("kirva_pcp.lote_entrada") - entries, 0);
        EXPECT_EQ(count("kirva_pcp.lote_entrada_cancelado", "codigo_motivo = '03'"), 2);
        for (const LabelReport& label : report.labels) {
            EXPECT_TRUE(label.undone);
            EXPECT_FALSE(label.printed);
            EXPECT_EQ(label.reason, reason);
        }
        EXPECT_EQ(scalar("select max(motivo) from kirva_pcp.lote_entrada_cancelado").asString(), reason);
        EXPECT_EQ(report.printedLabels, 0);
        ASSERT_EQ(presenter->shown().size(), 2u);
        EXPECT_EQ(presenter->shown()[0].text, reason.substr(3));
        EXPECT_TRUE(printer.jobs().empty());
    }
}

// A printer that takes the bytes and never answers nor hangs up has the labels:
// they stay recorded and are reported printed.
TEST_P(PrinterFaultTest, APrinterThatKeepsTheConnectionOpenHasTheLabels) {
    kirva::test::FakeTcpPrinter printer(kirva::test::FakeTcpPrinter::Mode::Stall);
    const RunReport report = runTo(printer.portString());
    EXPECT_FALSE(report.aborted);
    EXPECT_EQ(report.printedLabels, 2);
    EXPECT_EQ(count("kirva_pcp.lote_entrada") - entriesBefore, 2);
    EXPECT_EQ(count("kirva_pcp.lote_entrada_cancelado"), 0);
    EXPECT_TRUE(presenter->shown().empty());
}

KIRVA_INSTANTIATE_BACKENDS(FaultInjectionTest);
KIRVA_INSTANTIATE_BACKENDS(PrinterFaultTest);

}  // namespace
}  // namespace kirva::engine::test
