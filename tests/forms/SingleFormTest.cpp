/*
 * Sends simulated keys to a shown form and checks where focus, text and current cell end up.
 * ProbeForm fills the client area with two edit boxes, a memo and a grid, and counts its exits
 * before passing them on to the base class. The fixture shows and activates a new form for each
 * test, because keyboard focus needs an active window. Each key test first puts the focus on its
 * starting control and then sends the key to that control. The last test checks fixed sizes, texts
 * and the shortcut instead.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStandardItemModel>
#include <QTest>
#include <QVBoxLayout>

#include "forms/TF_Single_Form5.h"
#include "ui/DbGrid.h"

namespace kirva::forms {
namespace {

// A single form with the kinds of controls Enter treats differently.
class ProbeForm : public TF_Single_Form5 {
public:
    // Qt's default tab order follows creation, so the controls are created in the order the Enter
    // test expects: first, second, memo, grid.
    ProbeForm() {
        auto* layout = new QVBoxLayout(clientArea());
        first = new QLineEdit(clientArea());
        second = new QLineEdit(clientArea());
        memo = new QPlainTextEdit(clientArea());
        grid = new ui::DbGrid(clientArea());
        grid->setModel(&model);
        // The casts give the braced list a single element type, without which it can't be deduced.
        for (QWidget* w : {static_cast<QWidget*>(first), static_cast<QWidget*>(second),
                           static_cast<QWidget*>(memo), static_cast<QWidget*>(grid)})
            layout->addWidget(w);
    }
    // The count shows that the exit went through this method; the base call is still needed to
    // close the form.
    void B_SairClick() override {
        ++exits;
        TF_Single_Form5::B_SairClick();
    }
    // Two rows by three columns, so (1, 2) is the last cell of the last row.
    QStandardItemModel model{2, 3};
    QLineEdit* first;
    QLineEdit* second;
    QPlainTextEdit* memo;
    ui::DbGrid* grid;
    int exits = 0;
};

class SingleFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        form = createForm<ProbeForm>();
        form->show();
        QApplication::setActiveWindow(form.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
    void focus(QWidget* widget) {
        widget->setFocus();
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), widget);
    }
    std::unique_ptr<ProbeForm> form;
};

TEST_F(SingleFormTest, EnterInAnEditBoxMovesToTheNextControl) {
    focus(form->first);
    QTest::keyClick(form->first, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), form->second);
    QTest::keyClick(form->second, Qt::Key_Enter);  // the keypad's Enter is key 13 too
    EXPECT_EQ(QApplication::focusWidget(), form->memo);
}

TEST_F(SingleFormTest, EnterInAMultiLineBoxStartsANewLine) {
    focus(form->memo);
    QTest::keyClicks(form->memo, "a");
    QTest::keyClick(form->memo, Qt::Key_Return);
    QTest::keyClicks(form->memo, "b");
    EXPECT_EQ(form->memo->toPlainText(), "a\nb");
    EXPECT_EQ(QApplication::focusWidget(), form->memo);
}

// Enter wraps within the row: from (1, 2) it goes to (1, 0), not to another control, and from
// there on to (1, 1).
TEST_F(SingleFormTest, EnterOnTheLastColumnOfAPlainGridSelectsTheFirst) {
    focus(form->grid);
    form->grid->setCurrentIndex(form->model.index(1, 2));
    QTest::keyClick(form->grid, Qt::Key_Return);
    EXPECT_EQ(form->grid->currentIndex(), form->model.index(1, 0));
    QTest::keyClick(form->grid, Qt::Key_Return);
    EXPECT_EQ(form->grid->currentIndex(), form->model.index(1, 1));
}

// The key goes to the edit box, not to the form, so it has to arrive through the form's shortcut.
// The fixture still owns the closed form, which is why its counter can be read afterwards.
TEST_F(SingleFormTest, EscClosesTheFormThroughSair1) {
    focus(form->first);
    QTest::keyClick(form->first, Qt::Key_Escape);
    EXPECT_EQ(form->exits, 1);
    EXPECT_FALSE(form->isVisible());
}

TEST_F(SingleFormTest, HasTheFrameOfTheHouse) {
    EXPECT_EQ(form->Panel_ToolBar->height(), 37);
    EXPECT_EQ(form->Panel_TopToolBar->height(), 5);
    EXPECT_EQ(form->B_Sair->text(), "&Sair");
    EXPECT_EQ(form->B_Sair->toolTip(), "Fechar a tela");
    EXPECT_EQ(form->Sair1->shortcut(), QKeySequence(Qt::Key_Escape));
    // The lookup goes by object name, so the button must carry its member's name as well.
    EXPECT_NE(form->findChild<QToolButton*>("B_Sair"), nullptr);
    TF_Global_Form5 bare;
    EXPECT_EQ(bare.windowTitle(), "<Inserir um Título>");
}

}  // namespace
}  // namespace kirva::forms
