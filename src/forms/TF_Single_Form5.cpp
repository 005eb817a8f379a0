/*
 * Gives a window its exit button, a context menu and Enter navigation. The button, the menu item
 * and Esc all end in B_SairClick, because Sair1Click clicks the button instead of closing by
 * itself. Enter takes another path: a filter on the whole application catches it for the focused
 * control and asks FormKeyPress, whose result decides whether the control still gets the key.
 */
#include "forms/TF_Single_Form5.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextEdit>

#include "forms/EnclosingWidget.h"
#include "ui/DbGrid.h"
#include "ui/GridTableView.h"
#include "ui/UnhandledExceptions.h"

namespace kirva::forms {

TF_Single_Form5::TF_Single_Form5(QWidget* parent) : TF_Global_Form5(parent) {
    setObjectName("F_Single_Form5");
    setWindowFlags(Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    B_Sair = new QToolButton(ToolBar1);
    B_Sair->setObjectName("B_Sair");
    B_Sair->setAutoRaise(true);
    B_Sair->setFixedHeight(26);
    ToolBar1->addWidget(B_Sair);
    connect(B_Sair, &QToolButton::clicked, this, ui::guarded([this] { B_SairClick(); }));

    PopupMenu3 = new QMenu(this);
    PopupMenu3->setObjectName("PopupMenu3");
    Sair1 = PopupMenu3->addAction(QString());
    Sair1->setObjectName("Sair1");
    Sair1->setShortcut(QKeySequence(Qt::Key_Escape));
    Sair1->setShortcutContext(Qt::WindowShortcut);
    // Adding the action to the window as well makes Esc work while the menu is closed.
    addAction(Sair1);
    connect(Sair1, &QAction::triggered, this, ui::guarded([this] { Sair1Click(); }));
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu3->popup(mapToGlobal(at)); });
    qApp->installEventFilter(this);
    // Comes last because it writes into B_Sair and Sair1.
    retranslateUi();
}

TF_Single_Form5::~TF_Single_Form5() {
    qApp->removeEventFilter(this);
    FormDestroy();
}

void TF_Single_Form5::retranslateUi() {
    TF_Global_Form5::retranslateUi();
    B_Sair->setText(tr("&Sair"));
    B_Sair->setToolTip(tr("Fechar a tela"));
    Sair1->setText(tr("&Sair"));
}

// Pending window messages are processed so the form is painted at once.
void TF_Single_Form5::FormCreate() { QCoreApplication::processEvents(); }

void TF_Single_Form5::FormShow() {}

void TF_Single_Form5::B_SairClick() { close(); }

// click() does nothing on a disabled button, so disabling B_Sair also blocks Esc and the menu
// item.
void TF_Single_Form5::Sair1Click() { B_Sair->click(); }

bool TF_Single_Form5::FormKeyPress(int key) {
    if (key != 13) return false;
    QWidget* active = QApplication::focusWidget();
    if (active == nullptr || active->window() != this) return false;
    if (auto* grid = enclosing<ui::DbGrid>(active)) {
        // The result is false, so the grid still receives the Enter after the move.
        grid->selectNextColumn();
        return false;
    }
    if (enclosing<QPlainTextEdit>(active) || enclosing<QTextEdit>(active) ||
        enclosing<ui::GridTableView>(active))
        return false;
    focusNextChild();
    return true;
}

// Key preview: the form sees the keys of its own controls first.
bool TF_Single_Form5::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
    auto* widget = static_cast<QWidget*>(watched);
    // A key that a control ignores is offered to its parents too, and the filter sees each offer;
    // testing for the focused widget makes one press count once.
    if (widget->window() != this || widget != QApplication::focusWidget()) return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
    try {
        return FormKeyPress(13);
    } catch (...) {
        ui::handleException(std::current_exception());
        // After an error the key counts as handled, so the control does not act on it.
        return true;
    }
}

}  // namespace kirva::forms
