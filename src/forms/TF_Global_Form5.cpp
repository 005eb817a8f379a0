/*
 * Builds the common dialog frame: a 37-pixel tool-bar strip on top and, below it, a client area
 * that takes the remaining height. After construction two events drive it: each show event ends in
 * FormShow(), and a language change runs retranslateUi() again. Descendants put their widgets in
 * the client area and override those two methods.
 */
#include "forms/TF_Global_Form5.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "forms/WhitePanel.h"

namespace kirva::forms {

TF_Global_Form5::TF_Global_Form5(QWidget* parent) : QDialog(parent) {
    setObjectName("F_Global_Form5");
    Panel_ToolBar = whitePanel(this, "Panel_ToolBar");
    Panel_ToolBar->setFixedHeight(37);
    Panel_TopToolBar = whitePanel(Panel_ToolBar, "Panel_TopToolBar");
    Panel_TopToolBar->setFixedHeight(5);
    ToolBar1 = new QToolBar(Panel_ToolBar);
    ToolBar1->setObjectName("ToolBar1");
    ToolBar1->setStyleSheet("QToolBar { background: white; border: none; } QToolButton { min-width: 70px; }");
    ToolBar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
    Panel_Separator_1 = whitePanel(ToolBar1, "Panel_Separator_1");
    Panel_Separator_1->setFixedWidth(1);
    ToolBar1->addWidget(Panel_Separator_1);
    Bevel_Panel = new QFrame(Panel_ToolBar);
    Bevel_Panel->setObjectName("Bevel_Panel");
    Bevel_Panel->setFrameShape(QFrame::HLine);
    Bevel_Panel->setFrameShadow(QFrame::Sunken);

    auto* toolBarLayout = new QVBoxLayout(Panel_ToolBar);
    toolBarLayout->setContentsMargins(0, 0, 0, 0);
    toolBarLayout->setSpacing(0);
    toolBarLayout->addWidget(Panel_TopToolBar);
    // The only stretch factor in the strip: the tool bar gets what the 5-pixel top panel and the
    // bevel line leave of the 37 pixels.
    toolBarLayout->addWidget(ToolBar1, 1);
    toolBarLayout->addWidget(Bevel_Panel);

    client_ = new QWidget(this);
    client_->setObjectName("ClientArea");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel_ToolBar);
    layout->addWidget(client_, 1);
    setSizeGripEnabled(false);
    layout->setSizeConstraint(QLayout::SetDefaultConstraint);
    // Inside this constructor the call reaches only this class's version, so a descendant has to
    // call retranslateUi() itself once its own widgets exist.
    retranslateUi();
}

void TF_Global_Form5::retranslateUi() { setWindowTitle(tr("<Inserir um Título>")); }

void TF_Global_Form5::showEvent(QShowEvent* event) {
    // The base handles the event first; FormShow() then runs again on each later show of the same
    // object.
    QDialog::showEvent(event);
    FormShow();
}

void TF_Global_Form5::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) retranslateUi();
    QDialog::changeEvent(event);
}

}  // namespace kirva::forms
