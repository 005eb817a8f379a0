// Validation inside engine runs started through CriarEtq: refused labels in
// the middle of a run, a return run ended by a refusal, a run ended by a
// validation error, and the headless runner's console.

#include <algorithm>
#include <nlohmann/json.hpp>
#include <sstream>

#include "LabelTool.h"
#include "ValidationFixture.h"
#include "support/ScratchFolder.h"

namespace kirva::engine::test {
namespace {

using db::Value;

class ValidationRunsTest : public ValidationTest {
protected:
    struct Screen {
        std::shared_ptr<RecordingGauge> gauge = std::make_shared<RecordingGauge>();
        std::shared_ptr<RecordingStatusBar> status = std::make_shared<RecordingStatusBar>();
        std::shared_ptr<RecordingPanel> panel = std::make_shared<RecordingPanel>();
        int flashes() const {
            return static_cast<int>(std::count(panel->changes.begin(), panel->changes.end(), "show"));
        }
    };
    TEtiqueta recordedAndPrinted(const Screen& screen, int labels) {
        TEtiqueta e = validRequest();
        e.BarraProgressao = screen.gauge;
        e.BarraStatus = screen.status;
        e.pnlConfirmaPesagem = screen.panel;
        e.qtdEtiquetas = labels;
        e.geraLoteEntrada = true;
        e.imprimeTesteira = true;
        return e;
    }
    std::vector<std::string> printedBoxes() {
        std::vector<std::string> boxes;
        for (const auto& call : printJob->calls())
            if (!call.secundaria) boxes.push_back(call.numeroCaixa);
        return boxes;
    }
};

TEST_P(ValidationRunsTest, RefusedLabelsAreSkippedAndTheRunGoesOn) {
    // A generic item of 2 boxes with 1 recorded: label 1 reaches the target, label 2 passes
    // it and closes the item, labels 3 and 4 are refused as concluded.
    addOrderItem(61, 100, "A");
    exec("update kirva_pcp.item_tabela_pcp set quantidade_produzir = 2 where id_item_tabela_pcp = 61");
    addLotEntry(100, 10, 4, kOrder, 61);
    setSequence("kirva_pcp.sq_numero_caixa", 1);
    Screen screen;
    TEtiqueta e = recordedAndPrinted(screen, 4);
    e.OrdemProducaoGenerica = true;
    e.unidadeMedidaProduto = "U";
    e.idItemTabelaPcp = Value(61.0);

    const RunReport report = run(e);
    EXPECT_FALSE(report.aborted);
    EXPECT_EQ(report.iterations, 4);
    // The report tells each label's end: two printed, two refused.
    EXPECT_FALSE(report.valid);
    EXPECT_EQ(report.printedLabels, 2);
    EXPECT_EQ(report.failedLabels, 2);
    ASSERT_EQ(report.labels.size(), 4u);
    EXPECT_FALSE(report.labels[3].reason.empty());
    EXPECT_EQ(report.boxNumbers, (std::vector<std::string>{"00000001", "00000002", "00000003", "00000004"}));
    EXPECT_EQ(printedBoxes(), (std::vector<std::string>{"00000001", "00000002"}));
    EXPECT_EQ(report.lotEntryIds.size(), 2u);
    EXPECT_EQ(count("kirva_pcp.lote_entrada", "id_item_tabela_pcp = 61"), 3);
    EXPECT_EQ(screen.gauge->position, 4);  // refused labels get their screen refresh
    EXPECT_EQ(screen.status->texts.back(), "Etiquetas Impressas: 4 de 4");
    EXPECT_EQ(screen.flashes(), 2);  // but no confirmation
    const auto shown = presenter->shown();
    ASSERT_EQ(shown.size(), 2u);
    for (const auto& m : shown) {
        EXPECT_EQ(m.text, "Item já concluído!");
        EXPECT_EQ(m.fontSize, 35);
        EXPECT_TRUE(m.sound);
    }
}

TEST_P(ValidationRunsTest, ARefusedReturnLabelEndsTheRun) {
    // Item 51 at 2 pieces per head, 5 heads boned: 10 pieces, 4 per box; the third
    // label of a 3-label return run finds 2 pieces left.
    startOrder(kOrder);
    exec(
        "update kirva_pcp.item_tabela_pcp set fator_rastreabilidade_desossa = 2 where id_item_tabela_pcp = "
        "51");
    exec("insert into kirva_pcp.ordem_producao (id_ordem_producao, id_tabela_pcp) values (60, 50)");
    for (int i = 0; i < 5; ++i)
        exec(
            "insert into kirva_pec.pesagem_desossa (id_ordem_producao, sequencial_produto, peso) values (60, "
            "900, 40)");
    Screen screen;
    TEtiqueta e = recordedAndPrinted(screen, 3);
    e.validaPcPrdRastreabilidade = true;
    e.etiquetaRetornoMateriaPrima = true;
    e.pesoRetornoMateriaPrima = 36;
    e.qtdeEtiquetaRetorno = 3;

    const RunReport report = run(e);
    EXPECT_EQ(report.iterations, 3);
    EXPECT_EQ(report.lotEntryIds.size(), 2u);
    EXPECT_EQ(printedBoxes().size(), 2u);
    EXPECT_EQ(screen.gauge->position, 2);  // the refused label gets no screen refresh
    const auto shown = presenter->shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].text.find("informada (3) ultrapassou a quantidade restante possível(2)"),
              std::string::npos)
        << shown[0].text;
}

TEST_P(ValidationRunsTest, EachReturnLabelIsWeighedAgainstTheWeightStillToReturn) {
    // 40 kg left on the traceable item; 40 kg to return in boxes of 10 kg. Each recorded box
    // takes 10 kg off the item and off the weight still to return, so all four pass.
    startOrder(kOrder);
    exec(
        "insert into kirva_ven.produto (sequencial_produto, codigo_produto, codigo_unidade_medida) "
        "values (900, 'MP900', 'KG')");
    exec("insert into kirva_ven.recepcao_produto (id_recepcao_produto, data_recepcao) values (1, sysdate)");
    exec(
        "insert into kirva_pcp.recepcao_item_rastreado (id_recepcao_item_rastreado, id_recepcao_produto, "
        "sequencial_produto) values (1, 1, 900)");
    addLotEntry(900, 40, 1, 0, 0, ", id_item_recepcao_produto, id_rastreio_origem", ", 1, 1");
    Screen screen;
    TEtiqueta e = recordedAndPrinted(screen, 4);
    e.idRastreioOrigem = Value(1.0);
    e.etiquetaRetornoMateriaPrima = true;
    e.pesoRetornoMateriaPrima = 40;
    e.pesoLiquido = 10;

    const RunReport report = run(e);
    EXPECT_EQ(report.iterations, 4);
    EXPECT_TRUE(report.valid);
    EXPECT_EQ(report.lotEntryIds.size(), 4u);
    EXPECT_TRUE(presenter->shown().empty());
}

TEST_P(ValidationRunsTest, AValidationErrorEndsTheRunWithoutAMessage) {
    Screen screen;
    TEtiqueta e = recordedAndPrinted(screen, 2);
    e.idRastreioOrigem = Value(1.0);
    const auto hidden = hide("kirva_pcp.recepcao_item_rastreado");
    const RunReport report = run(e);
    EXPECT_TRUE(report.aborted);
    EXPECT_FALSE(report.error.empty());
    EXPECT_EQ(report.iterations, 1);
    EXPECT_TRUE(report.lotEntryIds.empty());
    EXPECT_TRUE(printJob->calls().empty());
    EXPECT_TRUE(presenter->shown().empty());
}

TEST_P(ValidationRunsTest, TheHeadlessRunnerShowsRefusalsOnTheConsole) {
    kirva::test::ScratchFolder folder;
    const std::string request = folder.write("pedido.json", R"({
        "validaTesteira": true, "qtdEtiquetas": 2, "numeroCaixa": "ISENTO", "idLinhaProducao": 10,
        "idTabelaPcp": 50, "idItemTabelaPcp": 51, "numeroLote": 2603, "sequencialProduto": 100,
        "codigoProduto": "P100", "qtdPC": 4, "pesoLiquido": 2.5, "validaPesoMinimoMaximo": true,
        "pesoMinimo": 1, "pesoMaximo": 2, "dataValidade": "2099-12-31 23:59:59"})");
    std::ostringstream out, err;
    const int code =
        tools::runLabelTool({"run", "--database", url, "--request", request, "--pause-ms", "0"}, out, err);
    db::ConnectionRegistry::instance().setAlias("Data_Base", connection);
    EXPECT_EQ(code, tools::kExitLabelsFailed) << err.str();
    const std::string shown =
        "[mensagem fonte 23, som de erro] Peso inválido!\nDeve estar entre 1.000 Kg e 2.000 Kg\n";
    EXPECT_EQ(err.str(), shown + shown);
    const nlohmann::json summary = nlohmann::json::parse(out.str());
    EXPECT_EQ(summary["valid"], false);
    EXPECT_EQ(summary["iterations"], 2);
    EXPECT_EQ(summary["messages"].size(), 2u);
}

KIRVA_INSTANTIATE_BACKENDS(ValidationRunsTest);

}  // namespace
}  // namespace kirva::engine::test
