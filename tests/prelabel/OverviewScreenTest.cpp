// The pre-label overview on the demo plant, both backends: what it shows at
// start, a line chosen by keyboard, the port box and its file, the empty-port
// message, a user without lines.

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <fstream>

#include "PreLabelScreenFixture.h"
#include "prelabel/overview/LookupComboBox.h"
#include "prelabel/quantity/TF_PreEtiquetaQuantidade.h"
#include "ui/GroupedGridView.h"

namespace kirva::prelabel {
namespace {

using OverviewScreenTest = PreLabelScreenTest;

// The grid's rows as shown, depth first: group rows by their text, leaves by their product code.
std::vector<std::string> shownRows(QTreeView* view, const QModelIndex& parent = {}) {
    std::vector<std::string> rows;
    auto* model = view->model();
    for (int row = 0; row < model->rowCount(parent); ++row) {
        const QModelIndex index = model->index(row, 0, parent);
        if (model->hasChildren(index)) {
            // The model hands out a group's children whether or not the view has it open, so
            // without this check a collapsed group would still pass as shown.
            EXPECT_TRUE(view->isExpanded(index));
            rows.push_back(index.data().toString().toStdString());
            // Two blanks per level: a leaf below one family comes back as "  1001", one below a
            // family and an order as "    3001". The expected lists in the tests count on these
            // blanks.
            for (const auto& child : shownRows(view, index)) rows.push_back("  " + child);
        } else {
            rows.push_back(index.data().toString().toStdString());
        }
    }
    return rows;
}

// Runs the test body in a scratch current folder (the port file is ".\PORT.INI").
class CurrentFolder {
public:
    // The members are built before this body runs, so previous_ already holds the old folder when
    // the current one changes. Tests make this object before the screen, so the screen is
    // destroyed while the scratch folder still exists.
    CurrentFolder() : previous_(QDir::currentPath()) { QDir::setCurrent(folder_.path()); }
    // The body runs before the members are destroyed, so the process has left the scratch folder
    // by the time QTemporaryDir deletes it.
    ~CurrentFolder() { QDir::setCurrent(previous_); }
    std::string file(const char* name) const { return folder_.filePath(name).toStdString(); }

private:
    QTemporaryDir folder_;
    QString previous_;
};

TEST_P(OverviewScreenTest, ShowsTheFirstLineItsCountsAndTheToolBarOfThisScreen) {
    CurrentFolder folder;
    auto screen = showOverview();
    EXPECT_EQ(screen->objectName(), "F_PreEtiqueta");
    EXPECT_EQ(screen->windowTitle(), QString::fromUtf8("Pré Etiqueta"));
    EXPECT_TRUE(screen->isMaximized());
    for (const char* name : {"DBLookupComboBox1", "ComboBox1", "B_Pesquisa_Principal", "B_Filtro",
                             "B_Localiza", "B_Sair", "B_Novo", "B_Altera", "B_Exclui", "B_Print"})
        EXPECT_NE(screen->findChild<QWidget*>(name), nullptr) << name;
    EXPECT_EQ(screen->DBLookupComboBox1->count(), 4);
    EXPECT_TRUE(screen->DBLookupComboBox1->currentText().startsWith("Linha 01"));
    // The scratch folder holds no PORT.INI, and a missing file leaves the port empty.
    EXPECT_EQ(screen->ComboBox1->currentText(), "");
    for (QToolButton* hidden : {screen->B_Novo, screen->B_Altera, screen->B_Exclui, screen->B_Print})
        EXPECT_FALSE(hidden->isVisible()) << hidden->objectName().toStdString();
    EXPECT_TRUE(screen->B_Pesquisa_Principal->isVisible());
    EXPECT_EQ(screen->B_Pesquisa_Principal->text(), "Etiqueta Produto");
    EXPECT_EQ(screen->B_Filtro->text(), "Etiqueta Quantidade");
    EXPECT_FALSE(screen->B_Filtro->isEnabled());  // line 01 offers no quantity pre-labels
    EXPECT_EQ(mainListColumn(*screen, "CODIGO_PRODUTO"), (std::vector<std::string>{"1001", "1002"}));
    // The balance is left over plus made today less consumed: 3 + 4 - 2 = 5 for 1001 and 2 + 0 - 0
    // = 2 for 1002.
    EXPECT_EQ(mainListColumn(*screen, "SALDO"), (std::vector<std::string>{"5", "2"}));

    QStringList fields;
    // Reads the field names from UserRole, not the visible titles. Their order matters too: the
    // hidden-column checks below go by position, where 1 is DESC_FAMILIA and 3 is ID_TABELA_PCP.
    for (int c = 0; c < screen->DS_MainTable->columnCount(); ++c)
        fields << screen->DS_MainTable->headerData(c, Qt::Horizontal, Qt::UserRole).toString();
    EXPECT_EQ(fields.join(","),
              "CODIGO_PRODUTO,DESC_FAMILIA,DESC_PRODUTO,ID_TABELA_PCP,SOBRAS,GERADAS_HOJE,TOTAL,"
              "CONSUMIDAS,SALDO");
    EXPECT_EQ(shownRows(screen->cxGrid1DBTableView1),
              (std::vector<std::string>{"Família : Traseiro Bovino", "  1001", "  1002"}));
    EXPECT_TRUE(screen->cxGrid1DBTableView1->isColumnHidden(1));  // the family groups, it is no column
    EXPECT_TRUE(screen->cxGrid1DBTableView1->isColumnHidden(3));  // no production orders on line 01
}

TEST_P(OverviewScreenTest, ChoosingALineRefreshesTheListTheOrderColumnAndTheQuantityButton) {
    CurrentFolder folder;
    auto screen = showOverview();
    chooseLine(*screen, "Linha 02");
    EXPECT_FALSE(screen->cxGrid1DBTableView1->isColumnHidden(3));
    EXPECT_FALSE(screen->B_Filtro->isEnabled());
    EXPECT_EQ(mainListColumn(*screen, "CODIGO_PRODUTO"), (std::vector<std::string>{"3001"}));
    EXPECT_EQ(screen->currentLine().preEtiquetaIdTabelaPcp, true);
    // Takes the order away from one pre-label, the lowest id that has one, so that product 3001
    // falls into two groups: its order and no order.
    exec(
        "update kirva_pcp.pre_etiqueta set id_tabela_pcp = null where id_pre_etiqueta = "
        "(select min(id_pre_etiqueta) from kirva_pcp.pre_etiqueta where id_tabela_pcp is not null)");
    screen->refreshOverview();
    const auto rows = shownRows(screen->cxGrid1DBTableView1);
    // Five rows: the family, its order, that order's product, the no-order group and its product.
    // It is an ASSERT because the lines below index into the list.
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0], "Família : Cortes Suínos");
    EXPECT_EQ(rows[1].rfind("  Ordem Produção : ", 0), 0u) << rows[1];
    EXPECT_EQ(rows[3], "  Ordem Produção : Nenhuma OP vinculada");

    chooseLine(*screen, "Linha 03");
    EXPECT_TRUE(screen->cxGrid1DBTableView1->isColumnHidden(3));
    EXPECT_TRUE(screen->B_Filtro->isEnabled());
    EXPECT_TRUE(mainListColumn(*screen, "CODIGO_PRODUTO").empty());
    EXPECT_EQ(screen->lineField("descricao").asString().substr(0, 8), "Linha 03");

    // New pre-labels show after a refresh (B_Localiza, which the product screen clicks when it closes).
    chooseLine(*screen, "Linha 01");
    // Clearing the lot entry undoes the consumption, so the two consumed labels of 1001 return to
    // its balance, 5 + 2 = 7. 1002 had none consumed and stays at 2.
    exec("update kirva_pcp.producao_automatica set id_lote_entrada = null");
    screen->refreshOverview();
    EXPECT_EQ(mainListColumn(*screen, "SALDO"), (std::vector<std::string>{"7", "2"}));
}

TEST_P(OverviewScreenTest, ThePortComesFromThePortFileOrIsTypedAndAnEmptyPortOpensNothing) {
    CurrentFolder folder;
    // Written before the screen is shown, which is when the port is read; the temporary stream
    // closes at the end of the statement, so the text is in the file by then. The port starts at
    // the 8th character, after "PORTA=" and one blank; the trailing blank is trimmed and the
    // second line ignored.
    std::ofstream(folder.file("PORT.INI")) << "PORTA= tcp://127.0.0.1:9100 \nPORTA=LPT1\n";
    auto screen = showOverview("Linha 03");
    EXPECT_EQ(screen->printerPort(), "tcp://127.0.0.1:9100");

    screen->ComboBox1->setEditText("");
    QTest::keyClick(screen->B_Filtro, Qt::Key_Space);              // "Etiqueta Quantidade"
    QTest::keyClick(screen->B_Pesquisa_Principal, Qt::Key_Space);  // "Etiqueta Produto"
    // One message per button and no dialog, since an opened screen would add an entry of its own.
    ASSERT_EQ(prompter->shown.size(), 2u);
    for (const auto& shown : prompter->shown) {
        EXPECT_EQ(shown.text.toStdString(), "A porta de impressão não foi selecionada!");
        EXPECT_EQ(shown.icon, ui::MessageIcon::Critical);
    }

    // A listed port chosen by keyboard; blanks pass the check (the screens trim them).
    screen->ComboBox1->setFocus();
    QTest::keyClick(screen->ComboBox1, Qt::Key_Down);
    EXPECT_EQ(screen->printerPort(), "PRN");
    screen->ComboBox1->setEditText("   ");
    prompter->shown.clear();
    prompter->onDialog = [](QDialog& dialog) { dialog.reject(); };
    QTest::keyClick(screen->B_Filtro, Qt::Key_Space);
    ASSERT_EQ(prompter->shown.size(), 1u) << prompter->shown.back().text.toStdString();
    EXPECT_EQ(prompter->shown[0].text, "F_PreEtiquetaQuantidade");
    QTest::keyClick(screen->B_Pesquisa_Principal, Qt::Key_Space);
    ASSERT_EQ(prompter->shown.size(), 2u) << prompter->shown.back().text.toStdString();
    EXPECT_EQ(prompter->shown[1].text, "F_PreEtiquetaProduto");
}

TEST_P(OverviewScreenTest, APortFileThatCannotBeReadStopsTheShowBeforeTheRefresh) {
    CurrentFolder folder;
    // A folder under the port file's name exists but cannot be read as a file, whatever rights the
    // user running the test has.
    std::filesystem::create_directory(folder.file("PORT.INI"));
    auto screen = showOverview();
    ASSERT_EQ(prompter->count("message"), 1);
    EXPECT_NE(prompter->shown[0].text.indexOf("PORT.INI"), -1) << prompter->shown[0].text.toStdString();
    // With its default line showOverview leaves the line box alone, so no keyboard choice can have
    // filled the list after the failed read.
    EXPECT_TRUE(mainListColumn(*screen, "CODIGO_PRODUTO").empty());  // not refreshed
}

TEST_P(OverviewScreenTest, AUserWithoutLinesSeesAnEmptyBoxAndList) {
    CurrentFolder folder;
    exec("delete from kirva_pcp.usuario_linha_producao");
    auto screen = showOverview();
    EXPECT_EQ(screen->DBLookupComboBox1->count(), 0);
    EXPECT_EQ(screen->currentLine().idLinhaProducao, 0);
    EXPECT_TRUE(screen->lineField("descricao").isNull());
    EXPECT_FALSE(screen->B_Filtro->isEnabled());
    EXPECT_TRUE(mainListColumn(*screen, "CODIGO_PRODUTO").empty());
    EXPECT_TRUE(prompter->shown.empty());
    // "Etiqueta Produto" still opens the product screen, which finds nothing.
    screen->ComboBox1->setEditText("PRN");
    prompter->onDialog = [](QDialog& dialog) { dialog.reject(); };
    QTest::keyClick(screen->B_Pesquisa_Principal, Qt::Key_Space);
    ASSERT_EQ(prompter->shown.size(), 1u) << prompter->shown.back().text.toStdString();
    EXPECT_EQ(prompter->shown[0].text, "F_PreEtiquetaProduto");
}

KIRVA_INSTANTIATE_BACKENDS(OverviewScreenTest);

}  // namespace
}  // namespace kirva::prelabel
