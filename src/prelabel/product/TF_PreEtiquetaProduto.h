#pragma once
// TF_PreEtiquetaProduto (U_PreEtiquetaProduto, form F_PreEtiquetaProduto): the
// product pre-label screen. For the overview's line and a programming date it
// lists the programmed products with how many pre-labels to print (the
// programmed quantity plus a margin); the operator checks products, sets the
// counts (or, on a pieces line, a small table of labels per piece size) and
// prints. Opened modally by the overview, which owns it; the lists and the
// printing live in ProductPreLabels, this class is their screen.

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <map>
#include <memory>

#include "forms/entrygrid/TF_EntryGrid5.h"
#include "prelabel/PreLabelContext.h"
#include "prelabel/core/ProductPreLabels.h"
#include "ui/DatasetModel.h"
#include "ui/GridTableView.h"
#include "ui/GroupedGridView.h"
#include "ui/GroupingProxyModel.h"

namespace kirva::prelabel {

class TF_PreEtiquetaProduto : public forms::TF_EntryGrid5 {
    Q_OBJECT
public:
    explicit TF_PreEtiquetaProduto(PreLabelContext& overview, QWidget* parent = nullptr);
    ~TF_PreEtiquetaProduto() override;

    // The line for the next showing (the overview calls it before each showing).
    void setLinhaProducao(double idLinhaProducao);

    void FormShow() override;
    void FormClose() override;
    void FormDestroy() override;
    void MainTableAfterOpen() override;
    void B_PrintClick() override;

    void cxDateEdit1PropertiesEditValueChanged();
    void btnatualizarClick();
    void atualizarProdutos();
    void btnAdicionarClick();
    void btnExcluirClick();
    void b_SelecionarTodosClick();
    void b_DesmarcarTodosClick();
    void b_InverterSelecaoClick();
    void imprimeEtiquetas();

    // The lists and the printing (MainTable is the base form's).
    ProductPreLabels& lists() { return lists_; }

    QFrame* Panel1;  // top panel: date, order, margin
    QLabel* lblProgramacao;
    QDateEdit* cxDateEdit1;
    QLabel* lblOrdemProducao;
    QComboBox* cbmOrdemProducao;
    QLabel* lblMargem;
    QLineEdit* edtmargem;
    QLabel* lblPercentual;
    QPushButton* btnatualizar;
    ui::GroupedGridView* cxGrid1DBTableView1;  // the product list, grouped by family
    ui::GroupingProxyModel* cxGrid1DBTableView1Groups;
    QFrame* pnlQtdePecas;  // "Quantidades Peças"
    QLabel* lblQtdePecas;
    ui::GridTableView* cxGridQtdePecasDBTableView1;
    QFrame* pnlBotoesPecas;
    QPushButton* btnAdicionar;
    QPushButton* btnExcluir;
    QFrame* Panel2;  // bottom panel: selection buttons
    QToolButton* b_SelecionarTodos;
    QToolButton* b_DesmarcarTodos;
    QToolButton* b_InverterSelecao;

    // The label preview beside the product list: the current product's label
    // as it would print. Off until the operator turns it on (the button or F7);
    // remembered per database user.
    QToolButton* btnPreview;
    QAction* actPreview;
    QFrame* pnlPreview;
    QLabel* lblPreview;  // the label, or why there is none

    bool previewVisible() const { return actPreview->isChecked(); }
    // Shows or hides the pane and remembers the choice for the user.
    void setPreviewVisible(bool visible);
    // The pane shows the current product's label now (rendered once per product until the next refresh).
    void refreshPreview();
    // The product whose label the pane shows (empty: none), and how many labels were rendered so far.
    const std::string& previewedKey() const { return previewedKey_; }
    int previewRenders() const { return previewRenders_; }
    // Where the per-user choices are kept: kirva/preferences.ini in the user's config folder.
    static QString preferencesFile();

protected:
    void retranslateUi() override;

private:
    void buildTopPanel();
    void buildGrids();
    void buildBottomPanel();
    void connectHandlers();
    void configureModes();
    void fillOrders();
    void readOrderBox();
    void setSelection(int mode);  // 1 check, 0 uncheck, -1 flip
    void pieceButtons();
    void toolBarState();
    void bindProductList(bool pieces);
    static std::vector<ui::ColumnBinding> productColumns(bool pieces);
    void buildPreview();
    void schedulePreview();
    void showPreview(const QImage& label, const QString& reason);
    QString previewPreferenceKey() const;

    PreLabelContext& overview_;
    ProductPreLabels lists_;
    std::unique_ptr<ui::DatasetModel> piecesModel_;
    bool piecesMode_ = false;                     // as configured at the last showing
    QTimer previewTimer_;                         // one render after a burst of row changes
    std::map<std::string, QImage> previewCache_;  // per product, until the next refresh
    std::string previewedKey_;
    QString previewReason_;
    QImage previewImage_;
    int previewRenders_ = 0;
};

}  // namespace kirva::prelabel
