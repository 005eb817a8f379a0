/*
 * Drives the entry-grid base form through ProbeList and checks what the user would notice: which
 * buttons are enabled, what the shortcuts trigger, how title clicks reorder the rows, where Enter
 * moves, what gets printed and which captions appear. Showing the form opens its query and reads
 * the restrictions, so a test changes either of them before show(). The language and the listing
 * printer outlive a single form, and the tests that change them put them back at the end.
 */
#include <gtest/gtest.h>

#include <QMenu>

#include "EntryGridFixture.h"
#include "forms/entrygrid/ListingHook.h"
#include "ui/GridBandedTableView.h"
#include "ui/LanguageDispatcher.h"

namespace kirva::forms::test {
namespace {

using EntryGrid = EntryGridTest;

// One combination of restriction values, written as SQL text, with the button states it must give.
// Only the value 1 forbids: 0, 2 and null leave the action allowed. An empty table also disables
// altera, exclui and print, but not novo, which needs no record.
struct ButtonCase {
    const char* noInsert;
    const char* noDelete;
    bool emptyTable;
    bool novo, altera, exclui, print;
};

TEST_P(EntryGrid, RecordButtonsFollowTheRestrictionsAndTheRecords) {
    const ButtonCase cases[] = {
        {"0", "0", false, true, true, true, true},    {"1", "0", false, false, true, true, true},
        {"1", "0", true, false, false, false, false}, {"2", "1", false, true, true, false, true},
        {"null", "2", false, true, true, true, true}, {"0", "null", true, true, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.noInsert) + "/" + c.noDelete + (c.emptyTable ? " empty" : " rows"));
        restrict(c.noInsert, "1", c.noDelete);
        // Negating the keys hides all rows from the "chave > 0" condition added below; the same
        // update at the end of the pass turns them positive again for the next case.
        if (c.emptyTable) exec("UPDATE kirva_fis.inconsistencia_contabilizacao SET chave = -chave");
        auto form = createForm<ProbeList>();
        if (c.emptyTable) form->MainTable.query().lines()[0] += " where chave > 0";
        form->show();
        EXPECT_EQ(form->B_Novo->isEnabled(), c.novo);
        EXPECT_EQ(form->B_Altera->isEnabled(), c.altera);
        EXPECT_EQ(form->B_Exclui->isEnabled(), c.exclui);
        EXPECT_EQ(form->B_Print->isEnabled(), c.print);
        EXPECT_EQ(form->Novo1->isEnabled(), c.novo);
        EXPECT_EQ(form->Altera1->isEnabled(), c.altera);
        EXPECT_EQ(form->Exclui1->isEnabled(), c.exclui);
        EXPECT_EQ(form->Imprime1->isEnabled(), c.print);
        EXPECT_TRUE(form->noUpdate());  // read, but no button depends on it
        if (c.emptyTable) exec("UPDATE kirva_fis.inconsistencia_contabilizacao SET chave = -chave");
    }
}

TEST_P(EntryGrid, AHiddenButtonKeepsItsStateAndDeletingTheLastRowDisablesTheOthers) {
    auto form = createForm<ProbeList>();
    // With a record present and no restriction set, showing the form would enable this button, so
    // finding it still disabled proves that hidden buttons are passed over.
    form->B_Exclui->setEnabled(false);
    form->B_Exclui->hide();
    // Leaves a single record, so one deletion empties the dataset.
    form->MainTable.query().lines()[0] += " where chave = 1";
    form->show();
    EXPECT_FALSE(form->B_Exclui->isEnabledTo(form.get()));
    EXPECT_FALSE(form->Exclui1->isEnabled());  // follows the untouched button
    EXPECT_TRUE(form->B_Altera->isEnabled());
    // Nothing is clicked or shown again here: the buttons have to follow the dataset's own change.
    form->MainTable.deleteRecord();
    EXPECT_FALSE(form->B_Altera->isEnabled());
    EXPECT_FALSE(form->Altera1->isEnabled());
    EXPECT_FALSE(form->B_Print->isEnabled());
    EXPECT_TRUE(form->B_Novo->isEnabled());
}

TEST_P(EntryGrid, AFailingShowReachesTheErrorHandlerAndLocalizaTakesTheFocusAway) {
    auto form = createForm<ProbeList>();
    // Disabled beforehand so that the check after show() can tell that the failed opening never
    // got as far as enabling the buttons.
    form->B_Altera->setEnabled(false);
    form->MainTable.query().lines()[0] += " where CHAVE > :never_bound";
    form->show();
    ASSERT_EQ(prompter->count("message"), 1);
    EXPECT_FALSE(form->MainTable.active());
    EXPECT_FALSE(form->B_Altera->isEnabledTo(form.get()));
    EXPECT_THROW(form->FormShow(), std::exception);  // called directly, the error propagates

    // A second form, because the first one's query can no longer open.
    auto shown = showForm();
    shown->edit->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), shown->edit);
    shown->B_Localiza->click();
    EXPECT_EQ(QApplication::focusWidget(), nullptr);
}

// Sends the keys to the edit and to the grid, and reads the counters that the matching buttons
// raise. Insert, Alt+Return and Ctrl+Delete must work from either kind of widget.
TEST_P(EntryGrid, MenuShortcutsClickTheirTwinsWhereverTheFocusIs) {
    auto form = showForm();
    form->edit->setFocus();
    QTest::keyClick(form->edit, Qt::Key_Insert);
    QTest::keyClick(form->edit, Qt::Key_Return, Qt::AltModifier);
    form->grid->setFocus();
    QTest::keyClick(form->grid, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(form->novo, 1);
    EXPECT_EQ(form->altera, 1);
    EXPECT_EQ(form->exclui, 1);
    EXPECT_EQ(form->Sair1->shortcut(), QKeySequence(Qt::ALT | Qt::Key_F4));
    EXPECT_EQ(form->Filtro1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F));
    EXPECT_EQ(form->Imprime1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
    restrict("1", "0", "0");
    form->close();
    form->show();  // a second show reads the restrictions again
    QApplication::setActiveWindow(form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    QTest::keyClick(form->grid, Qt::Key_Insert);
    // Still 1 from the first Insert: with inserting restricted, the shortcut of the disabled
    // action does nothing.
    EXPECT_EQ(form->novo, 1);
    QTest::keyClick(form->grid, Qt::Key_F4, Qt::AltModifier);
    EXPECT_FALSE(form->isVisible());
}

TEST_P(EntryGrid, TitleClicksRewriteTheOrderByPart) {
    auto form = showForm();
    auto& lines = form->MainTable.query().lines();
    form->CliqueTitulo(form->grid, 3);  // DOCUMENTO, ascending
    // Has to be a copy, as lines refers to the live statement and would change along with it.
    const std::vector<std::string> once = lines;
    EXPECT_EQ(once.back(), "ORDER BY \"DOCUMENTO\"");
    // Still four lines: the old "ORDER BY CHAVE" was replaced, not added to.
    EXPECT_EQ(once.size(), 4u);
    // A repeated click on a plain grid's title keeps the ascending order, unlike the table view
    // further down.
    form->CliqueTitulo(form->grid, 3);
    EXPECT_EQ(lines, once);
    // By text the order is DOC-1, DOC-2, DOC-5, O'Brien, x'..., which are keys 1, 2, 5, 3 and 4.
    EXPECT_EQ(keys(form->MainTable), (std::vector<double>{1, 2, 5, 3, 4}));

    // The table view toggles: ascending, then descending, through header clicks.
    auto* header = form->view->horizontalHeader();
    // The test makes this connection itself, so the mouse clicks below run from the header through
    // the signal to the form's method.
    QObject::connect(form->view, &ui::GridTableView::columnHeaderClick, form.get(),
                     [&](int column) { form->CliqueTituloCxGrid(form->view, column); });
    // Header clicks are received by its viewport; 5 pixels into section 0 hits the CHAVE title and
    // keeps off the resize edge.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(0) + 5, 5));
    EXPECT_EQ(lines.back(), "ORDER BY \"CHAVE\" ASC");
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(0) + 5, 5));
    EXPECT_EQ(lines.back(), "ORDER BY \"CHAVE\" DESC");
    EXPECT_EQ(keys(form->MainTable), (std::vector<double>{5, 4, 3, 2, 1}));

    // A statement without markers gets both, in order; a failing reopen propagates.
    const std::string bare =
        "select * from (select CHAVE, ESPECIE from kirva_fis.inconsistencia_contabilizacao)";
    form->MainTable.query().setSql(bare);
    form->MainTable.open();
    form->CliqueTitulo(form->grid, 0);
    EXPECT_EQ(lines, (std::vector<std::string>{bare, "/* Clausula WHERE */", "/* Clausula ORDER BY */",
                                               "ORDER BY \"CHAVE\""}));
    lines[0] += " where CHAVE > :minimo";  // never bound: the reopen fails
    EXPECT_ANY_THROW(form->CliqueTitulo(form->grid, 3));
    EXPECT_FALSE(form->MainTable.active());
    // No busy cursor may stay behind when the reopening throws.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_P(EntryGrid, EnterMovesOnOnlyWithKeyPreview) {
    auto form = showForm();
    form->edit->setFocus();
    QTest::keyClick(form->edit, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), form->edit);  // preview off: the form never sees it
    form->setKeyPreview(true);
    QTest::keyClick(form->edit, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), form->grid);
    // Row 2, column 3 is the last cell of its row, so Enter has to wrap to column 0 and stay on
    // row 2.
    form->grid->setCurrentIndex(form->grid->model()->index(2, 3));
    QTest::keyClick(form->grid, Qt::Key_Return);
    EXPECT_EQ(form->grid->currentIndex().column(), 0);
    EXPECT_EQ(form->grid->currentIndex().row(), 2);
    // recNo counts from 0, like the model's rows.
    EXPECT_EQ(form->MainTable.recNo(), 2u);  // the grid's row is the dataset's
    EXPECT_TRUE(form->isVisible());
}

TEST_P(EntryGrid, PrintListsTheFirstAssignedGridUnderTheTranslatedTitle) {
    std::vector<GridListing> printed;
    auto previous = setListingPrinter([&](const GridListing& l) { printed.push_back(l); });
    auto form = showForm();
    form->setWindowTitle("Inconsistências");
    form->B_Print->click();
    EXPECT_TRUE(printed.empty());  // no grid assigned: nothing
    ui::GridBandedTableView banded;
    form->cxGridBandTV = &banded;
    // With both grids assigned the plain table view wins, and the listing's banded view stays
    // null.
    form->cxGridTV = form->view;
    QTest::keyClick(form->grid, Qt::Key_P, Qt::ControlModifier);
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_EQ(printed[0].tableView, form->view);
    EXPECT_EQ(printed[0].bandedView, nullptr);
    EXPECT_EQ(printed[0].title, "Listagem Inconsistências");
    ui::LanguageDispatcher dispatcher;
    dispatcher.setActiveLanguage(ui::LanguageDispatcher::English);
    // Lets pending events from the language change reach the form before it builds the next title.
    QApplication::processEvents();
    form->setWindowTitle("Issues");
    form->B_Print->click();
    // The English prefix is joined to the window title without a space, whereas the Portuguese one
    // ends in a space.
    EXPECT_EQ(printed.back().title, "ReportIssues");
    dispatcher.setActiveLanguage(ui::LanguageDispatcher::Portuguese);
    setListingPrinter(previous);
}

TEST_P(EntryGrid, CaptionsFollowTheLanguage) {
    auto form = createForm<ProbeList>();
    ui::LanguageDispatcher dispatcher;
    // Portuguese comes last, so the loop also restores the default language and the tooltip below
    // can be checked in it.
    struct Expected {
        int language;
        const char *novo, *altera, *exclui, *localiza, *pesquisa, *filtro, *print, *sair;
    } sets[] = {
        {2, "&Nuevo", "&Edita", "&Borra", "En&contra", "&Pesquisa", "&Filtro", "&Imprime", "&Salir"},
        {3, "&New", "&Edit", "&Delete", "&Find", "&Pesquisa", "&Filter", "&Print", "E&xit"},
        {1, "&Novo", "&Altera", "&Exclui", "&Localiza", "&Pesquisa", "&Filtro", "&Imprime", "&Sair"},
    };
    for (const auto& e : sets) {
        dispatcher.setActiveLanguage(e.language);
        QApplication::processEvents();
        EXPECT_EQ(form->B_Novo->text(), e.novo);
        EXPECT_EQ(form->Novo1->text(), e.novo);
        EXPECT_EQ(form->B_Altera->text(), e.altera);
        EXPECT_EQ(form->B_Exclui->text(), e.exclui);
        EXPECT_EQ(form->B_Localiza->text(), e.localiza);
        EXPECT_EQ(form->B_Pesquisa_Principal->text(), e.pesquisa);
        EXPECT_EQ(form->Filtro1->text(), e.filtro);
        EXPECT_EQ(form->B_Print->text(), e.print);
        EXPECT_EQ(form->Sair1->text(), e.sair);
    }
    EXPECT_EQ(form->B_Print->toolTip(), "Imprime relatório de conferência");
    // The form was never shown, so isVisible() would be false for any child; isVisibleTo() tells
    // whether the button itself was hidden.
    EXPECT_FALSE(form->B_Pesquisa_Principal->isVisibleTo(form.get()));
    // ProbeList sets an object name of its own, so the base form's name and title need a plain
    // instance.
    TF_EntryGrid5 base;
    EXPECT_EQ(base.objectName(), "F_EntryGrid5");
    EXPECT_EQ(base.windowTitle(), "EntryGrid5");
    EXPECT_NE(base.findChild<QMenu*>("PopupMenu1"), nullptr);
}

// TEST_P cases run only once the suite is instantiated; this does it for the database backends.
KIRVA_INSTANTIATE_BACKENDS(EntryGrid);

}  // namespace
}  // namespace kirva::forms::test
