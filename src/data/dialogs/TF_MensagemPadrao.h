#pragma once
// TF_MensagemPadrao (U_MensagemPadrao): the standard message box: a large,
// centred, red message with one OK button, optionally with the error sound.
// The label engine shows its operator messages through MostraMensagemPadrao
// (on the user-interface thread).

#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include "data/dialogs/ErrorSound.h"

namespace kirva::data {

class TF_MensagemPadrao : public QDialog {
    Q_OBJECT
public:
    explicit TF_MensagemPadrao(QWidget* parent = nullptr);

    QFrame* pnlMsg;
    QLabel* lblMsg;
    QPushButton* btnOk;
    QPushButton* btnSim;
    QPushButton* btnNao;
    ErrorSound PlayerErro;
    bool DisparaSomErro = false;

    void FormShow();
    void tocarSomErro();

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void retranslateUi();
};

// Shows `text` (blanks trimmed) at the given font size, with only the OK
// button, modally; plays the error sound when asked.
void MostraMensagemPadrao(const QString& text, int fontSize, bool playSound);

}  // namespace kirva::data
