#pragma once
// TF_PesquisaGlobal5Report (C_PesquisaGlobal5Report): the multi-select search
// dialog. The caller fills parametrosPesquisa and calls Open, which shows the
// statement's rows in the table view cxGrid1DBTableView1 (column 0 the SEL
// check box, columns 1 to 9 data, column 10 the hidden active flag) with the
// search bar, the Ativos/Inativos filter (shown when the statement names an
// active flag; inactive rows in red) and, in multi-select mode, the selection
// bar. Open never raises: it returns the chosen row's texts, the ticked rows'
// ResultField texts, or nothing when cancelled or failed.

#include <QCheckBox>
#include <QTableView>
#include <array>
#include <memory>
#include <optional>

#include "forms/search/SearchDialog.h"
#include "forms/search/SelectionGridModel.h"
#include "forms/search/TParametrosPesquisa.h"

namespace kirva::forms {

class TF_PesquisaGlobal5Report : public SearchDialog {
    Q_OBJECT
public:
    static constexpr int kViewColumns = 11;
    static constexpr int kActiveColumn = 10;

    explicit TF_PesquisaGlobal5Report(QWidget* parent = nullptr);
    ~TF_PesquisaGlobal5Report() override;

    TParametrosPesquisa parametrosPesquisa;

    QToolButton* B_Localiza;
    QToolButton* B_Tabela;
    QFrame* pnlAtivo;
    QCheckBox* chkAtivos;
    QCheckBox* chkInativos;
    QFrame* pnlMultiplasSelecao;
    QToolButton* b_SelecionarTodos;
    QToolButton* b_DesmarcarTodos;
    QToolButton* b_InverterSelecao;
    QWidget* cxGrid1;
    QTableView* cxGrid1DBTableView1;
    std::unique_ptr<SelectionGridModel> DataSource1;
    std::array<QObject*, kViewColumns> columns{};  // grdColunSelecionado, ...Column2 to 10, grdAtivo

    std::optional<QStringList> Open();
    void LimpaParametros();
    void MontaConsulta();
    void FormShow();
    void B_LocalizaClick();
    void SearchClick() override { B_LocalizaClick(); }
    void b_SelecionarTodosClick();
    void b_DesmarcarTodosClick();
    void b_InverterSelecaoClick();
    void cxGrid1DBTableView1DblClick();
    void Word_SearchChange();

    // The field bound to each view column (empty: none), as the last Open bound them.
    const std::array<std::string, kViewColumns>& columnFields() const { return bound_; }

protected:
    void showEvent(QShowEvent* event) override;
    void retranslateUi() override;
    void closedWithoutOk() override { LimpaParametros(); }
    QWidget* gridWidget() const override { return cxGrid1DBTableView1; }
    void releaseModel() override;

private:
    void buildPanels();
    void buildGrid();
    std::vector<std::string> consultaLines() const;
    void prepare();
    void bindColumns(int& activeIndex);
    void showModel(int shownColumns);
    void afterSearch();
    void fillResult(QStringList& out);
    void markRows(int mode);
    bool multi() const { return parametrosPesquisa.utilizaMultiplasSelecao; }
    std::array<std::string, kViewColumns> bound_;
    bool wordSearch_ = true;
};

}  // namespace kirva::forms
