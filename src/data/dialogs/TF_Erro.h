#pragma once
// TF_Erro (U_Erro): the library's handler of unhandled exceptions, installed by
// DBSync. It asks the database for the user's text of a technical message and
// keeps the technical text for copying; a failure of the accounting
// integration ("CTB_ONLINE") opens the accounting-inconsistency report instead.
// One instance, created at load.

#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QToolButton>
#include <exception>

#include "data/dialogs/AccountingReport.h"

namespace kirva::data {

class TF_Erro : public QDialog {
    Q_OBJECT
public:
    explicit TF_Erro(QWidget* parent = nullptr);

    void Translate(QObject* sender, const std::exception& error);
    void SpeedButton1Click();
    void Copiarinformaestcnicas1Click();

    // Set by the library at load: creates the inconsistency screen.
    void setAccountingReportFactory(AccountingReportFactory factory) { reportFactory_ = std::move(factory); }

    QString sMensagemTecnica;

    QPlainTextEdit* Memo1;
    QToolButton* SpeedButton1;
    QMenu* PopupMenu1;
    QAction* Copiarinformaestcnicas1;
    QAction* Fechar1;

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslateUi();
    void showUserText(const std::string& technicalMessage);
    void processAccountingFailure();
    AccountingReportFactory reportFactory_;
};

}  // namespace kirva::data
