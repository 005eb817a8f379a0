#include <gtest/gtest.h>

#include <QStandardItemModel>

#include "support/ScriptedPrompter.h"
#include "ui/DbGrid.h"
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
    model.appendRow({new QStandardItem("x"), new QStandardItem("y")});
    EXPECT_EQ(view.footerText(), "Total:4");
    model.removeRows(0, 4);
    EXPECT_EQ(view.footerText(), "Total:0");
}

TEST(DbGrid, TheNextColumnWrapsFromTheLastToTheFirst) {
    QStandardItemModel model(2, 3);
    DbGrid grid;
    grid.setModel(&model);
    grid.setCurrentIndex(model.index(1, 1));
    grid.selectNextColumn();
    EXPECT_EQ(grid.currentIndex(), model.index(1, 2));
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
    setPrompter(previous);
    ASSERT_EQ(scripted->shown.size(), 3u);
    EXPECT_EQ(scripted->shown[0].icon, MessageIcon::Question);
    EXPECT_EQ(scripted->shown[2].text, "Pronto");
    EXPECT_EQ(&prompter(), previous.get());
}

}  // namespace
}  // namespace kirva::ui
