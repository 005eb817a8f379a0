/*
 * Exercises the table widgets against small in-memory item models and the prompt helpers against a
 * scripted prompter. Each widget test attaches a model, changes the model or the view, then reads
 * the result back through the view's own accessors. The prompter is shared by the whole program,
 * so its test swaps it in, calls the helpers and puts the previous one back.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QStandardItemModel>

#include "support/ScriptedPrompter.h"
#include "ui/DbGrid.h"
#include "ui/GridBandedTableView.h"
#include "ui/GridTableView.h"
#include "ui/Prompter.h"

namespace kirva::ui {
namespace {

TEST(GridTableView, TheFooterCountsTheRowsWithThousandsSeparators) {
    EXPECT_EQ(GridTableView::countText("Total:", 0), "Total:0");
    EXPECT_EQ(GridTableView::countText("Total:", 1234567), "Total:1.234.567");
    QStandardItemModel model(3, 2);
    GridTableView view;
    view.setModel(&model);
    EXPECT_EQ(view.footerText(), "Total:3");
    // The model takes ownership of the new items. Nothing is called on the view after this change,
    // so the footer has to follow the model by itself.
    model.appendRow({new QStandardItem("x"), new QStandardItem("y")});
    EXPECT_EQ(view.footerText(), "Total:4");
    model.removeRows(0, 4);
    EXPECT_EQ(view.footerText(), "Total:0");
}

TEST(GridBandedTableView, BandsSpanTheirVisibleColumnsAboveTheHeaders) {
    QStandardItemModel model(2, 4);
    model.setHorizontalHeaderLabels({"A", "B", "C", "D"});
    GridBandedTableView view;
    view.setModel(&model);
    const int product = view.addBand("Produto");
    const int amounts = view.addBand("Quantidades");
    view.setColumnBand(0, product);
    view.setColumnBand(1, product);
    view.setColumnBand(2, amounts);
    view.setColumnBand(3, amounts);
    for (int c = 0; c < 4; ++c) view.setColumnWidth(c, 50);
    view.resize(400, 200);
    view.show();
    // Pending layout events must run before any geometry is read.
    QApplication::processEvents();
    // Two visible columns of 50 give the first band 100, so the second starts at x = 100. Hiding
    // one of its columns leaves 50, and hiding both leaves an empty rectangle.
    EXPECT_EQ(view.bandRect(product).width(), 100);
    EXPECT_EQ(view.bandRect(amounts).left(), 100);
    view.setColumnHidden(2, true);
    EXPECT_EQ(view.bandRect(amounts).width(), 50);
    view.setColumnHidden(3, true);
    EXPECT_TRUE(view.bandRect(amounts).isEmpty());
    EXPECT_EQ(view.columnBand(1), product);
    // Column 7 lies outside the four-column model; -1 means no band.
    EXPECT_EQ(view.columnBand(7), -1);
    const QWidget* bands = view.findChild<QWidget*>("bandHeader");
    ASSERT_NE(bands, nullptr);
    EXPECT_LT(bands->geometry().bottom(), view.horizontalHeader()->geometry().top());
    EXPECT_EQ(view.bandCaption(amounts), "Quantidades");
}

TEST(DbGrid, TheNextColumnWrapsFromTheLastToTheFirst) {
    QStandardItemModel model(2, 3);
    DbGrid grid;
    grid.setModel(&model);
    grid.setCurrentIndex(model.index(1, 1));
    grid.selectNextColumn();
    EXPECT_EQ(grid.currentIndex(), model.index(1, 2));
    // Column 2 is the last of three, so the step wraps to column 0 and stays in row 1.
    grid.selectNextColumn();
    EXPECT_EQ(grid.currentIndex(), model.index(1, 0));
}

TEST(Prompter, ConveniencesGoThroughTheInstalledPrompterAndItCanBeRestored) {
    auto scripted = std::make_shared<test::ScriptedPrompter>();
    scripted->answers = {Button::No};
    auto previous = setPrompter(scripted);
    EXPECT_FALSE(askYesNo("Continuar?"));
    EXPECT_TRUE(askYesNo("De novo?"));  // nothing scripted: the default button (Yes)
    showMessage("Pronto", MessageIcon::Warning);
    // Restored before the ASSERT below, which would leave the test early on failure and keep the
    // scripted prompter installed for later tests.
    setPrompter(previous);
    ASSERT_EQ(scripted->shown.size(), 3u);
    EXPECT_EQ(scripted->shown[0].icon, MessageIcon::Question);
    EXPECT_EQ(scripted->shown[2].text, "Pronto");
    EXPECT_EQ(&prompter(), previous.get());
}

}  // namespace
}  // namespace kirva::ui
