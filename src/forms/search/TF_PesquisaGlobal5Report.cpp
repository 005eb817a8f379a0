/*
 * Runs a modal search over a caller's SELECT and turns the choice into a list of texts. Open
 * prepares the query, binds the statement's fields to a fixed set of view columns, shows the
 * dialog and reads the result before closing the query. Each search in between rebuilds the
 * statement and reopens the same query. The query's cursor is the shared state: the grid's current
 * row moves it, and double-click and single-select results read it. The parameters must be filled
 * before Open, since they go back to defaults afterwards.
 */
#include "forms/search/TF_PesquisaGlobal5Report.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QTimer>
#include <QVBoxLayout>
#include <stdexcept>

#include "text/Text.h"
#include "ui/Prompter.h"
#include "ui/UnhandledExceptions.h"

namespace kirva::forms {

namespace {

const QStringList kOperators{"Iniciado", "Finalizado", "Contendo", "=", "<", "<=", ">", ">=", "<>"};
enum MarkMode { MarkAll, UnmarkAll, Invert };

QToolButton* barButton(QWidget* parent, const char* name) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setAutoRaise(true);
    return button;
}

}  // namespace

TF_PesquisaGlobal5Report::TF_PesquisaGlobal5Report(QWidget* parent)
    : SearchDialog(parent, "F_PesquisaGlobal5Report", "B_Localiza") {
    B_Localiza = SearchButton;
    B_Localiza->setEnabled(false);
    B_Tabela = new QToolButton(ToolBar1);
    B_Tabela->setObjectName("B_Tabela");
    // In a QToolBar a widget is hidden through the action that addWidget returns, not through the
    // widget itself.
    ToolBar1->addWidget(B_Tabela)->setVisible(false);
    // Both build steps must come before retranslateUi, which sets texts on the widgets they
    // create.
    buildPanels();
    buildGrid();
    connect(Word_Search, &QLineEdit::textChanged, this, [this] { Word_SearchChange(); });
    LimpaParametros();
    retranslateUi();
}

// Detaches the view while this class's members still exist; a virtual call from the base
// destructor would no longer reach this releaseModel.
TF_PesquisaGlobal5Report::~TF_PesquisaGlobal5Report() { releaseModel(); }

void TF_PesquisaGlobal5Report::buildPanels() {
    pnlAtivo = new QFrame(Panel1);
    pnlAtivo->setObjectName("pnlAtivo");
    chkAtivos = new QCheckBox(pnlAtivo);
    chkAtivos->setObjectName("chkAtivos");
    chkAtivos->setChecked(true);
    chkInativos = new QCheckBox(pnlAtivo);
    chkInativos->setObjectName("chkInativos");
    auto* activeLayout = new QHBoxLayout(pnlAtivo);
    activeLayout->setContentsMargins(0, 0, 0, 0);
    activeLayout->addWidget(chkAtivos);
    activeLayout->addWidget(chkInativos);
    Panel1->layout()->addWidget(pnlAtivo);
    // By hand (mouse or Space) a check box searches again.
    for (QCheckBox* box : {chkAtivos, chkInativos})
        connect(box, &QCheckBox::clicked, this, ui::guarded([this] { B_LocalizaClick(); }));

    pnlMultiplasSelecao = new QFrame(this);
    pnlMultiplasSelecao->setObjectName("pnlMultiplasSelecao");
    b_SelecionarTodos = barButton(pnlMultiplasSelecao, "b_SelecionarTodos");
    b_DesmarcarTodos = barButton(pnlMultiplasSelecao, "b_DesmarcarTodos");
    b_InverterSelecao = barButton(pnlMultiplasSelecao, "b_InverterSelecao");
    auto* selectionLayout = new QHBoxLayout(pnlMultiplasSelecao);
    selectionLayout->setContentsMargins(6, 2, 6, 2);
    selectionLayout->addWidget(b_SelecionarTodos);
    selectionLayout->addWidget(b_DesmarcarTodos);
    selectionLayout->addWidget(b_InverterSelecao);
    selectionLayout->addStretch(1);
    connect(b_SelecionarTodos, &QToolButton::clicked, this,
            ui::guarded([this] { b_SelecionarTodosClick(); }));
    connect(b_DesmarcarTodos, &QToolButton::clicked, this, ui::guarded([this] { b_DesmarcarTodosClick(); }));
    connect(b_InverterSelecao, &QToolButton::clicked, this,
            ui::guarded([this] { b_InverterSelecaoClick(); }));
}

void TF_PesquisaGlobal5Report::buildGrid() {
    cxGrid1 = new QWidget(this);
    cxGrid1->setObjectName("cxGrid1");
    cxGrid1DBTableView1 = new QTableView(cxGrid1);
    cxGrid1DBTableView1->setObjectName("cxGrid1DBTableView1");
    cxGrid1DBTableView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    cxGrid1DBTableView1->setSelectionMode(QAbstractItemView::SingleSelection);
    cxGrid1DBTableView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cxGrid1DBTableView1->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    cxGrid1DBTableView1->verticalHeader()->hide();
    QPalette palette = cxGrid1DBTableView1->palette();
    // The number holds red in its lowest byte: 10 + 36 * 256 + 106 * 65536 = 6956042.
    palette.setColor(QPalette::Highlight, QColor(10, 36, 106));  // colour number 6956042
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Inactive, QPalette::Highlight, QColor(10, 36, 106));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText, Qt::white);
    cxGrid1DBTableView1->setPalette(palette);
    const char* names[kViewColumns] = {"grdColunSelecionado",
                                       "cxGrid1DBTableView1Column2",
                                       "cxGrid1DBTableView1Column3",
                                       "cxGrid1DBTableView1Column4",
                                       "cxGrid1DBTableView1Column5",
                                       "cxGrid1DBTableView1Column6",
                                       "cxGrid1DBTableView1Column7",
                                       "cxGrid1DBTableView1Column8",
                                       "cxGrid1DBTableView1Column9",
                                       "cxGrid1DBTableView1Column10",
                                       "grdAtivo"};
    for (int i = 0; i < kViewColumns; ++i) {
        // Plain named objects that stand for the view columns and carry their index in the
        // "column" property; the table view owns them as their parent.
        columns[static_cast<std::size_t>(i)] = new QObject(cxGrid1DBTableView1);
        columns[static_cast<std::size_t>(i)]->setObjectName(names[i]);
        columns[static_cast<std::size_t>(i)]->setProperty("column", i);
    }
    connect(cxGrid1DBTableView1, &QTableView::doubleClicked, this,
            ui::guarded([this] { cxGrid1DBTableView1DblClick(); }));
    auto* gridLayout = new QVBoxLayout(cxGrid1);
    gridLayout->setContentsMargins(4, 4, 4, 4);
    gridLayout->addWidget(cxGrid1DBTableView1);
    // The cast is unchecked and relies on the base dialog having a QVBoxLayout. Stretch 1 gives
    // spare height to the grid rather than the selection bar.
    auto* outer = static_cast<QVBoxLayout*>(layout());
    outer->addWidget(cxGrid1, 1);
    outer->addWidget(pnlMultiplasSelecao);
}

void TF_PesquisaGlobal5Report::retranslateUi() {
    SearchDialog::retranslateUi();
    setWindowTitle(tr("Pesquisa "));
    B_Localiza->setText(tr("&Localizar"));
    B_Localiza->setToolTip(tr("Localiza um registro"));
    B_Tabela->setText(tr("&Tabela"));
    chkAtivos->setText(tr("Ativos"));
    chkInativos->setText(tr("Inativos"));
    b_SelecionarTodos->setText(tr("Selecionar Todos"));
    b_SelecionarTodos->setToolTip(tr("Selecionar Todos"));
    b_DesmarcarTodos->setText(tr("Desmarcar Todos"));
    b_DesmarcarTodos->setToolTip(tr("Desmarcar Todos"));
    b_InverterSelecao->setText(tr("Inverter Seleção"));
    b_InverterSelecao->setToolTip(tr("Inverter Seleção"));
}

void TF_PesquisaGlobal5Report::LimpaParametros() { parametrosPesquisa = TParametrosPesquisa(); }

// The SELECT becomes a derived table named T, so conditions apply to its output fields without
// touching its own WHERE. The lines are built afresh on each call, so a new search starts from the
// unfiltered statement instead of adding to the last one.
std::vector<std::string> TF_PesquisaGlobal5Report::consultaLines() const {
    return {"SELECT T.*  FROM (", parametrosPesquisa.Sql, ") T ", kWhereMarker, kOrderByMarker};
}

void TF_PesquisaGlobal5Report::MontaConsulta() {
    Query().close();
    Query().query().lines() = consultaLines();
    Query().open();
}

// Any failure is swallowed: the parameters go back to their defaults and the
// caller gets no list (or the list built so far).
std::optional<QStringList> TF_PesquisaGlobal5Report::Open() {
    std::optional<QStringList> result;
    try {
        prepare();
        wordSearch_ = true;
        if (runModal() == QDialog::Accepted) {
            // Accepting with no rows gives an empty list, while cancelling leaves the optional
            // without a value.
            result.emplace();
            // Reads the open query as well as ResultField and the multi-select flag, so it must
            // come before both the parameter reset and closeQuery.
            fillResult(*result);
            LimpaParametros();
        }
        closeQuery();
    } catch (const std::exception& error) {
        qWarning("kirva: pesquisa: %s", error.what());
        LimpaParametros();
        closeQuery();
    }
    return result;
}

void TF_PesquisaGlobal5Report::releaseModel() {
    cxGrid1DBTableView1->setModel(nullptr);
    DataSource1.reset();
}

void TF_PesquisaGlobal5Report::prepare() {
    attachQuery();
    pnlMultiplasSelecao->setVisible(multi());
    TParametrosPesquisa& p = parametrosPesquisa;
    // With no field named, the text ATIVO anywhere in the statement, in either case, turns the
    // active filter on for a field of that name.
    if (p.nomeCampoAtivo.empty() && text::toUpper(p.Sql).find("ATIVO") != std::string::npos)
        p.nomeCampoAtivo = "ATIVO";
    const bool active = !p.nomeCampoAtivo.empty();
    pnlAtivo->setVisible(active);
    // Clears the bindings of the previous Open, which a statement with fewer fields would
    // otherwise leave in the later columns.
    bound_.fill(std::string());
    if (active) bound_[kActiveColumn] = p.nomeCampoAtivo;
    chkAtivos->setVisible(active && !p.EscondeCheckAtivoInativo);
    chkInativos->setVisible(active && !p.EscondeCheckAtivoInativo);
    // The query has to be open before bindColumns asks for its field names.
    MontaConsulta();
    B_Localiza->setVisible(true);
    Panel1->setVisible(true);
    Pesquisar1->setEnabled(true);
    int activeIndex = -1;
    bindColumns(activeIndex);
    // activeIndex is a position in the statement, so this relies on fillSearchColumns keeping the
    // fields in that order.
    if (activeIndex >= 0) ComboBox1->removeItem(activeIndex);
    // Counted after the active field leaves the combo box but before SEL does. SEL, ID, NOME,
    // ATIVO in multi-select gives 3, and ID, NOME, ATIVO without it gives 2 + 1 = 3; both show
    // data columns 1 and 2, and ATIVO in column 3 stays hidden.
    showModel(multi() ? ComboBox1->count() : ComboBox1->count() + 1);
    const int selIndex = ComboBox1->findText("SEL", Qt::MatchFixedString);
    if (selIndex >= 0) ComboBox1->removeItem(selIndex);
    // Applies to the list without SEL and the active field: DefaultField 2 over ID, NOME gives
    // index 1, NOME. An out-of-range position falls back to the first entry.
    const int field = p.DefaultField - 1;
    ComboBox1->setCurrentIndex(field >= 0 && field < ComboBox1->count() ? field : 0);
    fillOperators(kOperators, p.DefaultOperator - 1);
}

// Statement fields go to view columns in order (after the check box column
// unless in multi-select mode, where SEL comes first); a field beyond the
// eleventh column has nowhere to go and fails the Open.
void TF_PesquisaGlobal5Report::bindColumns(int& activeIndex) {
    const std::vector<std::string> names = fieldNames();
    fillSearchColumns(names);
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (text::toUpper(names[i]) == parametrosPesquisa.nomeCampoAtivo) activeIndex = static_cast<int>(i);
        const std::size_t column = multi() ? i : i + 1;
        // With eleven columns, multi-select takes eleven fields and single-select ten, because
        // column 0 is then skipped.
        if (column >= bound_.size())
            throw std::runtime_error("A pesquisa tem mais campos do que colunas: " + names[i]);
        bound_[column] = names[i];
    }
}

void TF_PesquisaGlobal5Report::showModel(int shownColumns) {
    std::vector<ui::ColumnBinding> bindings;
    for (const std::string& field : bound_) bindings.push_back({field, QString::fromStdString(field)});
    // The check box column gets no heading, where the field name would otherwise appear.
    if (multi()) bindings[0].caption.clear();
    releaseModel();  // its hooks on Query go before the new model's
    DataSource1 = std::make_unique<SelectionGridModel>(Query(), std::move(bindings), nullptr);
    DataSource1->setObjectName("DataSource1");
    // Uses isHidden because isVisible stays false until the dialog itself is on screen, and this
    // runs before that.
    DataSource1->activeField = pnlAtivo->isHidden() ? std::string() : parametrosPesquisa.nomeCampoAtivo;
    cxGrid1DBTableView1->setModel(DataSource1.get());
    // setModel gives the view a new selection model, so this connection must be made after it and
    // again for each new model. It keeps the query on the grid's current row, taking row number as
    // record number.
    connect(cxGrid1DBTableView1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid() && Query().active())
                    Query().moveTo(static_cast<std::size_t>(current.row()));
            });
    cxGrid1DBTableView1->setColumnHidden(0, !multi());
    for (int column = 1; column < kActiveColumn; ++column)
        cxGrid1DBTableView1->setColumnHidden(column, column >= shownColumns);
    cxGrid1DBTableView1->setColumnHidden(kActiveColumn, true);
    QHeaderView* header = cxGrid1DBTableView1->horizontalHeader();
    // SEL still counts here, as prepare removes it only later: three data fields plus SEL make 4
    // and get content widths with a scrollable grid, while three alone stretch to fill it.
    if (ComboBox1->count() > 3) {
        header->setSectionResizeMode(QHeaderView::Interactive);
        header->setStretchLastSection(false);
        cxGrid1DBTableView1->resizeColumnsToContents();
    } else {
        header->setSectionResizeMode(QHeaderView::Stretch);
    }
    // Comes after resizeColumnsToContents, which would overwrite this width.
    if (multi()) cxGrid1DBTableView1->setColumnWidth(0, 41);
}

void TF_PesquisaGlobal5Report::showEvent(QShowEvent* event) {
    SearchDialog::showEvent(event);
    FormShow();
}

// The search runs once the dialog is up: a single row then closes it as accepted.
void TF_PesquisaGlobal5Report::FormShow() {
    if (wordSearch_) {
        Word_Search->setFocus();
        Word_Search->selectAll();
    } else {
        cxGrid1DBTableView1->setFocus();
    }
    // setChecked does not emit clicked, so resetting the boxes starts no search of its own.
    chkInativos->setChecked(false);
    chkAtivos->setChecked(true);
    // The dialog may already be closed when the timer fires, hence the visibility check.
    QTimer::singleShot(0, this, ui::guarded([this] {
                           if (isVisible()) B_LocalizaClick();
                       }));
}

void TF_PesquisaGlobal5Report::B_LocalizaClick() {
    const bool activeShown = !pnlAtivo->isHidden();
    if (activeShown && !chkAtivos->isChecked() && !chkInativos->isChecked()) {
        ui::showMessage("Informe uma das situações, \"Ativo\" ou \"Inativo\" !", ui::MessageIcon::Information,
                        QString(), this);
        return;
    }
    std::vector<std::string> lines = consultaLines();
    const SearchCondition condition = searchLine();
    placeSearchClause(lines, condition.sql);
    if (activeShown) {
        // These conditions begin with AND, so a WHERE condition must already stand before them.
        // With field ATIVO and only chkAtivos ticked the line is " AND ATIVO = 1 "; with both
        // ticked it is empty and both states are kept.
        const std::string& field = parametrosPesquisa.nomeCampoAtivo;
        if (chkAtivos->isChecked() && !chkInativos->isChecked())
            lines.push_back(" AND " + field + " = 1 ");
        else if (chkInativos->isChecked() && !chkAtivos->isChecked())
            lines.push_back(" AND " + field + " = 0 ");
        else
            lines.push_back("");
    }
    // The searched value travels apart from the SQL text.
    reopenWith(lines, condition.value);
    afterSearch();
}

void TF_PesquisaGlobal5Report::afterSearch() {
    if (Query().isEmpty()) return;
    Query().first();
    // Column 0 is hidden outside multi-select, so the current cell goes to column 1 there.
    cxGrid1DBTableView1->setCurrentIndex(DataSource1->index(0, multi() ? 0 : 1));
    if (Query().recordCount() == 1) B_OK->click();
}

void TF_PesquisaGlobal5Report::Word_SearchChange() { B_Localiza->setEnabled(!Word_Search->text().isEmpty()); }

void TF_PesquisaGlobal5Report::markRows(int mode) {
    if (!Query().active()) Query().open();
    if (Query().isEmpty()) return;
    // Saved and restored so that marking leaves the query on the grid's current row.
    const std::size_t at = Query().recNo();
    for (int row = 0; row < DataSource1->rowCount(); ++row) {
        // Invert reads each mark just before replacing it: 1, 0, 1 becomes 0, 1, 0.
        const bool marked = mode == MarkAll ? true : mode == UnmarkAll ? false : !DataSource1->isMarked(row);
        DataSource1->setMark(row, marked);
    }
    Query().moveTo(at);
}

void TF_PesquisaGlobal5Report::b_SelecionarTodosClick() { markRows(MarkAll); }

void TF_PesquisaGlobal5Report::b_DesmarcarTodosClick() { markRows(UnmarkAll); }

void TF_PesquisaGlobal5Report::b_InverterSelecaoClick() { markRows(Invert); }

void TF_PesquisaGlobal5Report::cxGrid1DBTableView1DblClick() {
    if (!Query().active() || Query().isEmpty()) return;
    // Adds the double-clicked row to those already ticked; recNo is that row because the selection
    // hook moved the query there.
    if (multi()) DataSource1->setMark(static_cast<int>(Query().recNo()), true);
    B_OK->click();
}

void TF_PesquisaGlobal5Report::fillResult(QStringList& out) {
    auto text = [this](std::size_t row, std::size_t field) {
        return QString::fromStdString(Query().valueAt(row, field).asString());
    };
    if (Query().isEmpty()) return;
    if (!multi()) {
        // Single-select returns every field of the current record, in statement order.
        for (std::size_t field = 0; field < Query().fieldCount(); ++field)
            out << text(Query().recNo(), field);
        return;
    }
    Query().first();
    // A lone row is returned whole, ticked or not, with its SEL text included, instead of just
    // ResultField.
    if (Query().recordCount() == 1) {
        for (std::size_t field = 0; field < Query().fieldCount(); ++field) out << text(0, field);
        return;
    }
    // A negative index means there is no SEL field, and the loop then adds nothing.
    const int sel = Query().fieldIndex("SEL");
    // Zero-based with SEL at 0, so 1 in SEL, ID, NOME picks ID. Rows with ID 10, 20, 30 and SEL 1,
    // 0, 1 return 10 and 30.
    const auto result = static_cast<std::size_t>(parametrosPesquisa.ResultField);
    for (std::size_t row = 0; row < Query().recordCount(); ++row)
        if (sel >= 0 && Query().valueAt(row, static_cast<std::size_t>(sel)).asString() == "1")
            out << text(row, result);
}

}  // namespace kirva::forms
