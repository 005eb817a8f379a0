/*
 * Lets the operator type rows of a piece count and a label count and sends each row to the printer
 * as one label request. The rows are edited through MainTable over the working table
 * kirva.clausula_in, which is emptied before the list opens and again when the form closes.
 * Dataset hooks fill new rows, refuse incomplete ones and allow printing only while no row is
 * being edited. Printing walks the rows, looks up the line's layout, has quantityRequest build the
 * request and writes the outcome back into the row's status.
 */
#include "prelabel/quantity/TF_PreEtiquetaQuantidade.h"

#include <QHeaderView>
#include <QVBoxLayout>

#include "data/DataBase.h"
#include "db/Abort.h"
#include "db/Query.h"
#include "db/Swallowed.h"
#include "engine/TGeraEtiquetaTesteira.h"
#include "prelabel/quantity/QuantityRequest.h"
#include "ui/GridTableView.h"
#include "ui/Prompter.h"

namespace kirva::prelabel {

namespace {

// GERAR is a constant 0 in the query, with no table column behind it, so typed counts live in the
// open dataset and reopening the list would bring them back as 0. The status is kept in the column
// caracter.
const char* const kWorkingListSql =
    "select numero, chave, 0 gerar, caracter situacao from kirva.clausula_in t";
// ATIVO is selected rather than filtered on, so that an inactive layout is still found and its
// number can be named in the message.
const char* const kLayoutSql =
    "select l.id_layout_exp, l.id_idioma, l.ativo from kirva_ven.layout_exp l where l.id_layout_exp = "
    ":id_layout_exp";

// Must match the position of SITUACAO in the column list given to setMainTableColumns.
constexpr int kStatusColumn = 2;

// Null is tested first, so asDouble is not called on an empty value.
bool isZeroOrEmpty(const db::Value& v) { return v.isNull() || v.asDouble() == 0; }

}  // namespace

TF_PreEtiquetaQuantidade::TF_PreEtiquetaQuantidade(PreLabelContext& overview, QWidget* parent)
    : TF_EntryGrid5(parent), Q_Layout(data::kDataBase), overview_(overview) {
    setObjectName("F_PreEtiquetaQuantidade");
    MainTable.query().setSql(kWorkingListSql);
    MainTable.onNewRecord = [this](db::Dataset&) { MainTableAfterInsert(); };
    MainTable.beforePost = [this](db::Dataset&) { MainTableBeforePost(); };
    MainTable.onStateChange = [this](db::Dataset&) { DS_MainTableStateChange(); };
    Q_Layout.query().setSql(kLayoutSql);

    const ui::NumberFormat whole{0, true};
    auto* model =
        setMainTableColumns({{"NUMERO", "Número Peças", Qt::AlignRight | Qt::AlignVCenter, whole, true},
                             {"GERAR", "Gerar", Qt::AlignRight | Qt::AlignVCenter, ui::NumberFormat{0, false},
                              true, false, QColor(0xFF, 0xF8, 0xB3)},
                             {"SITUACAO", "Status"}});
    cxGrid1DBTableView1 = new ui::GridTableView(clientArea());
    cxGrid1DBTableView1->setObjectName("cxGrid1DBTableView1");
    // Has to come before the currentChanged connection below: setModel gives the view a new
    // selection model, and a connection made to an earlier one would not follow it.
    cxGrid1DBTableView1->setModel(model);
    cxGrid1DBTableView1->setEnterMovesToNextCell(true);
    cxGrid1DBTableView1->setAppendFromLastRow(true);
    cxGrid1DBTableView1->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // "Status" cannot take the focus: a move onto it goes on to the next row's
    // first cell, or back to "Gerar" on the last row (Down appends a row).
    connect(cxGrid1DBTableView1->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { skipStatusColumn(current); });
    auto* layout = new QVBoxLayout(clientArea());
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(cxGrid1DBTableView1);
    resize(560, 420);
    retranslateUi();
}

// Setting the current index raises currentChanged again and re-enters this method, but the new
// cell is in column 0 or 1, so the second call returns at once. With three rows, (0, 2) goes to
// (1, 0) and (2, 2) goes to (2, 1).
void TF_PreEtiquetaQuantidade::skipStatusColumn(const QModelIndex& current) {
    if (!current.isValid() || current.column() != kStatusColumn) return;
    QAbstractItemModel* model = cxGrid1DBTableView1->model();
    const bool lastRow = current.row() + 1 >= model->rowCount();
    cxGrid1DBTableView1->setCurrentIndex(lastRow ? model->index(current.row(), kStatusColumn - 1)
                                                 : model->index(current.row() + 1, 0));
}

void TF_PreEtiquetaQuantidade::retranslateUi() {
    TF_EntryGrid5::retranslateUi();
    setWindowTitle(tr("Pré Etiqueta Quantidade"));
    B_Print->setText(tr("&Imprimir"));
    if (DS_MainTable) {
        DS_MainTable->setCaption(0, tr("Número Peças"));
        DS_MainTable->setCaption(1, tr("Gerar"));
        DS_MainTable->setCaption(2, tr("Status"));
    }
}

void TF_PreEtiquetaQuantidade::FormShow() {
    TF_EntryGrid5::FormShow();
    for (QToolButton* button : {B_Novo, B_Altera, B_Exclui, B_Filtro, B_Localiza}) button->setVisible(false);
    B_Print->setEnabled(true);
    ToolBar1->update();
    // Emptying the table before the list is opened keeps rows left from an earlier showing out of
    // it. The append then gives the operator a first row to type in.
    limparClausula();
    MainTable.close();
    MainTable.open();
    MainTable.append();
    cxGrid1DBTableView1->setFocus();
    cxGrid1DBTableView1->setCurrentIndex(cxGrid1DBTableView1->model()->index(0, 0));
}

void TF_PreEtiquetaQuantidade::FormClose() {
    TF_EntryGrid5::FormClose();
    limparClausula();
}

// The two zero counts make beforePost refuse the row until both have been typed, so an untouched
// new row is not stored.
void TF_PreEtiquetaQuantidade::MainTableAfterInsert() {
    MainTable.setValue("SITUACAO", db::Value("Não enviado"));
    MainTable.setValue("NUMERO", db::Value(0.0));
    MainTable.setValue("CHAVE", db::Value(0.0));
    MainTable.setValue("GERAR", db::Value(0.0));
}

void TF_PreEtiquetaQuantidade::MainTableBeforePost() {
    // Aborting here stops the post: a row with 12 pieces and 0 labels does not get into the list,
    // and printing does not meet it.
    if (isZeroOrEmpty(MainTable.value("NUMERO")) || isZeroOrEmpty(MainTable.value("GERAR")))
        throw db::Abort();
}

void TF_PreEtiquetaQuantidade::DS_MainTableStateChange() {
    // A row still being typed has not been posted yet, so printing waits for Browse. The menu
    // action follows the button to keep both entries in step.
    B_Print->setEnabled(MainTable.state() == db::DatasetState::Browse);
    Imprime1->setEnabled(B_Print->isEnabled());
}

void TF_PreEtiquetaQuantidade::B_PrintClick() {
    TF_EntryGrid5::B_PrintClick();
    imprimeEtiquetas();
}

void TF_PreEtiquetaQuantidade::imprimeEtiquetas() {
    if (!ui::askYesNo(QString::fromUtf8("Deseja enviar os dados para impressora?"), QString(), this)) return;
    MainTable.first();
    // A failed row does not end the loop: it is marked and the next one is tried. The closing
    // message therefore says that the run is over, not that each row was sent; the status column
    // tells that.
    while (!MainTable.eof()) {
        const db::Value idLayout = overview_.currentLine().idLayoutPreEtqQuantidade;
        const bool ok = enviarImpressao(MainTable.value("NUMERO").asDouble(),
                                        MainTable.value("GERAR").asDouble(), idLayout);
        MainTable.edit();
        MainTable.setValue("SITUACAO", db::Value(ok ? "Enviado" : "Falha no envio"));
        MainTable.next();
    }
    ui::showMessage(QString::fromUtf8("Impressão finalizada"), ui::MessageIcon::NoIcon, QString(), this);
}

// The label count is read from the current row of MainTable, so the cursor must stand on the row
// being sent. Returns false for a layout that is absent or inactive, and for an exception.
bool TF_PreEtiquetaQuantidade::enviarImpressao(double numero, double /*gerar*/, const db::Value& idLayout) {
    try {
        const db::Value gerar = MainTable.value("GERAR");
        Q_Layout.close();
        // A null layout is bound as a typed null. In SQL a comparison with null matches no row, so
        // this case ends in the inactive-layout message below, with nothing between the brackets.
        if (idLayout.isNull())
            Q_Layout.query().bindNull("id_layout_exp", db::ParamType::Float);
        else
            Q_Layout.query().bindFloat("id_layout_exp", idLayout.asDouble());
        Q_Layout.open();
        const bool found = !Q_Layout.isEmpty();
        if (!found || isZeroOrEmpty(Q_Layout.value("ATIVO"))) {
            const std::string id = found ? Q_Layout.value("ID_LAYOUT_EXP").asString() : std::string();
            ui::showMessage(
                QString::fromStdString("Layout (" + id +
                                       ") encontra-se Inativo! Alterar o layout no Produto Origem "
                                       "para prosseguir com a copia!"),
                ui::MessageIcon::Warning, QString(), this);
            return false;
        }
        const engine::TEtiqueta etq =
            quantityRequest(overview_.printerPort(), Q_Layout.value("ID_LAYOUT_EXP").asDouble(),
                            Q_Layout.value("ID_IDIOMA"), numero, gerar.isNull() ? 0 : gerar.asDouble());
        engine::TGeraEtiquetaTesteira::CriarEtq(etq, false);
        // True means that the call came back without an exception, and the caller then marks the
        // row "Enviado".
        return true;
    } catch (...) {
        // The error is reported and turned into false, so that one bad row does not break off the
        // caller's loop.
        db::reportSwallowed("quantity pre-label request", std::current_exception());
        return false;
    }
}

// The delete has no where clause, so it takes out each row it can see, not just those typed on
// this screen.
void TF_PreEtiquetaQuantidade::limparClausula() {
    db::Query q(data::connectionFor(data::kDataBase));
    q.setSql("delete from kirva.clausula_in  ");
    q.execute();
}

}  // namespace kirva::prelabel
