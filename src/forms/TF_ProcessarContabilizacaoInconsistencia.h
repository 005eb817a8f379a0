#pragma once
// TF_ProcessarContabilizacaoInconsistencia (U_ProcessarContabilizacaoInconsistencia):
// the "Inconsistências Contábeis" screen. It lists the accounting
// inconsistencies the database found (Q_Inconsistencia, opened at creation)
// and prints them as a banded report. The error dialog creates it, shows it
// when the list has rows and clears the table afterwards; the screen only reads.

#include <QString>
#include <QToolButton>
#include <memory>

#include "data/dialogs/AccountingReport.h"
#include "db/Dataset.h"
#include "forms/TF_Single_Form5.h"
#include "forms/report/BandedReport.h"
#include "ui/DatasetModel.h"
#include "ui/GridTableView.h"

class QLabel;

namespace kirva::forms {

class TF_ProcessarContabilizacaoInconsistencia : public TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_ProcessarContabilizacaoInconsistencia(QWidget* parent = nullptr);
    ~TF_ProcessarContabilizacaoInconsistencia() override;

    void FormCreate() override;
    void FormShow() override;
    virtual void B_ImprimeClick();
    void RelatorioBeforePrint();

    // The report laid out as it would print (after RelatorioBeforePrint).
    report::ReportDocument reportDocument() const;

    QString sEmpresaContabil;
    QString sPeriodoContabil;

    QToolButton* ToolButton1;
    QToolButton* B_Imprime;
    db::Dataset Q_Inconsistencia;
    std::unique_ptr<ui::DatasetModel> DS_Inconsistencia;
    QWidget* cxGrid1;
    ui::GridTableView* cxGrid1DBTableView1;
    report::BandedReport Relatorio;
    QString pplbEmpresa = "-";
    QString pplbPeriodo = "-";

protected:
    void retranslateUi() override;

private:
    void buildGrid();
    void buildReport();
    report::Band reportHeader() const;
    report::Band reportDetail(std::size_t record) const;
    report::Band reportFooter(int pageNumber) const;
    int closeListener_ = 0;
};

// The screen as the error dialog drives it.
class InconsistencyReportAdapter : public data::AccountingReport {
public:
    InconsistencyReportAdapter();
    void reopenList() override;
    bool listEmpty() const override;
    void showModal() override;
    TF_ProcessarContabilizacaoInconsistencia& screen() { return *screen_; }

private:
    std::unique_ptr<TF_ProcessarContabilizacaoInconsistencia> screen_;
};

}  // namespace kirva::forms
