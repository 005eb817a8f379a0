// A day's product pre-labels printed from the overview by keyboard alone, on
// the demo plant and both backends: the pieces line (labels per piece size)
// and a count line ("Gerar" typed in). Labels reach a fake TCP printer through
// the engine; the pre-label rows are checked in the database and the
// overview's counts after the product screen closes.

#include <QApplication>
#include <QTest>

#include "PreLabelScreenFixture.h"
#include "engine/EngineRuns.h"
#include "prelabel/product/TF_PreEtiquetaProduto.h"
#include "support/FakeTcpPrinter.h"

namespace kirva::prelabel {
namespace {

// Works the overview and the product screen with keys, then compares three records of the same
// run: the jobs at the fake printer, the new pre-label rows and the counts on the overview.
class ProductDoneWhenTest : public PreLabelScreenTest {
protected:
    // The key goes to whatever holds the focus at that moment, so a step depends on the focus the
    // one before it left.
    static void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), k, m);
        QApplication::processEvents();
    }
    static void type(const QString& text) {
        // One character at a time, asking for the focus afresh: the first may open a cell editor,
        // and the rest must go there.
        for (const QChar c : text) QTest::keyClicks(QApplication::focusWidget(), QString(c));
        QApplication::processEvents();
    }
    // The port typed into the overview's port box.
    void choosePort(TF_PreEtiqueta& overview) {
        overview.ComboBox1->setFocus();
        // Selects the old text, so the typed port replaces it.
        key(Qt::Key_A, Qt::ControlModifier);
        type(QString::fromStdString(printer.portString()));
    }
    // "Etiqueta Produto" pressed with the keyboard; `drive` works the product screen meanwhile.
    void openProductScreen(TF_PreEtiqueta& overview, std::function<void(TF_PreEtiquetaProduto&)> drive) {
        // Set before the key press, because the product screen is opened and worked during that
        // press. The handler stays in the prompter after this function returns, so it holds its
        // own copy of drive.
        prompter->onDialog = [drive](QDialog& dialog) {
            auto* product = dynamic_cast<TF_PreEtiquetaProduto*>(&dialog);
            ASSERT_NE(product, nullptr);
            drive(*product);
        };
        overview.B_Pesquisa_Principal->setFocus();
        key(Qt::Key_Space);
        settle();
    }
    // Margin 10 and Enter, then into the product list on its first row.
    static void refreshAndEnterList(TF_PreEtiquetaProduto& s) {
        s.edtmargem->setFocus();
        key(Qt::Key_Return);
        s.btnatualizar->setFocus();
        // Relies on the list following the refresh button in the tab order; the check below
        // catches a change there.
        key(Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), s.cxGrid1DBTableView1);
    }
    // The product list's source row under the grid's current row (-1 on a family row).
    static int currentRow(TF_PreEtiquetaProduto& s) {
        return s.cxGrid1DBTableView1Groups->mapToSource(s.cxGrid1DBTableView1->currentIndex()).row();
    }
    // Moves down only, so a test has to visit products in list order. Family rows are stepped over
    // because they have no source row, and the limit of 50 presses turns a missing code into a
    // failure instead of an endless loop.
    static void downTo(TF_PreEtiquetaProduto& s, const QString& code) {
        const int column = s.DS_MainTable->columnOfField("CODIGO_PRODUTO");
        for (int guard = 0; guard < 50; ++guard) {
            if (currentRow(s) >= 0 && s.DS_MainTable->index(currentRow(s), column).data() == code) return;
            key(Qt::Key_Down);
        }
        ADD_FAILURE() << "no row " << code.toStdString();
    }
    // Works in both directions: Left while the cursor is beyond the field, then Right while it is
    // short of it. The column number comes from the list and is compared with the grid's, so the
    // two must number their columns alike.
    static void rightTo(TF_PreEtiquetaProduto& s, const char* field) {
        const int column = s.DS_MainTable->columnOfField(field);
        for (int guard = 0; guard < 20 && s.cxGrid1DBTableView1->currentIndex().column() > column; ++guard)
            key(Qt::Key_Left);
        for (int guard = 0; guard < 20 && s.cxGrid1DBTableView1->currentIndex().column() < column; ++guard)
            key(Qt::Key_Right);
        ASSERT_EQ(s.cxGrid1DBTableView1->currentIndex().column(), column);
    }
    std::string countOf(TF_PreEtiqueta& overview, const std::string& code, const std::string& field) {
        const auto codes = mainListColumn(overview, "CODIGO_PRODUTO");
        const auto values = mainListColumn(overview, field);
        for (std::size_t i = 0; i < codes.size(); ++i)
            if (codes[i] == code) return values[i];
        // No such product: a text that no count can equal, so the comparison fails and shows it.
        return "-";
    }
    // Picks rows by id, above the highest one noted in SetUp, and not by date, which leaves out
    // the demo's own labels of today. Ordering by id lets the tests pair row i with print job i.
    std::vector<std::vector<db::Value>> madeToday(const std::string& code) {
        db::Query q = query(
            "select e.id_pre_etiqueta, e.pecas, e.quantidade_pecas from kirva_pcp.pre_etiqueta e, "
            "kirva_ven.produto p where p.sequencial_produto = e.sequencial_produto and p.codigo_produto = :c "
            "and e.id_pre_etiqueta > :first order by e.id_pre_etiqueta");
        q.bindString("c", code).bindFloat("first", firstNewId);
        q.open();
        return q.rows();
    }
    std::vector<std::string> printed(std::size_t n) {
        // Waits for n jobs, then for the engine to finish, and reads the list again, so a label
        // too many shows up in the count.
        printer.waitForJobs(n);
        EXPECT_TRUE(engine::EngineRuns::waitAll(std::chrono::seconds(30)));
        return printer.jobs();
    }
    void SetUp() override {
        PreLabelScreenTest::SetUp();
        if (IsSkipped()) return;
        // Taken once the demo plant is in and before a test prints.
        firstNewId = scalar("select max(id_pre_etiqueta) from kirva_pcp.pre_etiqueta").asDouble();
    }

    test::FakeTcpPrinter printer;
    double firstNewId = 0;
};

TEST_P(ProductDoneWhenTest, PiecesLineByKeyboard) {
    auto overview = showOverview("Linha 01");
    EXPECT_EQ(countOf(*overview, "1001", "GERADAS_HOJE"), "4");
    choosePort(*overview);
    prompter->answers = {ui::Button::Yes};
    openProductScreen(*overview, [&](TF_PreEtiquetaProduto& s) {
        refreshAndEnterList(s);
        // Picanha (1001) has today's sizes: 2 labels of 10 pieces, 3 of 12.
        downTo(s, "1001");
        // Labels over both sizes: 2 + 3 = 5.
        EXPECT_EQ(s.DS_MainTable->index(currentRow(s), s.DS_MainTable->columnOfField("GERAR")).data(), "5");
        rightTo(s, "SEL");
        key(Qt::Key_Space);
        key(Qt::Key_P, Qt::ControlModifier);
        EXPECT_EQ(prompter->shown.back().text, QString::fromUtf8("Impressão finalizada"));
        key(Qt::Key_F4, Qt::AltModifier);
    });
    const auto rows = madeToday("1001");
    ASSERT_EQ(rows.size(), 5u);
    const auto jobs = printed(5);
    ASSERT_EQ(jobs.size(), 5u);
    const double pieces[] = {10, 10, 12, 12, 12};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(rows[i][1].asDouble(), pieces[i]);
        EXPECT_EQ(rows[i][2].asDouble(), pieces[i]);
        EXPECT_NE(jobs[i].find(rows[i][0].asString()), std::string::npos) << jobs[i];
        EXPECT_NE(jobs[i].find("Peças por caixa: " + rows[i][1].asString()), std::string::npos) << jobs[i];
    }
    // The 4 from before the run plus the 5 just printed.
    EXPECT_EQ(countOf(*overview, "1001", "GERADAS_HOJE"), "9");
}

TEST_P(ProductDoneWhenTest, CountLineByKeyboard) {
    auto overview = showOverview("Linha 03");
    choosePort(*overview);
    prompter->answers = {ui::Button::Yes};
    openProductScreen(*overview, [&](TF_PreEtiquetaProduto& s) {
        refreshAndEnterList(s);
        downTo(s, "4002");
        rightTo(s, "SEL");
        key(Qt::Key_Space);
        rightTo(s, "GERAR");
        type("2");
        // Return ends the cell edit, so that the 2 is in the list before Ctrl+P prints.
        key(Qt::Key_Return);
        key(Qt::Key_P, Qt::ControlModifier);
        EXPECT_EQ(prompter->shown.back().text, QString::fromUtf8("Impressão finalizada"));
        key(Qt::Key_F4, Qt::AltModifier);
    });
    const auto rows = madeToday("4002");
    ASSERT_EQ(rows.size(), 2u);
    const auto jobs = printed(2);
    ASSERT_EQ(jobs.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        // A count line's labels carry no pieces, so the column stays null.
        EXPECT_TRUE(rows[i][1].isNull());
        EXPECT_NE(jobs[i].find(rows[i][0].asString()), std::string::npos) << jobs[i];
    }
    EXPECT_EQ(countOf(*overview, "4002", "GERADAS_HOJE"), "2");
    EXPECT_EQ(countOf(*overview, "4002", "SALDO"), "2");
}

KIRVA_INSTANTIATE_BACKENDS(ProductDoneWhenTest);

}  // namespace
}  // namespace kirva::prelabel
