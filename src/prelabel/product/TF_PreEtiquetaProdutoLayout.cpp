// The components of the product pre-label screen and their captions.

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "prelabel/product/TF_PreEtiquetaProduto.h"

namespace kirva::prelabel {

namespace {

// Hands back the same pointer with its own type, so a widget can be created, named and stored in
// its member in one expression. The object names stay the same in each language, which makes them
// usable for lookups and style sheets while the captions change.
template <class W>
W* named(W* widget, const char* name) {
    widget->setObjectName(name);
    return widget;
}

}  // namespace

// Creates the date, margin and order controls as children of Panel1, which therefore deletes them.
// The labels and the button stay blank here, except for the percent sign, until retranslateUi
// gives them text. Panel1 itself gets its place on the form only in buildBottomPanel.
void TF_PreEtiquetaProduto::buildTopPanel() {
    Panel1 = named(new QFrame(clientArea()), "Panel1");
    auto* grid = new QGridLayout(Panel1);
    grid->setContentsMargins(8, 4, 8, 4);
    lblProgramacao = named(new QLabel(Panel1), "lblProgramacao");
    cxDateEdit1 = named(new QDateEdit(Panel1), "cxDateEdit1");
    cxDateEdit1->setDisplayFormat("dd/MM/yyyy");
    cxDateEdit1->setCalendarPopup(true);
    lblOrdemProducao = named(new QLabel(Panel1), "lblOrdemProducao");
    cbmOrdemProducao = named(new QComboBox(Panel1), "cbmOrdemProducao");
    cbmOrdemProducao->setMinimumWidth(320);
    lblMargem = named(new QLabel(Panel1), "lblMargem");
    // The margin is held as text and starts at 10, so whoever reads it has to convert it and cope
    // with an empty or non-numeric entry; no validator is set here.
    edtmargem = named(new QLineEdit("10", Panel1), "edtmargem");
    edtmargem->setMaximumWidth(60);
    lblPercentual = named(new QLabel("%", Panel1), "lblPercentual");
    btnatualizar = named(new QPushButton(Panel1), "btnatualizar");
    lblProgramacao->setBuddy(cxDateEdit1);
    lblOrdemProducao->setBuddy(cbmOrdemProducao);
    lblMargem->setBuddy(edtmargem);
    grid->addWidget(lblProgramacao, 0, 0);
    grid->addWidget(cxDateEdit1, 0, 1);
    grid->addWidget(lblMargem, 0, 2);
    // The margin box, its percent sign and the refresh button share one grid cell. The trailing
    // stretch keeps them together at the left while column 3 takes the spare width.
    auto* margin = new QHBoxLayout;
    margin->addWidget(edtmargem);
    margin->addWidget(lblPercentual);
    margin->addWidget(btnatualizar);
    margin->addStretch(1);
    grid->addLayout(margin, 0, 3);
    grid->addWidget(lblOrdemProducao, 1, 0);
    // Row 1, column 1, one row high and three columns wide, so the order box runs under the date
    // and the margin controls.
    grid->addWidget(cbmOrdemProducao, 1, 1, 1, 3);
    grid->setColumnStretch(3, 1);
}

// Creates the product list and the pieces panel but does not position them; buildBottomPanel does
// that and so has to run later. The pieces table gets its model here, while the product list and
// its grouping proxy are left unconnected.
void TF_PreEtiquetaProduto::buildGrids() {
    cxGrid1DBTableView1 = named(new ui::GroupedGridView(clientArea()), "cxGrid1DBTableView1");
    cxGrid1DBTableView1->setTabKeyNavigation(false);  // Tab leaves the grid; arrows move inside
    cxGrid1DBTableView1->setSelectionBehavior(QAbstractItemView::SelectItems);  // cells are typed in
    cxGrid1DBTableView1->setIndentation(14);
    cxGrid1DBTableView1Groups = new ui::GroupingProxyModel(this);
    cxGrid1DBTableView1Groups->setObjectName("cxGrid1DBTableView1Groups");
    pnlQtdePecas = named(new QFrame(clientArea()), "pnlQtdePecas");
    pnlQtdePecas->setFixedWidth(260);
    auto* pieces = new QVBoxLayout(pnlQtdePecas);
    pieces->setContentsMargins(0, 0, 0, 0);
    lblQtdePecas = named(new QLabel(pnlQtdePecas), "lblQtdePecas");
    cxGridQtdePecasDBTableView1 = named(new ui::GridTableView(pnlQtdePecas), "cxGridQtdePecasDBTableView1");
    // Enter moves on through the cells and the last row can append another, so piece sizes can be
    // typed in one after the other without the mouse.
    cxGridQtdePecasDBTableView1->setEnterMovesToNextCell(true);
    cxGridQtdePecasDBTableView1->setAppendFromLastRow(true);
    cxGridQtdePecasDBTableView1->setFooterVisible(false);
    cxGridQtdePecasDBTableView1->setTabKeyNavigation(false);
    pnlBotoesPecas = named(new QFrame(pnlQtdePecas), "pnlBotoesPecas");
    auto* buttons = new QHBoxLayout(pnlBotoesPecas);
    buttons->setContentsMargins(0, 0, 0, 0);
    btnAdicionar = named(new QPushButton(pnlBotoesPecas), "btnAdicionar");
    btnExcluir = named(new QPushButton(pnlBotoesPecas), "btnExcluir");
    buttons->addWidget(btnAdicionar);
    buttons->addWidget(btnExcluir);
    pieces->addWidget(lblQtdePecas);
    pieces->addWidget(cxGridQtdePecasDBTableView1, 1);
    pieces->addWidget(pnlBotoesPecas);
    // The model works on lists_.Q_QtdePecas. lists_ is declared before piecesModel_ in the class,
    // so the model is destroyed first and does not outlive its dataset; keep that order. Both
    // columns can be typed in and are highlighted, and retranslateUi addresses them by position, 0
    // for pieces and 1 for labels.
    piecesModel_ = std::make_unique<ui::DatasetModel>(
        lists_.Q_QtdePecas, std::vector<ui::ColumnBinding>{{"QUANTIDADE_PECAS",
                                                            tr("Peças"),
                                                            Qt::AlignRight | Qt::AlignVCenter,
                                                            {0, false},
                                                            true,
                                                            false,
                                                            {},
                                                            QColor(0xFF, 0xFF, 0x80)},
                                                           {"QUANTIDADE_ETIQUETAS",
                                                            tr("Etiquetas"),
                                                            Qt::AlignRight | Qt::AlignVCenter,
                                                            {0, false},
                                                            true,
                                                            false,
                                                            {},
                                                            QColor(0xFF, 0xFF, 0x80)}});
    piecesModel_->setObjectName("DS_QtdePecas");
    cxGridQtdePecasDBTableView1->setModel(piecesModel_.get());
}

// Runs last of the panel builders, because it also lays out the whole client area and sets the tab
// order, using widgets that buildTopPanel and buildGrids have to have created.
void TF_PreEtiquetaProduto::buildBottomPanel() {
    Panel2 = named(new QFrame(clientArea()), "Panel2");
    auto* row = new QHBoxLayout(Panel2);
    row->setContentsMargins(8, 2, 8, 2);
    b_SelecionarTodos = named(new QToolButton(Panel2), "b_SelecionarTodos");
    b_DesmarcarTodos = named(new QToolButton(Panel2), "b_DesmarcarTodos");
    b_InverterSelecao = named(new QToolButton(Panel2), "b_InverterSelecao");
    // A hidden widget takes no room in the layout, so the row closes up around it. The button is
    // also left out of the tab order below.
    b_InverterSelecao->setVisible(false);
    row->addWidget(b_SelecionarTodos);
    row->addWidget(b_DesmarcarTodos);
    row->addWidget(b_InverterSelecao);
    row->addStretch(1);
    // Has to come before the next line and the middle row below, which use btnPreview and
    // pnlPreview; the other builders here do not set those pointers.
    buildPreview();
    row->addWidget(btnPreview);

    auto* layout = new QVBoxLayout(clientArea());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Panel1);
    // Only the product list has a stretch factor, so it takes the width left by the pieces panel,
    // fixed at 260, and the preview. When either of those is hidden, the list grows into its
    // space.
    auto* middle = new QHBoxLayout;
    middle->addWidget(cxGrid1DBTableView1, 1);
    middle->addWidget(pnlQtdePecas);
    middle->addWidget(pnlPreview);
    layout->addLayout(middle, 1);
    layout->addWidget(Panel2);

    // Keyboard order, which differs from the reading order on screen: the order box comes straight
    // after the date, before the margin that sits beside the date. A new control that can take the
    // focus needs a place in this array.
    QWidget* order[] = {cxDateEdit1,      cbmOrdemProducao,    edtmargem,
                        btnatualizar,     cxGrid1DBTableView1, cxGridQtdePecasDBTableView1,
                        btnAdicionar,     btnExcluir,          b_SelecionarTodos,
                        b_DesmarcarTodos, btnPreview};
    // Links each widget to the one after it, so the 11 entries make 10 calls; testing i + 1 keeps
    // order[i + 1] inside the array.
    for (std::size_t i = 0; i + 1 < std::size(order); ++i) setTabOrder(order[i], order[i + 1]);
    // Qt gives tool buttons focus by Tab only. With StrongFocus a click moves the focus too, which
    // takes it out of a grid cell that is being edited.
    for (QToolButton* b : {b_SelecionarTodos, b_DesmarcarTodos, b_InverterSelecao})
        b->setFocusPolicy(Qt::StrongFocus);
}

// The product list's columns; "Gerar" is typed in and highlighted except in pieces mode.
std::vector<ui::ColumnBinding> TF_PreEtiquetaProduto::productColumns(bool pieces) {
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    // The first value is the number of decimals and the second turns on digit grouping, so 1250
    // gets a thousands separator under "Programado" but not under "Gerar".
    const ui::NumberFormat whole{0, false}, grouped{0, true}, twoDecimals{2, false};
    // Built apart from the others because two of its properties depend on the mode: with pieces
    // false it accepts typing and gets the background colour, with pieces true it has neither.
    ui::ColumnBinding gerar{"GERAR", tr("Gerar"), right, whole, !pieces, false, {}, {}};
    if (!pieces) gerar.background = QColor(0xFF, 0xF8, 0xB3);
    // The order here fixes the column numbers, from 0 for SEL to 9 for GERAR and 10 for IMPRESSAS.
    // The mode changes neither the order nor the captions.
    return {{"SEL", QString(), Qt::AlignCenter, {}, true, true, {}, {}},
            {"CODIGO_PRODUTO", tr("Produto")},
            {"DESC_FAMILIA", tr("Família")},
            {"DESC_PRODUTO", tr("Descrição")},
            {"QUANTIDADE_PRODUZIR", tr("Programado"), right, grouped},
            {"UNIDADE", tr("Un"), Qt::AlignCenter},
            {"PESO_MEDIO", tr("Peso"), right, twoDecimals},
            {"EXISTENTES", tr("Existentes"), right, whole},
            {"SUGERIDO", tr("Sugerido"), right, whole},
            gerar,
            {"IMPRESSAS", tr("Impressos"), right, whole}};
}

// Sets each visible text again, so it can run once at construction and again at a language change.
// It uses the widgets without checking them, so all builders must have run; only the two models
// may still be absent.
void TF_PreEtiquetaProduto::retranslateUi() {
    TF_EntryGrid5::retranslateUi();
    setWindowTitle(tr("Pré Etiqueta Produto"));
    B_Print->setText(tr("&Imprimir"));
    lblProgramacao->setText(tr("Programação"));
    lblOrdemProducao->setText(tr("Ordem Produção"));
    lblMargem->setText(tr("Margem"));
    btnatualizar->setText(tr("Atualizar"));
    lblQtdePecas->setText(tr("Quantidades Peças"));
    btnAdicionar->setText(tr("Adicionar"));
    btnExcluir->setText(tr("Excluir"));
    b_SelecionarTodos->setText(tr("Selecionar Todos"));
    b_SelecionarTodos->setToolTip(tr("Selecionar Todos"));
    b_DesmarcarTodos->setText(tr("Desmarcar Todos"));
    b_DesmarcarTodos->setToolTip(tr("Desmarcar Todos"));
    b_InverterSelecao->setText(tr("Inverter Seleção"));
    b_InverterSelecao->setToolTip(tr("Inverter Seleção"));
    actPreview->setText(tr("Visualizar etiqueta"));
    actPreview->setToolTip(tr("Visualizar etiqueta (F7)"));
    schedulePreview();  // the pane's own texts in the new language
    const std::vector<ui::ColumnBinding> columns = productColumns(piecesMode_);
    // Captions are matched by column number, so the model must have been built from
    // productColumns. A model with more than 11 columns would make at() throw instead of reading
    // past the end.
    if (DS_MainTable)
        for (int c = 0; c < DS_MainTable->columnCount(); ++c)
            DS_MainTable->setCaption(c, columns.at(static_cast<std::size_t>(c)).caption);
    if (piecesModel_) {
        piecesModel_->setCaption(0, tr("Peças"));
        piecesModel_->setCaption(1, tr("Etiquetas"));
    }
}

}  // namespace kirva::prelabel
