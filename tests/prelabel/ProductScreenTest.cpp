// The product pre-label screen driven by the keyboard, as an operator uses it:
// margin and refresh, checking products and typing counts in the grid, the
// pieces table, Ctrl+P with its question, and closing. Labels go through the
// engine to a fake TCP printer; rows are checked in the database.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <cstdlib>

#include "engine/EngineServices.h"
#include "engine/TGeraEtiquetaTesteira.h"
#include "forms/TF_Global_Form5.h"
#include "prelabel/ProductFixture.h"
#include "prelabel/product/TF_PreEtiquetaProduto.h"
#include "support/ScratchFolder.h"
#include "support/ScriptedPrompter.h"
#include "ui/UnhandledExceptions.h"

namespace kirva::prelabel::test {

namespace {

class ProductScreenTest : public ProductFixture {
protected:
    void SetUp() override {
        ProductFixture::SetUp();
        if (IsSkipped()) return;
        engine::EngineServices::setDefaults(services);
        ui::setExceptionHandler([this](const std::exception& e) { errors.push_back(e.what()); });
    }
    void TearDown() override {
        screen_.reset();
        ui::setExceptionHandler({});
        engine::EngineServices::setDefaults({});
        ProductFixture::TearDown();
    }
    TF_PreEtiquetaProduto& open() {
        screen_ = forms::createForm<TF_PreEtiquetaProduto>(overview);
        screen_->setLinhaProducao(10);
        screen_->lists().handOver = [this](const engine::TEtiqueta& e) {  // recorded, then to the engine
            requests.push_back(e);
            engine::TGeraEtiquetaTesteira::CriarEtq(e, false, services);
        };
        screen_->show();
        QApplication::processEvents();
        return *screen_;
    }
    // Each character to whatever has the focus by then (the first one may open a cell editor).
    static void type(QWidget*, const QString& text) {
        for (const QChar c : text) QTest::keyClicks(QApplication::focusWidget(), QString(c));
    }
    // An editor commits on Enter through a queued call: let it run.
    static void key(QWidget* w, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QTest::keyClick(w, k, m);
        QApplication::processEvents();
    }
    static QWidget* focused() { return QApplication::focusWidget(); }
    // Margin typed, Enter refreshes.
    void refresh(TF_PreEtiquetaProduto& s, const QString& margin = "10") {
        s.edtmargem->setFocus();
        s.edtmargem->selectAll();
        type(s.edtmargem, margin);
        key(s.edtmargem, Qt::Key_Return);
    }
    QString cell(TF_PreEtiquetaProduto& s, int row, const char* field) {
        const int column = s.DS_MainTable->columnOfField(field);
        return s.DS_MainTable->index(row, column).data().toString();
    }
    std::vector<std::string> shownTexts() {
        std::vector<std::string> texts;
        for (const auto& p : prompter->shown) texts.push_back(p.text.toStdString());
        return texts;
    }

    kirva::test::ScopedPrompter prompter;
    std::vector<std::string> errors;
    std::unique_ptr<TF_PreEtiquetaProduto> screen_;
};

TEST_P(ProductScreenTest, CountModeByKeyboardPrintsTheCheckedProducts) {
    TF_PreEtiquetaProduto& s = open();
    EXPECT_EQ(s.objectName(), "F_PreEtiquetaProduto");
    EXPECT_FALSE(s.B_Print->isEnabled());
    EXPECT_TRUE(s.B_Novo->isHidden() && s.B_Localiza->isHidden() && s.B_Filtro->isHidden());
    EXPECT_TRUE(s.cbmOrdemProducao->isHidden());
    EXPECT_TRUE(s.pnlQtdePecas->isHidden());
    refresh(s);
    ASSERT_EQ(s.DS_MainTable->rowCount(), 2);
    EXPECT_TRUE(s.B_Print->isEnabled());
    EXPECT_EQ(cell(s, 0, "SUGERIDO"), "10");
    EXPECT_EQ(cell(s, 1, "QUANTIDADE_PRODUZIR"), "95");

    // Into the grid: check the first product, type 3 in its "Gerar".
    key(focused(), Qt::Key_Tab);
    key(focused(), Qt::Key_Tab);
    ASSERT_EQ(focused(), s.cxGrid1DBTableView1);
    key(focused(), Qt::Key_Space);
    const int gerar = s.DS_MainTable->columnOfField("GERAR");
    for (int guard = 0; guard < 20 && s.cxGrid1DBTableView1->currentIndex().column() < gerar; ++guard)
        key(focused(), Qt::Key_Right);
    ASSERT_EQ(s.cxGrid1DBTableView1->currentIndex().column(), gerar);
    type(focused(), "3");
    key(focused(), Qt::Key_Return);
    EXPECT_EQ(cell(s, 0, "GERAR"), "3");
    EXPECT_EQ(s.MainTable.valueAt(0, s.MainTable.fieldIndex("SEL")).asDouble(), 1);

    prompter->answers = {ui::Button::Yes};
    key(s.cxGrid1DBTableView1, Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(shownTexts(),
              (std::vector<std::string>{"Deseja enviar os dados para impressora?", "Impressão finalizada"}));
    EXPECT_EQ(prompter->shown.front().icon, ui::MessageIcon::Question);
    ASSERT_EQ(requests.size(), 3u);
    const auto jobs = printed(3);
    ASSERT_EQ(jobs.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(jobs[i], label(requests[i].numeroCaixa, "0", "-", "-"));
    EXPECT_EQ(scalar("select count(*) from kirva_pcp.pre_etiqueta where sequencial_produto = 5").asDouble(),
              3);
    EXPECT_EQ(cell(s, 0, "IMPRESSAS"), "3");
    EXPECT_TRUE(errors.empty());

    // Alt+F4's twin closes; the overview is refreshed.
    key(focused(), Qt::Key_F4, Qt::AltModifier);
    QApplication::processEvents();
    EXPECT_FALSE(s.isVisible());
    EXPECT_EQ(overview.refreshes, 1);
    EXPECT_FALSE(s.MainTable.active());
}

TEST_P(ProductScreenTest, PiecesModeByKeyboardPrintsOneLabelPerPiecesRowCount) {
    setModes(true);
    TF_PreEtiquetaProduto& s = open();
    EXPECT_TRUE(s.pnlQtdePecas->isVisible());
    EXPECT_FALSE(s.btnAdicionar->isEnabled());
    refresh(s);
    EXPECT_TRUE(s.btnAdicionar->isEnabled());
    EXPECT_FALSE(s.btnExcluir->isEnabled());
    EXPECT_FALSE(s.DS_MainTable->flags(s.DS_MainTable->index(0, s.DS_MainTable->columnOfField("GERAR"))) &
                 Qt::ItemIsEditable);

    // Two piece sizes: 2 labels of 10 pieces, 1 of 12.
    for (const auto& [pecas, etiquetas] : {std::pair{"10", "2"}, std::pair{"12", "1"}}) {
        s.btnAdicionar->setFocus();
        key(s.btnAdicionar, Qt::Key_Space);
        ASSERT_EQ(focused(), s.cxGridQtdePecasDBTableView1);
        type(focused(), pecas);
        key(focused(), Qt::Key_Return);
        type(focused(), etiquetas);
        key(focused(), Qt::Key_Return);
    }
    EXPECT_EQ(cell(s, 0, "GERAR"), "3");
    EXPECT_EQ(scalar("select sum(quantidade_etiquetas) from kirva_pcp.produto_pecas").asDouble(), 3);

    s.b_SelecionarTodos->setFocus();
    key(s.b_SelecionarTodos, Qt::Key_Space);
    EXPECT_EQ(cell(s, 1, "SEL"), cell(s, 0, "SEL"));
    prompter->answers = {ui::Button::Yes};
    key(s.b_SelecionarTodos, Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(shownTexts(),
              (std::vector<std::string>{"Deseja enviar os dados para impressora?", "Impressão finalizada"}));
    ASSERT_EQ(requests.size(), 3u);
    const auto jobs = printed(3);
    ASSERT_EQ(jobs.size(), 3u);
    const char* pieces[] = {"10", "10", "12"};
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(jobs[i], label(requests[i].numeroCaixa, pieces[i], "-", "-"));
    EXPECT_EQ(scalar("select count(*) from kirva_pcp.pre_etiqueta where pecas = 10 and quantidade_pecas = 10")
                  .asDouble(),
              2);
    EXPECT_EQ(cell(s, 0, "IMPRESSAS"), "3");
    EXPECT_EQ(cell(s, 1, "IMPRESSAS"), "0");  // P6 has no piece sizes
    EXPECT_TRUE(errors.empty());
}

TEST_P(ProductScreenTest, DeletingAPiecesRowAsksFirstAndANewDateClosesTheLists) {
    setModes(true);
    addPieces(5, 10, 2, today);
    addPieces(5, 12, 3, today);
    TF_PreEtiquetaProduto& s = open();
    refresh(s);
    EXPECT_EQ(cell(s, 0, "GERAR"), "5");
    EXPECT_TRUE(s.btnExcluir->isEnabled());

    s.btnExcluir->setFocus();
    prompter->answers = {ui::Button::No, ui::Button::Yes};
    key(s.btnExcluir, Qt::Key_Space);  // No: nothing goes
    EXPECT_EQ(scalar("select count(*) from kirva_pcp.produto_pecas").asDouble(), 2);
    key(s.btnExcluir, Qt::Key_Space);  // Yes: the current row (10 pieces) goes at once
    EXPECT_EQ(shownTexts(),
              (std::vector<std::string>{"Deseja excluir o registro?", "Deseja excluir o registro?"}));
    EXPECT_EQ(scalar("select count(*) from kirva_pcp.produto_pecas").asDouble(), 1);
    EXPECT_EQ(scalar("select quantidade_pecas from kirva_pcp.produto_pecas").asDouble(), 12);
    EXPECT_EQ(cell(s, 0, "GERAR"), "3");

    // A year ahead, stepped in the date box: both lists close until the next refresh.
    s.cxDateEdit1->setFocus();
    s.cxDateEdit1->setCurrentSection(QDateTimeEdit::YearSection);
    key(s.cxDateEdit1, Qt::Key_Up);
    EXPECT_FALSE(s.MainTable.active());
    EXPECT_FALSE(s.lists().Q_QtdePecas.active());
    EXPECT_FALSE(s.btnAdicionar->isEnabled());
    EXPECT_FALSE(s.B_Print->isEnabled());
    refresh(s);
    EXPECT_EQ(s.DS_MainTable->rowCount(), 0);  // nothing programmed then
    EXPECT_TRUE(errors.empty());
}

TEST_P(ProductScreenTest, EmptyMarginAsksForANumberAndOtherMarginAndWeightFaultsReachTheErrorDialog) {
    TF_PreEtiquetaProduto& s = open();
    s.edtmargem->clear();
    s.btnatualizar->setFocus();
    key(s.btnatualizar, Qt::Key_Space);
    EXPECT_EQ(shownTexts(), std::vector<std::string>{"Preencher margem com valor numérico!"});
    EXPECT_FALSE(s.MainTable.active());
    refresh(s, "dez");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("dez"), std::string::npos);
    EXPECT_FALSE(s.MainTable.active());
    refresh(s, "10");
    EXPECT_EQ(s.DS_MainTable->rowCount(), 2);

    // A weighed product of weight 0: the database's division error, the list stays closed.
    exec("update kirva_ven.produto set peso_liquido = 0 where sequencial_produto = 5");
    refresh(s, "10");
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[1].find("division by zero"), std::string::npos) << errors[1];
    EXPECT_FALSE(s.MainTable.active());
}

// The database fails in the middle of a printing: the labels made before stay
// made and printed, nothing more is made, and the error dialog says why
// instead of "Impressão finalizada".
TEST_P(ProductScreenTest, ADatabaseFailureWhilePrintingReachesTheErrorDialog) {
    const double next = scalar("select kirva_pcp.sq_pre_etiqueta.nextval from dual").asDouble() + 1;
    addPreLabel(next + 1, 6, 2, 99, db::TDateTime{today.days - 30});  // the second id is taken
    TF_PreEtiquetaProduto& s = open();
    refresh(s);
    s.b_SelecionarTodos->setFocus();
    key(s.b_SelecionarTodos, Qt::Key_Space);
    prompter->answers = {ui::Button::Yes};
    key(s.b_SelecionarTodos, Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(shownTexts(), std::vector<std::string>{"Deseja enviar os dados para impressora?"});
    ASSERT_EQ(errors.size(), 1u);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(printed(1), std::vector<std::string>{label(requests[0].numeroCaixa, "0", "-", "-")});
    EXPECT_EQ(scalar("select count(*) from kirva_pcp.pre_etiqueta where id_linha_producao = 10").asDouble(),
              1);
    EXPECT_EQ(s.MainTable.value("IMPRESSAS").asDouble(), 1);
}

TEST_P(ProductScreenTest, ProductListAndPiecesExposeTheirFieldNames) {
    setModes(true, true);
    TF_PreEtiquetaProduto& s = open();
    EXPECT_TRUE(s.cbmOrdemProducao->isVisible());
    EXPECT_EQ(s.cbmOrdemProducao->count(), 2);
    EXPECT_EQ(s.cbmOrdemProducao->currentText(), "100 - Picanha");
    std::vector<std::string> fields;
    for (int c = 0; c < s.DS_MainTable->columnCount(); ++c)
        fields.push_back(
            s.DS_MainTable->headerData(c, Qt::Horizontal, Qt::UserRole).toString().toStdString());
    EXPECT_EQ(fields, (std::vector<std::string>{"SEL", "CODIGO_PRODUTO", "DESC_FAMILIA", "DESC_PRODUTO",
                                                "QUANTIDADE_PRODUZIR", "UNIDADE", "PESO_MEDIO", "EXISTENTES",
                                                "SUGERIDO", "GERAR", "IMPRESSAS"}));
    auto* pieces = s.cxGridQtdePecasDBTableView1->model();
    EXPECT_EQ(pieces->headerData(0, Qt::Horizontal, Qt::UserRole).toString(), "QUANTIDADE_PECAS");
    EXPECT_EQ(pieces->headerData(1, Qt::Horizontal, Qt::UserRole).toString(), "QUANTIDADE_ETIQUETAS");
    for (const char* name : {"cxDateEdit1", "cbmOrdemProducao", "edtmargem", "btnatualizar", "btnAdicionar",
                             "btnExcluir", "b_SelecionarTodos", "b_DesmarcarTodos", "b_InverterSelecao"})
        EXPECT_NE(s.findChild<QWidget*>(name), nullptr) << name;

    // The second order lists its own product only.
    s.cbmOrdemProducao->setFocus();
    key(s.cbmOrdemProducao, Qt::Key_Down);
    refresh(s);
    ASSERT_EQ(s.DS_MainTable->rowCount(), 1);
    EXPECT_EQ(cell(s, 0, "CODIGO_PRODUTO"), "P6");
}

// The label preview: off at first, F7 turns it on; it follows the current row,
// renders each product once, records nothing, and each user finds it as they
// left it.
TEST_P(ProductScreenTest, ThePreviewFollowsTheRowAndIsRememberedPerUser) {
    kirva::test::ScratchFolder config;
    const char* oldConfig = std::getenv("XDG_CONFIG_HOME");
    const std::string restoreConfig = oldConfig ? oldConfig : "";
    ::setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
    const std::string user = connection->sessionUser();
    const auto preLabels = [this] {
        return scalar("select count(*) from kirva_pcp.pre_etiqueta").asDouble();
    };
    const double before = preLabels();

    TF_PreEtiquetaProduto& s = open();
    EXPECT_FALSE(s.previewVisible());
    EXPECT_TRUE(s.pnlPreview->isHidden());
    refresh(s);
    ASSERT_EQ(s.DS_MainTable->rowCount(), 2);
    EXPECT_EQ(s.previewRenders(), 0);  // nothing drawn while the pane is off

    // The label the first product would print, its box number 0.
    EXPECT_EQ(s.lists().previewLabel().zpl, "^XA0|0|-|-^XZ");
    key(focused(), Qt::Key_F7);
    QApplication::processEvents();
    ASSERT_TRUE(s.previewVisible());
    EXPECT_TRUE(s.pnlPreview->isVisible());
    const std::string first = s.previewedKey();
    EXPECT_FALSE(first.empty());
    EXPECT_FALSE(s.lblPreview->pixmap().isNull());

    // To the other product and back: two products, two renders.
    key(focused(), Qt::Key_Tab);
    key(focused(), Qt::Key_Tab);
    ASSERT_EQ(focused(), s.cxGrid1DBTableView1);
    // The current product is listed under the second family: up over its header and back.
    for (Qt::Key k : {Qt::Key_Up, Qt::Key_Up}) key(focused(), k);
    QApplication::processEvents();
    const std::string second = s.previewedKey();
    EXPECT_NE(second, first);
    for (Qt::Key k : {Qt::Key_Down, Qt::Key_Down}) key(focused(), k);
    QApplication::processEvents();
    EXPECT_EQ(s.previewedKey(), first);
    EXPECT_EQ(s.previewRenders(), 2);
    EXPECT_EQ(preLabels(), before);  // every preview row rolled back
    EXPECT_TRUE(errors.empty());
    screen_.reset();

    // The same user finds it on; another user finds it off, and turns it off for nobody else.
    struct Case {
        std::string user;
        bool shown;
    };
    for (const Case& c : {Case{user, true}, Case{user + "/2", false}, Case{user, true}}) {
        SCOPED_TRACE(c.user);
        connection->setSessionUser(c.user);
        TF_PreEtiquetaProduto& again = open();
        EXPECT_EQ(again.previewVisible(), c.shown);
        EXPECT_EQ(again.pnlPreview->isVisible(), c.shown);
        if (!c.shown) {
            again.setPreviewVisible(true);
            again.setPreviewVisible(false);
        }
        screen_.reset();
    }
    connection->setSessionUser(user);
    if (oldConfig)
        ::setenv("XDG_CONFIG_HOME", restoreConfig.c_str(), 1);
    else
        ::unsetenv("XDG_CONFIG_HOME");
}

KIRVA_INSTANTIATE_BACKENDS(ProductScreenTest);

}  // namespace

}  // namespace kirva::prelabel::test
