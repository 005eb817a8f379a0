/*
 * Runs the product pre-label screen: a grid of products grouped by family, a list of piece
 * quantities and the print action, with lists_ working on this form's MainTable. setLinhaProducao
 * comes first, then FormShow, which takes the server's date, loads the orders and shapes the grid
 * for the line's mode. atualizarProdutos then copies margin, date and order from the controls to
 * lists_ and fills the list. The datasets report back when they open, which sets the piece
 * buttons, and row changes schedule the preview. Closing the screen refreshes the overview it was
 * opened from.
 */
#include "prelabel/product/TF_PreEtiquetaProduto.h"

#include <QHeaderView>
#include <QSettings>
#include <functional>
#include <vector>

#include "routines/Kirva.h"
#include "ui/Prompter.h"
#include "ui/UnhandledExceptions.h"

namespace kirva::prelabel {

namespace {

// The time of day is dropped, as the date box works in whole days.
QDate toQDate(db::TDateTime t) {
    const auto p = t.parts();
    return QDate(p.year, p.month, p.day);
}

db::TDateTime fromQDate(const QDate& d) { return db::TDateTime::fromParts(d.year(), d.month(), d.day()); }

}  // namespace

TF_PreEtiquetaProduto::TF_PreEtiquetaProduto(PreLabelContext& overview, QWidget* parent)
    : TF_EntryGrid5(parent), overview_(overview), lists_(overview, MainTable) {
    setObjectName("F_PreEtiquetaProduto");
    buildTopPanel();
    buildGrids();
    buildBottomPanel();
    // Gives the grid a model before the mode is known; configureModes() binds it again with the
    // right columns on each show.
    bindProductList(false);
    connectHandlers();
    // lists_ has no widgets of its own, so it hands its warnings to the screen through this hook.
    lists_.warn = [this](const std::string& text) {
        ui::prompter().ask({QString(), QString::fromStdString(text), ui::MessageIcon::Warning}, this);
    };
    btnAdicionar->setEnabled(false);
    btnExcluir->setEnabled(false);
    retranslateUi();
    resize(980, 600);
}

TF_PreEtiquetaProduto::~TF_PreEtiquetaProduto() {
    // An exception leaving a destructor would end the program, so a failure while closing goes to
    // the common handler instead.
    try {
        FormDestroy();
    } catch (...) {
        ui::handleException(std::current_exception());
    }
}

void TF_PreEtiquetaProduto::connectHandlers() {
    connect(cxDateEdit1, &QDateEdit::dateChanged, this,
            ui::guarded([this] { cxDateEdit1PropertiesEditValueChanged(); }));
    connect(btnatualizar, &QPushButton::clicked, this, ui::guarded([this] { btnatualizarClick(); }));
    connect(edtmargem, &QLineEdit::returnPressed, this, ui::guarded([this] { btnatualizarClick(); }));
    connect(btnAdicionar, &QPushButton::clicked, this, ui::guarded([this] { btnAdicionarClick(); }));
    connect(btnExcluir, &QPushButton::clicked, this, ui::guarded([this] { btnExcluirClick(); }));
    connect(b_SelecionarTodos, &QToolButton::clicked, this,
            ui::guarded([this] { b_SelecionarTodosClick(); }));
    connect(b_DesmarcarTodos, &QToolButton::clicked, this, ui::guarded([this] { b_DesmarcarTodosClick(); }));
    connect(b_InverterSelecao, &QToolButton::clicked, this,
            ui::guarded([this] { b_InverterSelecaoClick(); }));
    connect(cbmOrdemProducao, &QComboBox::currentIndexChanged, this, ui::guarded([this] { readOrderBox(); }));
    // Runs each time the piece list opens. Delete depends on whether it holds rows, and the
    // preview may show another product.
    lists_.Q_QtdePecas.afterOpen = [this](db::Dataset&) {
        pieceButtons();
        schedulePreview();
    };
}

void TF_PreEtiquetaProduto::setLinhaProducao(double idLinhaProducao) {
    lists_.setLinhaProducao(idLinhaProducao);
}

// The base form's show step does not run here: the list stays closed until the first refresh.
void TF_PreEtiquetaProduto::FormShow() {
    lists_.vAtualiza = true;
    MainTable.close();
    lists_.Q_QtdePecas.close();
    const db::TDateTime now = routines::DataHoraServidor();
    {
        // The date handler would close lists and reload orders with the screen half set up. The
        // signal is held back because the steps below do that work themselves, in order.
        const QSignalBlocker quiet(cxDateEdit1);
        cxDateEdit1->setDate(toQDate(now));
    }
    // The server's date, not the workstation's, decides the programme day; the time is cut off.
    lists_.programmingDate = now.datePart();
    // The order query comes after the date it works for, and the box is filled from its result.
    lists_.openOrders();
    fillOrders();
    configureModes();
    toolBarState();
    edtmargem->setFocus();
    previewCache_.clear();
    const bool preview =
        QSettings(preferencesFile(), QSettings::IniFormat).value(previewPreferenceKey(), false).toBool();
    {
        // Restoring the saved state must not pass through setPreviewVisible, which would write the
        // preference back. The pane's visibility is therefore set directly below.
        const QSignalBlocker quiet(actPreview);
        actPreview->setChecked(preview);
    }
    pnlPreview->setVisible(preview);
    schedulePreview();
}

// Fits the screen to the line's two independent modes: orders decide the order box and the height
// of the top panel, pieces decide the list's columns and the lower panel. It must run after
// setLinhaProducao, since both modes are asked of lists_.
void TF_PreEtiquetaProduto::configureModes() {
    const bool orders = lists_.orderMode();
    lblOrdemProducao->setVisible(orders);
    cbmOrdemProducao->setVisible(orders);
    Panel1->setFixedHeight(orders ? 81 : 55);
    piecesMode_ = lists_.piecesMode();
    // Comes before the header settings, because binding changes the set of columns and the widths
    // below are addressed by field name in the new model.
    bindProductList(piecesMode_);
    QHeaderView* header = cxGrid1DBTableView1->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setSectionResizeMode(DS_MainTable->columnOfField("DESC_PRODUTO"), QHeaderView::Stretch);
    header->resizeSection(0, 48);  // the check box, after the group indentation
    header->resizeSection(DS_MainTable->columnOfField("CODIGO_PRODUTO"), 70);
    header->resizeSection(DS_MainTable->columnOfField("UNIDADE"), 45);
    for (const char* f :
         {"QUANTIDADE_PRODUZIR", "PESO_MEDIO", "EXISTENTES", "SUGERIDO", "GERAR", "IMPRESSAS"})
        header->resizeSection(DS_MainTable->columnOfField(f), 85);
    pnlQtdePecas->setVisible(piecesMode_);
    // The list is closed at this point, so there is no product to add pieces to;
    // MainTableAfterOpen enables these again.
    pnlBotoesPecas->setEnabled(false);
    btnAdicionar->setEnabled(false);
    btnExcluir->setEnabled(false);
}

// Only "&Imprimir" (while the list has rows) and "Sair" are offered.
// The list's model (its columns depend on the mode) under the family grouping.
void TF_PreEtiquetaProduto::bindProductList(bool pieces) {
    // The view and the grouping let go of the old model before setMainTableColumns puts another in
    // its place, so neither is left reading it during the change.
    cxGrid1DBTableView1->setModel(nullptr);
    cxGrid1DBTableView1Groups->setSourceModel(nullptr);
    ui::DatasetModel* model = setMainTableColumns(productColumns(pieces));
    // Looked up by field name because the column positions depend on the mode.
    const int family = model->columnOfField("DESC_FAMILIA");
    cxGrid1DBTableView1Groups->setSourceModel(model);
    cxGrid1DBTableView1Groups->setGroupColumns({family});
    cxGrid1DBTableView1->setModel(cxGrid1DBTableView1Groups);
    cxGrid1DBTableView1->setColumnHidden(family, true);  // a grouping level, not a column
    // Tied to the model just bound, which is why it is made here and not in connectHandlers().
    connect(model, &ui::DatasetModel::currentRecordChanged, this, [this] { schedulePreview(); });
}

void TF_PreEtiquetaProduto::toolBarState() {
    // Runs first so that the settings below have the last word over the base form's.
    Ativa_Desativa_Botoes();
    for (QToolButton* b : {B_Novo, B_Altera, B_Exclui, B_Localiza, B_Pesquisa_Principal, B_Filtro}) {
        b->setEnabled(false);
        b->setVisible(false);
    }
    for (QAction* a : {Novo1, Altera1, Exclui1, Filtro1}) a->setEnabled(false);
    B_Print->setVisible(true);
    B_Sair->setVisible(true);
}

void TF_PreEtiquetaProduto::fillOrders() {
    // Clearing and filling change the current index and would call readOrderBox() midway. As a
    // result lists_.orderKey does not follow the refill; atualizarProdutos() reads the box itself
    // before using it.
    const QSignalBlocker quiet(cbmOrdemProducao);
    cbmOrdemProducao->clear();
    db::Dataset& orders = lists_.Q_OP;
    for (std::size_t row = 0; row < orders.recordCount(); ++row)
        cbmOrdemProducao->addItem(
            QString::fromStdString(
                orders.valueAt(row, static_cast<std::size_t>(orders.fieldIndex("DESCRICAO"))).asString()),
            orders.valueAt(row, static_cast<std::size_t>(orders.fieldIndex("ID_TABELA_PCP"))).asDouble());
    // The first order is preselected. With none the index is -1, which readOrderBox() turns into
    // key 0.
    cbmOrdemProducao->setCurrentIndex(orders.isEmpty() ? -1 : 0);
}

void TF_PreEtiquetaProduto::readOrderBox() {
    const QVariant key = cbmOrdemProducao->currentData();
    lists_.orderKey = key.isValid() ? key.toDouble() : 0.0;
    schedulePreview();
}

void TF_PreEtiquetaProduto::cxDateEdit1PropertiesEditValueChanged() {
    lists_.programmingDate = fromQDate(cxDateEdit1->date());
    // In pieces mode the lists on screen belong to the former date, so they are closed and the
    // piece controls disabled until the next refresh.
    if (lists_.piecesMode()) {
        lists_.closeLists();
        pnlBotoesPecas->setEnabled(false);
        btnAdicionar->setEnabled(false);
        btnExcluir->setEnabled(false);
        toolBarState();
    }
    // The orders on offer depend on the date as well, so they are queried again and the box
    // refilled.
    if (lists_.orderMode()) {
        lists_.openOrders();
        fillOrders();
    }
}

void TF_PreEtiquetaProduto::btnatualizarClick() {
    edtmargem->setFocus();
    // Return in the margin box and the refresh button both arrive here. An empty margin stops the
    // refresh, with the focus already in the box to be filled.
    if (edtmargem->text().isEmpty()) {
        ui::showMessage(tr("Preencher margem com valor numérico!"), ui::MessageIcon::NoIcon, QString(), this);
        return;
    }
    atualizarProdutos();
}

void TF_PreEtiquetaProduto::atualizarProdutos() {
    // Converted before anything is changed, so a failure here leaves the lists and the cached
    // images as they were.
    const double margin = marginFromText(edtmargem->text().toStdString());
    lists_.programmingDate = fromQDate(cxDateEdit1->date());
    // Needed although the box has its own handler, because fillOrders() selects an order with
    // signals blocked.
    readOrderBox();
    previewCache_.clear();  // today's labels: dates and programme as they are now
    lists_.atualizarProdutos(margin);
    toolBarState();
    schedulePreview();
    // The grid's first row is a family group, so the first product is reached by mapping list row
    // 0 into the grouping. This makes a product the current row.
    if (DS_MainTable && DS_MainTable->rowCount() > 0)
        cxGrid1DBTableView1->setCurrentIndex(
            cxGrid1DBTableView1Groups->mapFromSource(DS_MainTable->index(0, 0)));
}

void TF_PreEtiquetaProduto::MainTableAfterOpen() {
    TF_EntryGrid5::MainTableAfterOpen();
    if (!piecesMode_) return;
    const bool productList = MainTable.active() && !MainTable.isEmpty();
    pnlBotoesPecas->setEnabled(productList);
    btnAdicionar->setEnabled(productList);
    // The piece list may still be closed when the product list opens, hence the test for active
    // before asking whether it is empty.
    btnExcluir->setEnabled(productList && lists_.Q_QtdePecas.active() && !lists_.Q_QtdePecas.isEmpty());
}

void TF_PreEtiquetaProduto::pieceButtons() {
    // Called from the piece list's own afterOpen, so that list is known to be open here.
    btnExcluir->setEnabled(MainTable.active() && !MainTable.isEmpty() && !lists_.Q_QtdePecas.isEmpty());
}

void TF_PreEtiquetaProduto::btnAdicionarClick() {
    btnExcluir->setEnabled(true);
    btnAdicionar->setEnabled(true);
    lists_.Q_QtdePecas.append();
    cxGridQtdePecasDBTableView1->setFocus();
    // The new record is looked for just past the stored ones: with 3 pieces recorded, at row 3. If
    // the model has no such row the current cell stays where it is.
    const QModelIndex cell = piecesModel_->index(static_cast<int>(lists_.Q_QtdePecas.recordCount()), 0);
    if (cell.isValid()) cxGridQtdePecasDBTableView1->setCurrentIndex(cell);
}

void TF_PreEtiquetaProduto::btnExcluirClick() {
    const ui::Button answer = ui::prompter().ask({QString(),
                                                  tr("Deseja excluir o registro?"),
                                                  ui::MessageIcon::Information,
                                                  {ui::Button::Yes, ui::Button::No},
                                                  ui::Button::No},
                                                 this);
    // No is the default answer, so a hasty Return deletes nothing. The buttons are worked out
    // again after either answer, since the deleted piece may have been the last.
    if (answer == ui::Button::Yes) lists_.Q_QtdePecas.deleteRecord();
    btnExcluir->setEnabled(lists_.Q_QtdePecas.active() && !lists_.Q_QtdePecas.isEmpty());
    btnAdicionar->setEnabled(MainTable.active() && !MainTable.isEmpty());
}

void TF_PreEtiquetaProduto::b_SelecionarTodosClick() { setSelection(1); }
void TF_PreEtiquetaProduto::b_DesmarcarTodosClick() { setSelection(0); }
void TF_PreEtiquetaProduto::b_InverterSelecaoClick() { setSelection(-1); }

// Row by row of the grid, the first list row with that row's product code
// (a code listed under two families reaches only its first row).
void TF_PreEtiquetaProduto::setSelection(int mode) {
    // mode 1 checks the products, 0 clears them and -1 inverts each one. Without an open list
    // there is nothing to do.
    if (!MainTable.active() || !DS_MainTable) return;
    // The grid's rows from the first to the last: the leaves under each family group.
    std::vector<QModelIndex> rows;
    // A std::function, so that the lambda can call itself for however many group levels there are.
    // Group rows are descended into and leaves are stored as rows of the list model.
    std::function<void(const QModelIndex&)> collect = [&](const QModelIndex& parent) {
        for (int r = 0; r < cxGrid1DBTableView1Groups->rowCount(parent); ++r) {
            const QModelIndex index = cxGrid1DBTableView1Groups->index(r, 0, parent);
            if (cxGrid1DBTableView1Groups->isGroup(index))
                collect(index);
            else
                rows.push_back(cxGrid1DBTableView1Groups->mapToSource(index));
        }
    };
    // The whole walk ends before the first write, so moving and posting records cannot disturb it.
    collect(QModelIndex());
    const int codeColumn = DS_MainTable->columnOfField("CODIGO_PRODUTO");
    const int codeField = MainTable.fieldIndex("CODIGO_PRODUTO");
    for (const QModelIndex& row : rows) {
        const std::string code =
            DS_MainTable->index(row.row(), codeColumn).data(Qt::DisplayRole).toString().toStdString();
        for (std::size_t r = 0; r < MainTable.recordCount(); ++r) {
            // Codes are compared as text, the grid's display text against the dataset's value, so
            // the two must format alike for a row to be found.
            if (MainTable.valueAt(r, static_cast<std::size_t>(codeField)).asString() != code) continue;
            MainTable.moveTo(r);
            // For inversion, 1 becomes 0 and 0 becomes 1.
            const double sel = mode >= 0 ? mode : 1 - MainTable.value("SEL").asDouble();
            MainTable.setValue("SEL", sel);
            // Each row is posted before the next moveTo. The many row changes this causes still
            // end in one preview render, through the timer.
            MainTable.post();
            break;
        }
    }
}

void TF_PreEtiquetaProduto::B_PrintClick() {
    TF_EntryGrid5::B_PrintClick();
    imprimeEtiquetas();
}

// Asks first, with No as the default, then leaves the sending to lists_. The closing message
// appears only when sendChecked() returns true.
void TF_PreEtiquetaProduto::imprimeEtiquetas() {
    const ui::Button answer = ui::prompter().ask({QString(),
                                                  tr("Deseja enviar os dados para impressora?"),
                                                  ui::MessageIcon::Question,
                                                  {ui::Button::Yes, ui::Button::No},
                                                  ui::Button::No},
                                                 this);
    if (answer != ui::Button::Yes) return;
    if (lists_.sendChecked())
        ui::showMessage(tr("Impressão finalizada"), ui::MessageIcon::NoIcon, QString(), this);
}

void TF_PreEtiquetaProduto::FormClose() {
    TF_EntryGrid5::FormClose();
    MainTable.close();
    // The overview reads its counts again, so labels made here show up there as soon as this
    // screen closes.
    overview_.refreshOverview();
}

// The destructor calls this too, so the list is closed even when the owner simply releases the
// screen.
void TF_PreEtiquetaProduto::FormDestroy() {
    TF_EntryGrid5::FormDestroy();
    MainTable.close();
}

}  // namespace kirva::prelabel
