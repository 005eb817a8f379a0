/*
 * Shows the pre-label counts of one production line and opens the product and quantity screens for
 * it. The current row of Q_Empresa drives the screen: its afterScroll sets the grouping, while the
 * line box's closeUp enables the quantity button and clicks B_Localiza, which reopens MainTable
 * with that line's id. The sub-screens read the line and the port back through this object's
 * PreLabelContext methods, so FormCreate gives them a reference to it and FormDestroy releases
 * them. FormCreate has to run before either sub-screen button is used.
 */
#include "prelabel/overview/TF_PreEtiqueta.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QVBoxLayout>

#include "data/DataBase.h"
#include "prelabel/core/OverviewStatements.h"
#include "prelabel/overview/LookupComboBox.h"
#include "prelabel/overview/PortFile.h"
#include "prelabel/product/TF_PreEtiquetaProduto.h"
#include "prelabel/quantity/TF_PreEtiquetaQuantidade.h"
#include "ui/GroupedGridView.h"
#include "ui/GroupingProxyModel.h"
#include "ui/Prompter.h"
#include "ui/UnhandledExceptions.h"

namespace kirva::prelabel {

namespace {

// Not owned. It is set through setCurrent and cleared when the screen it points to is destroyed.
TF_PreEtiqueta* currentOverview = nullptr;

const ui::NumberFormat kCount{0, true};  // whole numbers with thousands separators

// These are column positions in the list model, so their order must match mainColumns() and the
// captions in retranslateUi(). Familia is 1 and OrdemProducao 3, and both also serve as grouping
// levels.
enum Column { Produto, Familia, Descricao, OrdemProducao, Sobra, GeradasHoje, Total, Consumidas, Saldo };

std::vector<ui::ColumnBinding> mainColumns() {
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    return {{"CODIGO_PRODUTO", {}},        {"DESC_FAMILIA", {}},
            {"DESC_PRODUTO", {}},          {"ID_TABELA_PCP", {}},
            {"SOBRAS", {}, right, kCount}, {"GERADAS_HOJE", {}, right, kCount},
            {"TOTAL", {}, right, kCount},  {"CONSUMIDAS", {}, right, kCount},
            {"SALDO", {}, right, kCount}};
}

// A flag of the line list: 1 means on (the statement already reads NULL as 0).
bool isOn(const db::Value& flag) { return !flag.isNull() && flag.asDouble() == 1; }

}  // namespace

TF_PreEtiqueta::TF_PreEtiqueta(QWidget* parent) : TF_EntryGrid5(parent), Q_Empresa(data::kDataBase) {
    setObjectName("F_PreEtiqueta");
    Q_Empresa.query().setSql(kLinhasSql);
    Q_Empresa.afterScroll = [this](db::Dataset&) { Q_EmpresaAfterScroll(); };
    MainTable.query().setSql(kPreEtiquetasSql);
    // Until a line is chosen the list shows none (the base's show opens it).
    MainTable.query().bindFloat("id_linha_producao", 0);
    buildComponents();
    // A base constructor cannot reach this class's override, and the labels it fills exist only
    // after buildComponents().
    retranslateUi();
}

TF_PreEtiqueta::~TF_PreEtiqueta() {
    // Releases the sub-screens while this object, which they refer to as their context, is still
    // whole.
    FormDestroy();
    // The comparison matters when a newer screen has taken the reference: destroying the older one
    // must not clear it.
    if (currentOverview == this) currentOverview = nullptr;
}

TF_PreEtiqueta* TF_PreEtiqueta::current() { return currentOverview; }

void TF_PreEtiqueta::setCurrent(TF_PreEtiqueta* screen) { currentOverview = screen; }

void TF_PreEtiqueta::buildComponents() {
    auto* Panel1 = new QFrame(clientArea());
    Panel1->setObjectName("Panel1");
    Label1 = new QLabel(Panel1);
    Label1->setObjectName("Label1");
    DBLookupComboBox1 = new LookupComboBox(Q_Empresa, "ID_LINHA_PRODUCAO", "DESCRICAO", Panel1);
    DBLookupComboBox1->setObjectName("DBLookupComboBox1");
    DBLookupComboBox1->setMinimumWidth(320);
    Label1->setBuddy(DBLookupComboBox1);
    Label2 = new QLabel(Panel1);
    Label2->setObjectName("Label2");
    ComboBox1 = new QComboBox(Panel1);
    ComboBox1->setObjectName("ComboBox1");
    ComboBox1->setEditable(true);
    // A typed port is used as it stands but not added to the list.
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    ComboBox1->addItems({"PRN", "TSPRN", "LPT1", "LPT2", "LPT3", "LPT4", "COM1", "COM2", "COM3", "COM4"});
    // No port is preselected, so portChosen() refuses until the operator or the port file supplies
    // one.
    ComboBox1->setCurrentIndex(-1);
    ComboBox1->setMinimumWidth(200);
    Label2->setBuddy(ComboBox1);
    auto* top = new QHBoxLayout(Panel1);
    top->addWidget(Label1);
    top->addWidget(DBLookupComboBox1);
    top->addSpacing(16);
    top->addWidget(Label2);
    top->addWidget(ComboBox1);
    top->addStretch(1);

    // Their captions are longer than the base's buttons.
    B_Pesquisa_Principal->setFixedWidth(120);
    B_Filtro->setFixedWidth(140);

    auto* model = setMainTableColumns(mainColumns());
    cxGrid1DBTableView1Groups = new ui::GroupingProxyModel(this);
    cxGrid1DBTableView1Groups->setObjectName("cxGrid1DBTableView1Groups");
    // The grouping sits between the list model and the view, so column numbers are the same in all
    // three while row positions differ.
    cxGrid1DBTableView1Groups->setSourceModel(model);
    cxGrid1DBTableView1Groups->setGroupColumns({Familia});
    // Always expanded; its current row is the main list's.
    cxGrid1DBTableView1 = new ui::GroupedGridView(clientArea());
    cxGrid1DBTableView1->setObjectName("cxGrid1DBTableView1");
    cxGrid1DBTableView1->setModel(cxGrid1DBTableView1Groups);
    // The family already appears as the group row's text; its column would repeat it on each
    // product.
    cxGrid1DBTableView1->setColumnHidden(Familia, true);
    cxGrid1DBTableView1->header()->setSectionResizeMode(QHeaderView::Stretch);
    cxGrid1DBTableView1->setEditTriggers(QAbstractItemView::NoEditTriggers);

    auto* layout = new QVBoxLayout(clientArea());
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(Panel1);
    layout->addWidget(cxGrid1DBTableView1, 1);

    // By the time closeUp arrives the dataset stands on the chosen line, so the handler can read
    // the line's fields directly.
    connect(DBLookupComboBox1, &LookupComboBox::closeUp, this,
            ui::guarded([this] { DBLookupComboBox1CloseUp(); }));
    connect(B_Pesquisa_Principal, &QToolButton::clicked, this,
            ui::guarded([this] { B_Pesquisa_PrincipalClick(); }));
}

void TF_PreEtiqueta::retranslateUi() {
    TF_EntryGrid5::retranslateUi();
    setWindowTitle(tr("Pré Etiqueta"));
    B_Pesquisa_Principal->setText(tr("Etiqueta Produto"));
    B_Filtro->setText(tr("Etiqueta Quantidade"));
    Label1->setText(tr("Linha Produção"));
    Label2->setText(tr("Porta"));
    // The captions live in the list model, so they can be set only once it exists.
    if (!DS_MainTable) return;
    const QString captions[] = {tr("Produto"),        tr("Família"),    tr("Descrição"),
                                tr("Ordem Produção"), tr("Sobra"),      tr("Geradas Hoje"),
                                tr("Total"),          tr("Consumidas"), tr("Saldo")};
    for (int column = 0; column < static_cast<int>(std::size(captions)); ++column)
        DS_MainTable->setCaption(column, captions[column]);
}

void TF_PreEtiqueta::FormCreate() {
    TF_EntryGrid5::FormCreate();
    // The first argument is the context the sub-screen reads from, the second its parent widget.
    // Its FormCreate is called by hand here, right after construction.
    F_PreEtiquetaQuantidade_ = std::make_unique<TF_PreEtiquetaQuantidade>(*this, this);
    F_PreEtiquetaQuantidade_->FormCreate();
    F_PreEtiquetaProduto_ = std::make_unique<TF_PreEtiquetaProduto>(*this, this);
    F_PreEtiquetaProduto_->FormCreate();
}

// Runs again from the destructor; resetting pointers that are already empty does nothing.
void TF_PreEtiqueta::FormDestroy() {
    TF_EntryGrid5::FormDestroy();
    F_PreEtiquetaProduto_.reset();
    F_PreEtiquetaQuantidade_.reset();
}

void TF_PreEtiqueta::FormShow() {
    TF_EntryGrid5::FormShow();
    B_Pesquisa_Principal->setVisible(true);
    for (QToolButton* button : {B_Novo, B_Altera, B_Exclui, B_Print}) button->setVisible(false);
    ToolBar1->update();
    // Closing first makes open() run the statement again, so changes to the lines since the last
    // show are picked up.
    Q_Empresa.close();
    Q_Empresa.open();
    Q_Empresa.first();
    // The box is refilled only after the dataset is open, because reload() leaves it empty for a
    // closed one. The key is set after that, since the refill drops the selection.
    DBLookupComboBox1->reload();
    DBLookupComboBox1->setKeyValue(
        lineValue("ID_LINHA_PRODUCAO").isNull() ? 0 : lineValue("ID_LINHA_PRODUCAO").asDouble());
    // Both depend on the current line's flags. The button is set here as well because scrolling
    // the dataset updates only the order column, not the button.
    showOrderColumn();
    enableQuantityButton();
    if (TF_PreEtiqueta* overview = current()) overview->resize(670, overview->height());
    setWindowState(windowState() | Qt::WindowMaximized);
    // A missing file leaves the box's text as it was, so a port chosen before the screen was shown
    // again survives. An existing file replaces it, even with an empty port.
    if (const auto port = readPortFile()) ComboBox1->setEditText(QString::fromStdString(*port));
    // Loads the list for the line just selected, along the same path as the operator's own click.
    B_Localiza->click();
}

void TF_PreEtiqueta::DBLookupComboBox1CloseUp() {
    enableQuantityButton();
    if (B_Localiza->isEnabled()) B_Localiza->click();
}

void TF_PreEtiqueta::Q_EmpresaAfterScroll() { showOrderColumn(); }

void TF_PreEtiqueta::B_LocalizaClick() {
    TF_EntryGrid5::B_LocalizaClick();
    // The new line id is bound while the dataset is closed and takes effect on open(). With no
    // current line the id is 0, as in the constructor.
    MainTable.close();
    MainTable.query().bindFloat("id_linha_producao", currentLine().idLinhaProducao);
    MainTable.open();
}

// Guards both sub-screens: with an empty port it shows the message and returns false, and the
// caller stops. The text itself is not checked against the listed ports.
bool TF_PreEtiqueta::portChosen() {
    if (!ComboBox1->currentText().isEmpty()) return true;
    ui::showMessage(QString::fromUtf8("A porta de impressão não foi selecionada!"), ui::MessageIcon::Critical,
                    QString(), this);
    return false;
}

void TF_PreEtiqueta::B_Pesquisa_PrincipalClick() {
    if (!portChosen()) return;
    // The product screen loads its orders when shown, so it must know the line before exec()
    // starts it.
    F_PreEtiquetaProduto_->setLinhaProducao(currentLine().idLinhaProducao);
    ui::prompter().exec(*F_PreEtiquetaProduto_);
}

void TF_PreEtiqueta::B_FiltroClick() {
    if (!portChosen()) return;
    ui::prompter().exec(*F_PreEtiquetaQuantidade_);
}

// The order is the second grouping level while its column is shown.
void TF_PreEtiqueta::showOrderColumn() {
    // A null flag or the lack of a current line counts as off. With the flag at 1 the levels are
    // columns {1, 3}; otherwise column 3 is hidden and the levels are {1}.
    const bool orders = isOn(lineValue("PRE_ETIQUETA_ID_TABELA_PCP"));
    cxGrid1DBTableView1->setColumnHidden(OrdemProducao, !orders);
    cxGrid1DBTableView1Groups->setGroupColumns(orders ? std::vector<int>{Familia, OrdemProducao}
                                                      : std::vector<int>{Familia});
}

void TF_PreEtiqueta::enableQuantityButton() {
    B_Filtro->setEnabled(isOn(lineValue("UTILIZA_PRE_ETQ_QUANTIDADE")));
}

const db::Value& TF_PreEtiqueta::lineValue(const char* label) const {
    // The method returns a reference, so the null value has to outlive the call.
    static const db::Value none = db::Value::null();
    if (!Q_Empresa.active() || Q_Empresa.isEmpty()) return none;
    return Q_Empresa.value(label);
}

// Builds a copy of the current line's settings, which does not follow later moves of Q_Empresa.
// With no line the ids are 0, the flags false and the layouts null, so callers need no separate
// check for an open dataset.
PreLabelLine TF_PreEtiqueta::currentLine() const {
    PreLabelLine line;
    auto number = [this](const char* label) {
        const db::Value& v = lineValue(label);
        return v.isNull() ? 0.0 : v.asDouble();
    };
    line.idLinhaProducao = number("ID_LINHA_PRODUCAO");
    line.codigoEmpresa = number("CODIGO_EMPRESA");
    line.idLayoutPreEtqProduto = lineValue("ID_LAYOUT_PRE_ETQ_PRODUTO");
    line.idLayoutPreEtqQuantidade = lineValue("ID_LAYOUT_PRE_ETQ_QUANTIDADE");
    line.utilizaPreEtqQuantidade = isOn(lineValue("UTILIZA_PRE_ETQ_QUANTIDADE"));
    line.preEtiquetaQtdProdutos = isOn(lineValue("PRE_ETIQUETA_QTD_PRODUTOS"));
    line.preEtiquetaIdAlfanumerico = isOn(lineValue("PRE_ETIQUETA_IDALFANUMERICO"));
    line.preEtiquetaIdTabelaPcp = isOn(lineValue("PRE_ETIQUETA_ID_TABELA_PCP"));
    return line;
}

db::Value TF_PreEtiqueta::lineField(const std::string& label) const {
    // The label comes from the caller, so a field the line list does not have is answered with
    // null. lineValue() skips this test because its labels are fixed in this file.
    if (!Q_Empresa.active() || Q_Empresa.isEmpty() || Q_Empresa.fieldIndex(label) < 0)
        return db::Value::null();
    return Q_Empresa.value(label);
}

std::string TF_PreEtiqueta::printerPort() const { return ComboBox1->currentText().toStdString(); }

// click() does nothing while the button is disabled, so a refresh asked for at such a time is
// dropped.
void TF_PreEtiqueta::refreshOverview() { B_Localiza->click(); }

}  // namespace kirva::prelabel
