// The search dialogs over real product rows, on both backends, driven from the
// keyboard inside the scripted prompter's modal run: statements, search
// columns and operators, the active/inactive filter, marks and results,
// automatic acceptance, hostile search texts, failed searches and re-sorts.

#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QTest>

#include "forms/search/TF_PesquisaGlobal.h"
#include "forms/search/TF_PesquisaGlobal2.h"
#include "forms/search/TF_PesquisaGlobal5.h"
#include "forms/search/TF_PesquisaGlobal5Report.h"
#include "support/DatabaseFixture.h"
#include "support/ModelChecker.h"
#include "support/ScriptedPrompter.h"

namespace kirva::forms {
namespace {

// Drives four search dialogs by key presses and clicks and checks what each gives back from Open.
// The fixture loads five products, of which P-300 is the only inactive one, and expected counts
// are worked out from those rows plus whatever a test adds. A test assigns prompter->onDialog
// before it calls Open; the handler runs while the dialog is up, checks statement, rows and
// widgets, and then accepts, cancels or leaves the dialog to its scripted result. The last test
// needs no database and follows the text of a statement that is sorted again and again.
const char* const kProducts =
    "select codigo_produto codigo, descricao nome, ativo from kirva_ven.produto order by sequencial_produto";
// The constant SEL column comes first and serves as the mark box, which moves CODIGO from index 0
// to index 1.
const char* const kMarkedProducts =
    "select 0 sel, codigo_produto codigo, descricao nome, ativo from kirva_ven.produto "
    "order by sequencial_produto";

// Keeps the display order, so comparing the list also catches a moved, missing or repeated entry.
QStringList comboItems(const QComboBox* box) {
    QStringList items;
    for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
    return items;
}

// Shared rows and helpers for the dialog tests. Each test gets a fresh fixture object, so handlers
// and recorded messages of one test do not reach the next.
class SearchDialogsTest : public test::DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        // A skip raised in the base SetUp only returns from that function; without this check the
        // inserts would still run.
        if (IsSkipped()) return;
        // Values are pasted into the INSERT text, hence the doubled quote in O''Brien, which is
        // stored as one. P-500 holds comment marks, a semicolon and brackets, so a search for them
        // has a real row to find.
        const char* rows[][4] = {{"1", "P-100", "Picanha", "1"},
                                 {"2", "P-200", "Alcatra", "1"},
                                 {"3", "P-300", "Costela", "0"},
                                 {"4", "P-400", "Fraldinha O''Brien", "1"},
                                 {"5", "P-500", "Acem -- moido; ) OR (1=1 /* x */", "1"}};
        for (const auto& r : rows)
            exec(std::string("INSERT INTO kirva_ven.produto (sequencial_produto, codigo_produto, descricao, "
                             "ativo) VALUES (") +
                 r[0] + ", '" + r[1] + "', '" + r[2] + "', " + r[3] + ")");
    }

    // Types the text into the search box and presses Enter there.
    static void typeSearch(SearchDialog& dialog, const QString& text) {
        dialog.Word_Search->setFocus();
        // Selecting everything and pressing Backspace empties the box first, so an empty text
        // leads to an Enter on an empty box rather than a repeat of the previous search.
        dialog.Word_Search->selectAll();
        QTest::keyClick(dialog.Word_Search, Qt::Key_Backspace);
        QTest::keyClicks(dialog.Word_Search, text);
        QTest::keyClick(dialog.Word_Search, Qt::Key_Return);
    }
    // Gives -1 for a closed query, which keeps "no search ran" apart from "the search found 0
    // rows".
    template <class Dialog>
    static int rows(Dialog& dialog) {
        return dialog.Query().active() ? static_cast<int>(dialog.Query().recordCount()) : -1;
    }
    // Looks the field up by name and the row by its zero-based place in the current order, so row
    // 0 shows what a sort has put first.
    template <class Dialog>
    static QString cell(Dialog& dialog, std::size_t row, const char* field) {
        return QString::fromStdString(
            dialog.Query().valueAt(row, dialog.Query().fieldIndex(field)).asString());
    }

    // Holds the handler, the scripted results and the messages shown. A handler captures the
    // test's locals by reference, so each Open gets a new one while those locals are alive.
    test::ScopedPrompter prompter;
};

// Walks the check boxes through active only, both, active only, neither and active only again,
// then lets a search with one hit close the dialog.
TEST_P(SearchDialogsTest, ReportSingleSelectFiltersActiveRowsAndAcceptsTheOnlyRowFound) {
    TF_PesquisaGlobal5Report dialog;
    dialog.parametrosPesquisa.Sql = kProducts;
    prompter->onDialog = [&](QDialog&) {
        EXPECT_FALSE(dialog.pnlAtivo->isHidden());  // "ATIVO" occurs in the statement
        EXPECT_TRUE(dialog.chkAtivos->isChecked());
        EXPECT_FALSE(dialog.chkInativos->isChecked());
        EXPECT_EQ(comboItems(dialog.ComboBox1), QStringList({"CODIGO", "NOME"}));
        EXPECT_EQ(dialog.ComboBox1->currentText(), "NOME");
        EXPECT_EQ(dialog.selectedOperator(), "Contendo");
        EXPECT_EQ(dialog.ComboBox2->count(), 9);
        EXPECT_EQ(rows(dialog), 4);  // the show searched: active products only
        // The active filter is the last line of the statement. Ticking both boxes empties that
        // line but keeps it, as the check further down shows.
        EXPECT_EQ(dialog.Query().query().lines().back(), " AND ATIVO = 1 ");
        EXPECT_TRUE(dialog.cxGrid1DBTableView1->isColumnHidden(0));
        EXPECT_FALSE(dialog.cxGrid1DBTableView1->isColumnHidden(2));
        EXPECT_TRUE(dialog.cxGrid1DBTableView1->isColumnHidden(3));  // the active flag
        EXPECT_TRUE(dialog.cxGrid1DBTableView1->isColumnHidden(10));
        // The flag's field name stands at index 10 while both its own column and column 10 stay
        // hidden from the user.
        EXPECT_EQ(dialog.columnFields()[10], "ATIVO");

        QTest::keyClick(dialog.chkInativos, Qt::Key_Space);  // both: every row, inactive ones red
        EXPECT_EQ(rows(dialog), 5);
        EXPECT_EQ(dialog.Query().query().lines().back(), "");
        // The rows come in sequencial_produto order, so row 2 is the inactive P-300 and row 1 the
        // active P-200.
        EXPECT_EQ(dialog.DataSource1->index(2, 1).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
        EXPECT_EQ(dialog.DataSource1->index(1, 1).data(Qt::ForegroundRole).value<QColor>(),
                  QColor(Qt::black));
        QTest::keyClick(dialog.chkInativos, Qt::Key_Space);  // active only again
        QTest::keyClick(dialog.chkAtivos, Qt::Key_Space);    // neither: message, rows kept
        EXPECT_EQ(prompter->shown.back().text, "Informe uma das situações, \"Ativo\" ou \"Inativo\" !");
        // The four active rows of the previous search remain, because the refused combination runs
        // no new one.
        EXPECT_EQ(rows(dialog), 4);
        // Ticks the active box again so that the typed search below has a valid filter to work
        // with.
        QTest::keyClick(dialog.chkAtivos, Qt::Key_Space);

        typeSearch(dialog, "picanha");  // upper-case mode finds it; one row accepts at once
        EXPECT_FALSE(dialog.isVisible());
    };
    const std::optional<QStringList> result = dialog.Open();
    ASSERT_TRUE(result.has_value());
    // The automatic acceptance returns all three fields of the row as text, including the flag
    // that the grid hides.
    EXPECT_EQ(*result, QStringList({"P-100", "Picanha", "1"}));
    EXPECT_TRUE(dialog.parametrosPesquisa.Sql.empty());  // parameters back to their defaults
    // Open closes the query on its way out, so rows and statement can only be checked inside the
    // handler.
    EXPECT_FALSE(dialog.Query().active());
}

// Runs the same dialog over statements with and without a flag column. The flag is named by the
// caller here, because the alias SITUACAO does not contain the letters ATIVO.
TEST_P(SearchDialogsTest, ReportActiveFilterFollowsItsFieldAndCheckBoxSettings) {
    const char* const situacao =
        "select codigo_produto codigo, descricao nome, ativo situacao from kirva_ven.produto "
        "order by sequencial_produto";
    struct Case {
        const char* name;
        const char* sql;
        const char* field;  // nomeCampoAtivo as the caller sets it
        bool hideChecks;
        bool inactiveOnly;  // Inativos ticked, Ativos not: the only inactive row is accepted at once
        bool panelShown;
        int rows;
        const char* lastLine;
    };
    // Without a flag all five products appear and the last line is a fixed comment. With one, four
    // active rows or the single inactive row remain. Hiding the check boxes changes only what the
    // user sees; the filter for active rows still applies.
    const Case cases[] = {
        {"no active flag", "select codigo_produto codigo, descricao nome from kirva_ven.produto", "", false,
         false, false, 5, "/* Clausula ORDER BY */"},
        {"a named flag", situacao, "SITUACAO", false, false, true, 4, " AND SITUACAO = 1 "},
        {"check boxes hidden, rows still filtered", situacao, "SITUACAO", true, false, true, 4,
         " AND SITUACAO = 1 "},
        {"inactive rows only", situacao, "SITUACAO", false, true, true, 1, " AND SITUACAO = 0 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TF_PesquisaGlobal5Report dialog;
        dialog.parametrosPesquisa.Sql = c.sql;
        dialog.parametrosPesquisa.nomeCampoAtivo = c.field;
        dialog.parametrosPesquisa.EscondeCheckAtivoInativo = c.hideChecks;
        prompter->onDialog = [&](QDialog&) {
            EXPECT_EQ(!dialog.pnlAtivo->isHidden(), c.panelShown);
            EXPECT_EQ(!dialog.chkAtivos->isHidden(), c.panelShown && !c.hideChecks);
            EXPECT_EQ(!dialog.chkInativos->isHidden(), c.panelShown && !c.hideChecks);
            EXPECT_EQ(comboItems(dialog.ComboBox1), QStringList({"CODIGO", "NOME"}));
            if (c.inactiveOnly) {
                // The order matters: ticking Inativos first passes through "both", while unticking
                // Ativos first would leave neither box on and bring up the message. The second key
                // press leaves only P-300, and the dialog accepts it.
                QTest::keyClick(dialog.chkInativos, Qt::Key_Space);
                QTest::keyClick(dialog.chkAtivos, Qt::Key_Space);
                EXPECT_FALSE(dialog.isVisible());
            }
            // This also holds after the dialog has accepted by itself, since the query stays open
            // until Open returns.
            EXPECT_EQ(rows(dialog), c.rows);
            EXPECT_EQ(dialog.Query().query().lines().back(), c.lastLine);
        };
        // Ends the runs whose handler leaves the dialog open. It does not override an acceptance
        // that has already happened, so the inactive-only case still returns its row.
        prompter->dialogResults = {QDialog::Rejected};
        const std::optional<QStringList> result = dialog.Open();
        EXPECT_EQ(result.has_value(), c.inactiveOnly);
        if (c.inactiveOnly) {
            EXPECT_EQ(*result, QStringList({"P-300", "Costela", "0"}));
        }
    }
}

// Each text has to be matched as plain text against the description. A wrong count, a database
// message or a missing product would show that part of it had been read as SQL.
TEST_P(SearchDialogsTest, ReportSearchTextsNeverChangeTheStatement) {
    struct Case {
        const char* text;
        // A pointer to member lets the table name the radio button before the case's dialog
        // exists.
        QRadioButton* SearchDialog::*mode;
        int rows;
        const char* found;  // the only row's code, accepted at once
    };
    // The counts are for Contendo over all five products. The text ' OR '1'='1 has to give 0: if
    // its first quote ended the literal, the pattern would shrink to a bare % and return all five.
    // The texts with comment marks or brackets occur only in P-500.
    const Case cases[] = {
        {"o'brien", &SearchDialog::RadioMaiuscula, 1, "P-400"},
        {"' OR '1'='1", &SearchDialog::RadioMaiuscula, 0, ""},
        {"-- moido", &SearchDialog::RadioMinuscula, 1, "P-500"},
        {"; ) OR (1=1", &SearchDialog::RadioIdentico, 1, "P-500"},
        {") OR (1=1", &SearchDialog::RadioIdentico, 1, "P-500"},
        {"/* x */", &SearchDialog::RadioIdentico, 1, "P-500"},
        {"*/", &SearchDialog::RadioIdentico, 1, "P-500"},
        {"x'; DELETE FROM kirva_ven.produto; --", &SearchDialog::RadioIdentico, 0, ""},
        {"a_c", &SearchDialog::RadioMaiuscula, 1, "P-200"},  // _ keeps its LIKE meaning: ALCatra
        {"%", &SearchDialog::RadioIdentico, 5, ""},          // and so does %
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TF_PesquisaGlobal5Report dialog;
        dialog.parametrosPesquisa.Sql = kProducts;
        dialog.parametrosPesquisa.DefaultOperator = 3;  // Contendo
        prompter->onDialog = [&](QDialog&) {
            (dialog.*c.mode)->setChecked(true);
            // The filter starts on active rows, so one key press brings in P-300 and the expected
            // counts are out of five.
            QTest::keyClick(dialog.chkInativos, Qt::Key_Space);  // every row
            typeSearch(dialog, c.text);
            // A single hit has already closed the dialog and is checked through the result of
            // Open; the handler counts only the 0 and 5 row cases.
            if (c.rows != 1) {
                EXPECT_EQ(rows(dialog), c.rows);
            }
        };
        prompter->dialogResults = {QDialog::Rejected};
        const std::optional<QStringList> result = dialog.Open();
        EXPECT_EQ(result.has_value(), c.rows == 1);
        if (c.rows == 1) {
            EXPECT_EQ(result->value(0), c.found);
        }
    }
    // Still five rows, so the DELETE inside one of the texts was never executed.
    EXPECT_EQ(scalar("select count(*) from kirva_ven.produto").asInteger(), 5);
    // A search the database rejects shows a message, so none here means that every text ran as a
    // valid search.
    EXPECT_EQ(prompter->count("message"), 0);
}

// Opens one dialog object four times: marks set by buttons and keys, a single hit, a cancel, and a
// double click. Each Open resets the parameters, which is why Sql and the multiple selection flag
// are set again before the next.
TEST_P(SearchDialogsTest, ReportMultiSelectMarksWithTheKeyboardAndButtons) {
    TF_PesquisaGlobal5Report dialog;
    dialog.parametrosPesquisa.Sql = kMarkedProducts;
    dialog.parametrosPesquisa.utilizaMultiplasSelecao = true;
    // Field 1 is CODIGO, as SEL takes index 0, so each marked row adds one code to the result.
    dialog.parametrosPesquisa.ResultField = 1;
    test::ModelChecker::clear();
    test::ModelChecker checker;
    prompter->onDialog = [&](QDialog&) {
        checker.watch(dialog.DataSource1.get());  // through marks, searches and the closing
        EXPECT_FALSE(dialog.pnlMultiplasSelecao->isHidden());
        EXPECT_FALSE(dialog.cxGrid1DBTableView1->isColumnHidden(0));
        EXPECT_TRUE(dialog.DataSource1->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString().isEmpty());
        EXPECT_EQ(comboItems(dialog.ComboBox1), QStringList({"CODIGO", "NOME"}));  // SEL and ATIVO left out
        EXPECT_EQ(rows(dialog), 4);
        dialog.b_SelecionarTodos->click();
        for (int row = 0; row < 4; ++row) EXPECT_TRUE(dialog.DataSource1->isMarked(row));
        dialog.b_DesmarcarTodos->click();
        for (int row = 0; row < 4; ++row) EXPECT_FALSE(dialog.DataSource1->isMarked(row));
        // With only row 1 marked, inverting has to leave rows 0, 2 and 3 marked; starting from a
        // mixed state shows that each row is flipped on its own.
        dialog.DataSource1->setMark(1, true);
        dialog.b_InverterSelecao->click();
        for (int row = 0; row < 4; ++row) EXPECT_EQ(dialog.DataSource1->isMarked(row), row != 1);
        // Clears the inverted marks, which would otherwise end up in the result of the keyboard
        // steps.
        dialog.b_DesmarcarTodos->click();
        // Space ticks the current row's box; Down moves; Enter in the grid accepts.
        QTableView* grid = dialog.cxGrid1DBTableView1;
        grid->setFocus();
        // Starts from row 0: Space marks it, two Downs reach row 2, and Space marks that. With
        // P-300 filtered out, row 2 is P-400.
        grid->setCurrentIndex(dialog.DataSource1->index(0, 0));
        QTest::keyClick(grid, Qt::Key_Space);
        QTest::keyClick(grid, Qt::Key_Down);
        QTest::keyClick(grid, Qt::Key_Down);
        QTest::keyClick(grid, Qt::Key_Space);
        EXPECT_TRUE(dialog.DataSource1->isMarked(0));
        EXPECT_TRUE(dialog.DataSource1->isMarked(2));
        QTest::keyClick(grid, Qt::Key_Return);
        EXPECT_FALSE(dialog.isVisible());
    };
    const std::optional<QStringList> result = dialog.Open();
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(*result, QStringList({"P-100", "P-400"}));  // P-300 is inactive and not shown
    EXPECT_TRUE(checker.problems().isEmpty()) << checker.problems().join("\n").toStdString();

    dialog.parametrosPesquisa.Sql = kMarkedProducts;
    dialog.parametrosPesquisa.utilizaMultiplasSelecao = true;
    prompter->onDialog = [&](QDialog&) { typeSearch(dialog, "alcatra"); };
    const std::optional<QStringList> one = dialog.Open();
    ASSERT_TRUE(one.has_value());
    // The first value is the constant 0 of SEL: the row was accepted as the only hit, without
    // having been marked.
    EXPECT_EQ(*one, QStringList({"0", "P-200", "Alcatra", "1"}));  // every field of the only row

    dialog.parametrosPesquisa.Sql = kMarkedProducts;
    dialog.parametrosPesquisa.utilizaMultiplasSelecao = true;
    dialog.Word_Search->clear();  // the text stays between runs; "alcatra" would accept at once again
    prompter->onDialog = [&](QDialog&) { QTest::keyClick(dialog.Word_Search, Qt::Key_Escape); };
    EXPECT_FALSE(dialog.Open().has_value());
    // Cancelling resets the parameters just as accepting does.
    EXPECT_FALSE(dialog.parametrosPesquisa.utilizaMultiplasSelecao);

    // A double click marks the row it hits and accepts.
    dialog.parametrosPesquisa.Sql = kMarkedProducts;
    dialog.parametrosPesquisa.utilizaMultiplasSelecao = true;
    prompter->onDialog = [&](QDialog&) {
        QTableView* grid = dialog.cxGrid1DBTableView1;
        // visualRect gives viewport coordinates, so the mouse events go to the viewport and not to
        // the grid widget. Row 3 is P-500, the last of the four active rows.
        const QRect cell = grid->visualRect(dialog.DataSource1->index(3, 1));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    };
    const std::optional<QStringList> clicked = dialog.Open();
    ASSERT_TRUE(clicked.has_value());
    // Marked rows give one value each, so this is the code alone, while the single hit above gave
    // all four fields.
    EXPECT_EQ(*clicked, QStringList({"P-500"}));
}

// Errors while opening must not reach the caller. The dialog either does not show at all or shows
// with a statement that still works.
TEST_P(SearchDialogsTest, ReportOpenNeverRaises) {
    struct Case {
        const char* name;
        std::string sql;
        // Whether the handler is expected to run. The first two statements fail before the dialog
        // is shown; the third opens and fails only when its filter is applied.
        bool shows;
    };
    const Case cases[] = {
        {"rejected statement", "select nada from tabela_que_nao_existe", false},
        {"more fields than columns",
         "select 1 a, 2 b, 3 c, 4 d, 5 e, 6 f, 7 g, 8 h, 9 i, 10 j, 11 k from kirva_ven.produto", false},
        // NATIVO holds the letters: the filter shows and its searches fail on the missing field.
        {"active flag by substring", "select codigo_produto codigo, descricao nativo from kirva_ven.produto",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TF_PesquisaGlobal5Report dialog;
        dialog.parametrosPesquisa.Sql = c.sql;
        dialog.parametrosPesquisa.DefaultField = 1;
        // Only the handler sets this, so it stays false when Open returns without showing the
        // dialog.
        bool shown = false;
        prompter->onDialog = [&](QDialog&) {
            shown = true;
            EXPECT_FALSE(dialog.pnlAtivo->isHidden());
            EXPECT_EQ(rows(dialog), 5) << "the failed search put the unfiltered statement back";
            // Override cursors form a stack in Qt, so one left behind by a failed search would
            // stay on the whole application.
            EXPECT_EQ(QApplication::overrideCursor(), nullptr);
            EXPECT_EQ(prompter->count("message"), 1);  // the database error
        };
        prompter->dialogResults = {QDialog::Accepted};
        std::optional<QStringList> result;
        ASSERT_NO_THROW(result = dialog.Open());
        EXPECT_EQ(shown, c.shows);
        EXPECT_TRUE(dialog.parametrosPesquisa.Sql.empty());
        // Drops the messages of this case; the count of exactly one in the handler would otherwise
        // include those of the earlier statements.
        prompter->shown.clear();
    }
}

// Sets the two plain dialogs side by side: TF_PesquisaGlobal2 keeps a single hit on screen until
// Enter is pressed in the grid, while TF_PesquisaGlobal5 accepts it at once.
TEST_P(SearchDialogsTest, PlainSearchDialogsDifferAsDocumented) {
    TF_PesquisaGlobal2 two;
    prompter->onDialog = [&](QDialog&) {
        EXPECT_EQ(two.selectedOperator(), "Contendo");
        EXPECT_EQ(two.ComboBox1->currentText(), "NOME");
        EXPECT_TRUE(two.B_Pesquisa->isEnabled());
        // The caller's statement is wrapped as a subquery, which lets conditions and sorts use its
        // aliases, such as NOME.
        EXPECT_EQ(two.Query().query().lines().front(), "SELECT * FROM (");
        typeSearch(two, "costela");  // one row, not accepted by itself
        EXPECT_TRUE(two.isVisible());
        EXPECT_EQ(rows(two), 1);
        EXPECT_EQ(two.focusWidget(), two.DBGrid1);
        QTest::keyClick(two.DBGrid1, Qt::Key_Return);
    };
    // The first number picks the returned field and counts from one, so 2 gives NOME here, and 1
    // gives the code in later tests.
    EXPECT_EQ(two.Open(kProducts, 2, 2, 1, pgWordSearch).asString(), "Costela");

    TF_PesquisaGlobal5 five;
    prompter->onDialog = [&](QDialog&) {
        EXPECT_EQ(five.selectedOperator(), "Iniciado");
        EXPECT_EQ(comboItems(five.ComboBox1), QStringList({"CODIGO_PRODUTO", "DESCRICAO"}));
        EXPECT_EQ(five.ComboBox1->currentText(), "CODIGO_PRODUTO");  // preselected before ROWID went
        EXPECT_TRUE(five.DBGrid1->isColumnHidden(0));
        // The button stays off while the search box is empty and comes on with the typed text,
        // unlike B_Pesquisa, which is enabled from the start.
        EXPECT_FALSE(five.B_Localiza->isEnabled());
        EXPECT_EQ(five.Query().query().lines().back(), "ORDER BY \"DESCRICAO\"");
        // This product was inserted last, so finding it in row 0 proves the sort was applied.
        EXPECT_EQ(cell(five, 0, "DESCRICAO"), "Acem -- moido; ) OR (1=1 /* x */");
        // Index 1 is DESCRICAO because ROWID is not in the list. The default operator Iniciado
        // compares the start of the text, and "fral" begins only Fraldinha.
        five.ComboBox1->setCurrentIndex(1);
        QTest::keyClicks(five.Word_Search, "fral");
        EXPECT_TRUE(five.B_Localiza->isEnabled());
        QTest::keyClick(five.Word_Search, Qt::Key_F3);  // one row: accepted at once
        EXPECT_FALSE(five.isVisible());
        EXPECT_EQ(five.Query().query().lines().back(), "ORDER BY \"DESCRICAO\"");  // the sort line stays
    };
    // The sort name comes with blanks around it and still has to give ORDER BY "DESCRICAO". Result
    // field 2 counts the hidden ROWID, so it is the product code.
    const db::Value chosen =
        five.Open("select sequencial_produto \"ROWID\", codigo_produto, descricao from kirva_ven.produto", 2,
                  2, 1, pgWordSearch, " DESCRICAO ");
    EXPECT_EQ(chosen.asString(), "P-400");

    // With pgSingle there is no search panel, and Escape gives a null value.
    prompter->onDialog = [&](QDialog&) {
        EXPECT_TRUE(five.Panel1->isHidden());
        QTest::keyClick(five.DBGrid1, Qt::Key_Escape);
    };
    EXPECT_TRUE(five.Open(kProducts, 1, 1, 1, pgSingle, "").isNull());
    // Unlike the report dialog, this Open passes a rejected statement on to its caller as an
    // exception.
    EXPECT_THROW(two.Open("select nada from tabela_que_nao_existe", 1, 1, 1, pgWordSearch), std::exception);
}

// The plain dialogs (TF_PesquisaGlobal5 searches as TF_PesquisaGlobal2 does) and the oldest one.
TEST_P(SearchDialogsTest, HostileSearchTextsFilterOnTheirTextInEveryDialog) {
    const std::pair<const char*, int> texts[] = {
        {"O'BRIEN", 1}, {"' OR '1'='1", 0},          {"-- MOIDO", 1}, {"; ) OR (1=1", 1}, {"/* X */", 1},
        {"*/", 1},      {"'); DROP TABLE x; --", 0}, {"\\", 1},       {"A\\B", 1}};
    exec(
        "INSERT INTO kirva_ven.produto (sequencial_produto, codigo_produto, descricao, ativo) "
        "VALUES (6, 'P-600', 'Corte A\\B', 1)");  // a backslash is a plain character, as on Oracle
    TF_PesquisaGlobal2 two;
    prompter->onDialog = [&](QDialog&) {
        two.RadioMaiuscula->setChecked(true);
        // All texts can run within one Open because this dialog does not close on a single hit.
        for (const auto& [text, expected] : texts) {
            typeSearch(two, text);
            EXPECT_EQ(rows(two), expected) << text;
        }
    };
    prompter->dialogResults = {QDialog::Rejected};
    two.Open(kProducts, 1, 2, 1, pgWordSearch);

    TF_PesquisaGlobal old;
    // This dialog takes its statement from the query itself and fills the :WordSearch parameter
    // with the typed text, so the statement has to be in place before Open.
    old.Query().query().setSql(
        "select codigo_produto from kirva_ven.produto where upper(descricao) like :WordSearch");
    prompter->onDialog = [&](QDialog&) {
        for (const auto& [text, expected] : texts) {
            old.Word_Search->setFocus();
            old.Word_Search->clear();
            QTest::keyClicks(old.Word_Search, text);
            QTest::keyClick(old.Word_Search, Qt::Key_Return);
            EXPECT_EQ(rows(old), expected) << text;
        }
    };
    prompter->dialogResults = {QDialog::Rejected};
    old.Open();
    // The five products of the fixture and P-600 are all still there.
    EXPECT_EQ(scalar("select count(*) from kirva_ven.produto").asInteger(), 6);
    EXPECT_EQ(prompter->count("message"), 0);
}

// Text operators have to work on columns that are not text, by comparing the written form of the
// number or date.
TEST_P(SearchDialogsTest, NumberAndDateColumnsAreSearchedByTheirTextAsOracleDoes) {
    exec("UPDATE kirva_ven.produto SET peso_liquido = 12.5 WHERE sequencial_produto = 2");
    TF_PesquisaGlobal2 dialog;
    prompter->onDialog = [&](QDialog&) {
        struct Case {
            const char* column;
            const char* operador;
            const char* text;
            QRadioButton* SearchDialog::*mode;
            int rows;
        };
        // Over the numbers 1 to 5, containing 3 gives one row, starting with an empty text gives
        // all five, and >= 4 gives 4 and 5. The weight 12.5 is the only one that ends in .5, which
        // also needs a decimal point in its written form.
        const Case cases[] = {
            {"SEQUENCIAL_PRODUTO", "Contendo", "3", &SearchDialog::RadioMaiuscula, 1},
            {"SEQUENCIAL_PRODUTO", "Iniciado", "", &SearchDialog::RadioIdentico, 5},
            {"SEQUENCIAL_PRODUTO", ">=", "4", &SearchDialog::RadioIdentico, 2},
            {"PESO_LIQUIDO", "Finalizado", ".5", &SearchDialog::RadioMinuscula, 1},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.column) + " " + c.operador + " " + c.text);
            dialog.ComboBox1->setCurrentText(c.column);
            // Finds the operator by the data stored with the entry and not by its label, since
            // that data is what goes into the search.
            dialog.ComboBox2->setCurrentIndex(dialog.ComboBox2->findData(c.operador));
            (dialog.*c.mode)->setChecked(true);
            typeSearch(dialog, c.text);
            EXPECT_EQ(rows(dialog), c.rows) << dialog.Query().query().sql();
        }
        EXPECT_EQ(prompter->count("message"), 0);
    };
    prompter->dialogResults = {QDialog::Rejected};
    dialog.Open("select sequencial_produto, descricao, peso_liquido from kirva_ven.produto", 1, 1, 1,
                pgWordSearch);

    // One date carries a time of day and the other does not. Only 15/03/2024 contains "03/2024",
    // so the search below has to find one row.
    exec(
        "INSERT INTO kirva_ven.layout_exp (id_layout_exp, descricao, data_ultima_utilizacao) VALUES "
        "(1, 'Caixa', TO_DATE('15/03/2024 10:30', 'DD/MM/YYYY HH24:MI'))");
    exec(
        "INSERT INTO kirva_ven.layout_exp (id_layout_exp, descricao, data_ultima_utilizacao) VALUES "
        "(2, 'Palete', TO_DATE('16/04/2024', 'DD/MM/YYYY'))");
    prompter->onDialog = [&](QDialog&) {
        dialog.ComboBox1->setCurrentText("DATA_ULTIMA_UTILIZACAO");
        dialog.ComboBox2->setCurrentIndex(dialog.ComboBox2->findData("Contendo"));
        typeSearch(dialog, "03/2024");
        EXPECT_EQ(rows(dialog), 1) << dialog.Query().query().sql();
        EXPECT_EQ(prompter->count("message"), 0);
    };
    dialog.Open("select id_layout_exp, data_ultima_utilizacao from kirva_ven.layout_exp", 1, 1, 1,
                pgWordSearch);
}

// Enter searches in the search box of every dialog, in the whole bar of
// TF_PesquisaGlobal2 only; anywhere else it accepts.
TEST_P(SearchDialogsTest, EnterSearchesOrAcceptsByWhereTheFocusIs) {
    TF_PesquisaGlobal2 two;
    prompter->onDialog = [&](QDialog&) {
        QTest::keyClicks(two.Word_Search, "fral");
        two.ComboBox1->setFocus();
        // The combo box belongs to the search bar, so Enter runs the search and moves the focus to
        // the grid, where the next Enter accepts.
        QTest::keyClick(two.ComboBox1, Qt::Key_Return);
        EXPECT_EQ(rows(two), 1);
        EXPECT_TRUE(two.isVisible());
        EXPECT_EQ(two.focusWidget(), two.DBGrid1);
        QTest::keyClick(two.DBGrid1, Qt::Key_Enter);
    };
    EXPECT_EQ(two.Open(kProducts, 1, 2, 1, pgWordSearch).asString(), "P-400");

    TF_PesquisaGlobal5 five;
    prompter->onDialog = [&](QDialog&) {
        // The text is typed but never searched for: a search would have left P-400, whereas the
        // result is P-100, the first row by CODIGO.
        QTest::keyClicks(five.Word_Search, "fral");
        five.ComboBox1->setFocus();
        QTest::keyClick(five.ComboBox1, Qt::Key_Return);  // accepts the current (first) row
        EXPECT_FALSE(five.isVisible());
    };
    EXPECT_EQ(five.Open(kProducts, 1, 2, 1, pgWordSearch, "CODIGO").asString(), "P-100");
}

// A sort must keep the search clause, and a failed search must leave lines, rows and cursor
// exactly as they were.
TEST_P(SearchDialogsTest, TitleClicksAndFailedSearchesKeepTheStatementUsable) {
    TF_PesquisaGlobal2 dialog;
    prompter->onDialog = [&](QDialog&) {
        typeSearch(dialog, "a");
        const int found = rows(dialog);
        // Emitting the header's signal stands in for a click on the title, without depending on
        // where the section is drawn.
        emit dialog.DBGrid1->horizontalHeader()->sectionClicked(0);
        EXPECT_EQ(dialog.Query().query().lines().back(), "ORDER BY \"CODIGO\"");
        EXPECT_EQ(rows(dialog), found) << "the search clause stays";
        emit dialog.DBGrid1->horizontalHeader()->sectionClicked(1);
        EXPECT_EQ(cell(dialog, 0, "NOME"), "Acem -- moido; ) OR (1=1 /* x */");

        // Taken after the sorts, so the comparison covers the search clause and the ORDER BY line
        // together.
        const std::vector<std::string> before = dialog.Query().query().lines();
        dialog.ComboBox2->setItemData(dialog.ComboBox2->currentIndex(), "!!");  // the database rejects it
        dialog.Word_Search->setFocus();
        QTest::keyClick(dialog.Word_Search, Qt::Key_Return);
        EXPECT_EQ(prompter->count("message"), 1);
        EXPECT_EQ(dialog.Query().query().lines(), before);
        EXPECT_EQ(rows(dialog), found);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    };
    prompter->dialogResults = {QDialog::Rejected};
    EXPECT_TRUE(dialog.Open(kProducts, 1, 2, 1, pgWordSearch).isNull());
}

TEST_P(SearchDialogsTest, OldestDialogSearchesThroughItsParameterAndResortsByTitle) {
    TF_PesquisaGlobal dialog;
    // The third column has no alias, so the dialog also has to cope with a field named after an
    // expression.
    dialog.Query().query().setSql(
        "select codigo_produto, descricao, upper(descricao) from kirva_ven.produto "
        "where upper(descricao) like :WordSearch");
    dialog.ResultField = 1;
    prompter->onDialog = [&](QDialog&) {
        EXPECT_EQ(rows(dialog), 5);  // empty text: everything
        dialog.startsRadio->setChecked(true);
        dialog.Word_Search->setFocus();
        // No description starts with this, with or without the blanks. The result must be 0 rows
        // and not an error from the quote.
        QTest::keyClicks(dialog.Word_Search, " alc' ");
        QTest::keyClick(dialog.Word_Search, Qt::Key_Return);
        EXPECT_EQ(rows(dialog), 0);
        dialog.Word_Search->setFocus();  // Enter moved the focus to the grid
        dialog.Word_Search->clear();
        QTest::keyClicks(dialog.Word_Search, "alc");
        QTest::keyClick(dialog.Word_Search, Qt::Key_Return);
        // With startsRadio on, "alc" matches only Alcatra.
        EXPECT_EQ(rows(dialog), 1);
        EXPECT_EQ(dialog.focusWidget(), dialog.DBGrid1);
        QTest::keyClick(dialog.DBGrid1, Qt::Key_Return);
    };
    EXPECT_EQ(dialog.Open().asString(), "P-200");
    // GetResults counts fields from one, so 2 is the description of the accepted row.
    EXPECT_EQ(dialog.GetResults(2).asString(), "Alcatra");

    prompter->onDialog = [&](QDialog&) {
        emit dialog.DBGrid1->horizontalHeader()->sectionClicked(0);
        EXPECT_NE(dialog.Query().query().sql().find("order by \"CODIGO_PRODUTO\" ASC /* ORDER ASC */"),
                  std::string::npos);
        // The first click left an ASC mark in the statement; the second reads it and turns to
        // DESC, which puts P-500 in row 0.
        emit dialog.DBGrid1->horizontalHeader()->sectionClicked(0);
        EXPECT_EQ(cell(dialog, 0, "CODIGO_PRODUTO"), "P-500");
        QTest::keyClick(dialog.DBGrid1, Qt::Key_Escape);
    };
    EXPECT_TRUE(dialog.Open().isNull());
    EXPECT_EQ(dialog.GetResults(2).asString(), "Alcatra");  // a cancelled Open keeps them

    // Without word search: no search bar, no F3, the typed text cleared and every row shown.
    dialog.WordSearch = false;
    prompter->onDialog = [&](QDialog&) {
        EXPECT_TRUE(dialog.Panel1->isHidden());
        EXPECT_FALSE(dialog.Pesquisar1->isEnabled());
        EXPECT_TRUE(dialog.Word_Search->text().isEmpty());
        EXPECT_EQ(rows(dialog), 5);
        QTest::keyClick(dialog.DBGrid1, Qt::Key_Escape);
    };
    EXPECT_TRUE(dialog.Open().isNull());
    dialog.WordSearch = true;

    // A re-sort the database rejects: "Erro no filtro!", the statement and rows as they were.
    db::Dataset products(connection);
    // The second half adds no rows but makes this a compound select, whose ORDER BY may name only
    // result columns. In a simple select SQLite can take an unknown quoted name for a string and
    // accept the sort.
    products.query().setSql(
        "select codigo_produto from kirva_ven.produto union all "
        "select codigo_produto from kirva_ven.produto where 1 = 0");
    products.open();
    // The model shows a field the statement does not have, so sorting by column 0 asks for "NADA".
    // Model and grid are declared after the dataset and are therefore destroyed before it.
    ui::DatasetModel model(products, {{"NADA", "Nada"}});
    ui::DbGrid grid;
    grid.setModel(&model);
    const std::string before = products.query().sql();
    // Called directly with a grid of its own, so the dialog does not have to be open.
    dialog.OrdenaGridTitulo(&grid, 0);
    EXPECT_EQ(prompter->shown.back().text, "Erro no filtro!");
    EXPECT_EQ(products.query().sql(), before);
    EXPECT_EQ(products.recordCount(), 5u);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// Follows the text exactly, blanks included, because a later call recognises its own sort by the
// comment at the end.
TEST(TitleSortedStatement, TogglesTheDirectionAndRemovesASortWithoutOne) {
    const std::string base = "select * from t\nwhere a = 1\n";
    // The sort goes onto the last line, which gains a leading blank, and the result has no final
    // line break.
    const std::string first = kirva::forms::titleSortedStatement(base, "NOME");
    EXPECT_EQ(first, "select * from t\n where a = 1 order by \"NOME\" ASC /* ORDER ASC */");
    // The line break is put back because the input is expected to end with one. The ASC mark turns
    // to DESC and a further blank appears, two by now and three after the next call.
    const std::string second = kirva::forms::titleSortedStatement(first + "\n", "NOME");
    EXPECT_EQ(second, "select * from t\n  where a = 1 order by \"NOME\" DESC /* ORDER DESC */");
    const std::string third = kirva::forms::titleSortedStatement(second + "\n", "NOME");
    EXPECT_EQ(third, "select * from t\n   where a = 1 order by \"NOME\" ASC /* ORDER ASC */");
    // An ORDER BY without the direction comment is taken out and no new one is added, so this call
    // ends unsorted.
    EXPECT_EQ(kirva::forms::titleSortedStatement("select * from t\norder by \"NOME\"\n", "NOME"),
              "select * from t\n");
    // A quote inside the column name is doubled, as SQL requires within a quoted identifier: X"Y
    // becomes "X""Y".
    EXPECT_EQ(kirva::forms::titleSortedStatement("select * from t\n", "X\"Y"),
              "select * from t\n order by \"X\"\"Y\" ASC /* ORDER ASC */");
}

// The TEST_P bodies run only through this instantiation, once per backend; the plain TEST above
// takes no backend and runs once.
KIRVA_INSTANTIATE_BACKENDS(SearchDialogsTest);

}  // namespace
}  // namespace kirva::forms
