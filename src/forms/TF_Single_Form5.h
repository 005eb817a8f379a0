#pragma once
// TF_Single_Form5 (C_Form5): the base of single (non-list) screens: a "&Sair"
// button, Esc to close (through the Sair1 shortcut) and Enter to move between
// fields. The form sees keys before its controls (key preview).

#include <QAction>
#include <QMenu>
#include <QToolButton>

#include "forms/TF_Global_Form5.h"

namespace kirva::forms {

class TF_Single_Form5 : public TF_Global_Form5 {
    Q_OBJECT
public:
    explicit TF_Single_Form5(QWidget* parent = nullptr);
    ~TF_Single_Form5() override;

    void FormCreate() override;
    void FormShow() override;
    virtual void FormDestroy() {}
    // Enter (key 13) navigation; true when the key was swallowed.
    virtual bool FormKeyPress(int key);
    virtual void B_SairClick();
    virtual void Sair1Click();

    QToolButton* B_Sair;
    QMenu* PopupMenu3;
    QAction* Sair1;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void retranslateUi() override;
};

}  // namespace kirva::forms
