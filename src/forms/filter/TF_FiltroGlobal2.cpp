/*
 * Lets the user edit criteria rows in memory, then rewrites a dataset's statement with them and
 * reopens it. Filtro drives a run: it takes the field names and parameters from the dataset,
 * executes the dialog and calls buildAndApply, which tries the new statement in QryTeste before
 * touching the dataset. Q_Criterio holds the rows, DS_Criterio presents them to the grid, and
 * editorRow_ names the one row whose cell editors are open, or is -1. Inserting and deleting close
 * those editors first and reopen them on the row that is then current.
 */
#include "forms/filter/TF_FiltroGlobal2.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "data/DataBase.h"
#include "db/Swallowed.h"
#include "forms/WhitePanel.h"
#include "forms/filter/CriteriaClause.h"
#include "forms/filter/CriteriaDelegate.h"
#include "forms/filter/CriteriaRows.h"
#include "ui/Prompter.h"
#include "ui/UnhandledExceptions.h"

namespace kirva::forms {

namespace {

QToolButton* toolButton(QWidget* parent, const char* name) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setAutoRaise(true);
    button->setFixedHeight(26);
    button->setMinimumWidth(65);
    return button;
}

// Reads a given row without moving the dataset's current record. The field must exist, because a
// negative index would turn into a huge size_t in the cast.
std::string text(const db::Dataset& rows, std::size_t row, const char* field) {
    return rows.valueAt(row, static_cast<std::size_t>(rows.fieldIndex(field))).asString();
}

}  // namespace

TF_FiltroGlobal2::TF_FiltroGlobal2(QWidget* parent)
    : QDialog(parent), Q_Criterio("Data_base"), QryTeste(data::kDataBase) {
    setObjectName("F_FiltroGlobal2");
    QryTeste.setStatementKept(false);  // each criterion's test text runs once
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    prepareCriteriaDataset(Q_Criterio);
    // Attached before the first insert can happen, so new rows start with their default connector,
    // operator and field.
    Q_Criterio.onNewRecord = [this](db::Dataset&) { Q_CriterioAfterInsert(); };
    Q_Criterio.open();
    DS_Criterio = std::make_unique<ui::DatasetModel>(
        Q_Criterio,
        std::vector<ui::ColumnBinding>{{"CONECTOR", {}, Qt::AlignLeft | Qt::AlignVCenter, {}, true},
                                       {"CAMPO", {}, Qt::AlignLeft | Qt::AlignVCenter, {}, true},
                                       {"OPERADOR", {}, Qt::AlignLeft | Qt::AlignVCenter, {}, true},
                                       {"VALOR1", {}, Qt::AlignLeft | Qt::AlignVCenter, {}, true},
                                       {"VALOR2", {}, Qt::AlignLeft | Qt::AlignVCenter, {}, true}});
    DS_Criterio->setObjectName("DS_Criterio");
    // buildUi needs DS_Criterio to exist, since it gives the grid its model and sizes the columns;
    // retranslateUi in turn needs the widgets that buildUi creates.
    buildUi();
    retranslateUi();
}

TF_FiltroGlobal2::~TF_FiltroGlobal2() {
    // The members, DS_Criterio among them, are destroyed before the QDialog base deletes the child
    // widgets. Editors and model are therefore detached while both sides still exist.
    closeRowEditors();
    DBCtrlGrid1->setModel(nullptr);
}

void TF_FiltroGlobal2::buildUi() {
    ToolBar1 = whitePanel(this, "ToolBar1");
    B_OK = toolButton(ToolBar1, "B_OK");
    B_Cancela = toolButton(ToolBar1, "B_Cancela");
    auto* bar = new QHBoxLayout(ToolBar1);
    bar->setContentsMargins(5, 4, 5, 4);
    bar->addWidget(B_OK);
    bar->addWidget(B_Cancela);
    bar->addStretch(1);
    ToolBar1->setFrameShape(QFrame::StyledPanel);
    connect(B_OK, &QToolButton::clicked, this, ui::guarded([this] { B_OK1Click(); }));
    connect(B_Cancela, &QToolButton::clicked, this, ui::guarded([this] { B_Cancela1Click(); }));

    auto* header = new QWidget(this);
    header->setObjectName("Panel_Header");
    auto label = [header](const char* name) {
        auto* l = new QLabel(header);
        l->setObjectName(name);
        return l;
    };
    Label5 = label("Label5");
    Label1 = label("Label1");
    Label1->setIndent(40);  // over the field box, past the connector
    Label2 = label("Label2");
    Label3 = label("Label3");
    QFont bold = Label5->font();
    bold.setBold(true);
    Label5->setFont(bold);
    DBNavigator1 = new QWidget(header);
    DBNavigator1->setObjectName("DBNavigator1");
    DBNavigator1Insert = toolButton(DBNavigator1, "nbInsert");
    DBNavigator1Insert->setText("+");
    DBNavigator1Insert->setMinimumWidth(26);
    DBNavigator1Delete = toolButton(DBNavigator1, "nbDelete");
    DBNavigator1Delete->setText("-");
    DBNavigator1Delete->setMinimumWidth(26);
    auto* nav = new QHBoxLayout(DBNavigator1);
    nav->setContentsMargins(0, 0, 0, 0);
    nav->addWidget(DBNavigator1Insert);
    nav->addWidget(DBNavigator1Delete);
    connect(DBNavigator1Insert, &QToolButton::clicked, this, ui::guarded([this] { insertRow(); }));
    connect(DBNavigator1Delete, &QToolButton::clicked, this, ui::guarded([this] { deleteRow(); }));
    auto shortcut = [this](const QKeySequence& keys, void (TF_FiltroGlobal2::*slot)()) {
        auto* action = new QAction(this);
        action->setShortcut(keys);
        // The shortcuts also work while the focus is in a child widget, such as a cell editor of
        // the grid.
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(action);
        connect(action, &QAction::triggered, this, ui::guarded([this, slot] { (this->*slot)(); }));
    };
    shortcut(QKeySequence(Qt::Key_Insert), &TF_FiltroGlobal2::insertRow);
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete), &TF_FiltroGlobal2::deleteRow);

    DBCtrlGrid1 = new QTableView(this);
    DBCtrlGrid1->setObjectName("DBCtrlGrid1");
    // The delegate keeps a pointer to fieldNames_, so Filtro can refill the list without replacing
    // the delegate.
    auto* delegate = new CriteriaDelegate(&fieldNames_, DBCtrlGrid1);
    delegate->operatorChanged = ui::guarded([this] { DBComboBox2Change(); });
    DBCtrlGrid1->setItemDelegate(delegate);
    DBCtrlGrid1->setModel(DS_Criterio.get());
    DBCtrlGrid1->horizontalHeader()->hide();
    DBCtrlGrid1->verticalHeader()->hide();
    DBCtrlGrid1->verticalHeader()->setDefaultSectionSize(26);
    DBCtrlGrid1->setSelectionMode(QAbstractItemView::NoSelection);
    DBCtrlGrid1->setEditTriggers(QAbstractItemView::AllEditTriggers);
    // The widths are in the order of the delegate's columns and add up to 626, which fits the
    // grid's inner minimum of 630 set below.
    const int widths[] = {46, 170, 110, 150, 150};
    for (int c = 0; c < 5; ++c) DBCtrlGrid1->setColumnWidth(c, widths[c]);
    // Room for eight rows of 26 pixels, 208 in all, plus the frame at top and bottom.
    DBCtrlGrid1->setFixedHeight(8 * 26 + 2 * DBCtrlGrid1->frameWidth());
    connect(DBCtrlGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                ui::guarded([this, current] {
                    // Keeps the dataset's current record in step with the grid before the editors
                    // open, as the editor rules read the operator from that record. A row whose
                    // editors are already open is skipped.
                    if (current.isValid() && current.row() != editorRow_) {
                        Q_Criterio.moveTo(static_cast<std::size_t>(current.row()));
                        openRowEditors(current.row());
                    }
                })();
            });
    // A model reset makes the view discard its editors, so the remembered row no longer has any.
    connect(DS_Criterio.get(), &QAbstractItemModel::modelReset, this, [this] { editorRow_ = -1; });

    auto* headerLayout = new QGridLayout(header);
    headerLayout->setContentsMargins(8, 6, 8, 2);
    headerLayout->addWidget(Label5, 0, 0, 1, 3);
    headerLayout->addWidget(DBNavigator1, 0, 3, Qt::AlignRight);
    headerLayout->addWidget(Label1, 1, 0);
    headerLayout->addWidget(Label2, 1, 1);
    headerLayout->addWidget(Label3, 1, 2);
    // 216 is the connector column plus the field column, 46 + 170, so the operator label starts
    // about where its column does; 110 matches the operator column.
    headerLayout->setColumnMinimumWidth(0, 216);
    headerLayout->setColumnMinimumWidth(1, 110);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(ToolBar1);
    layout->addWidget(header);
    layout->addWidget(DBCtrlGrid1);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    DBCtrlGrid1->setMinimumWidth(630 + 2 * DBCtrlGrid1->frameWidth());
}

void TF_FiltroGlobal2::retranslateUi() {
    setWindowTitle(tr("Filtro"));
    B_OK->setText(tr("&OK"));
    B_Cancela->setText(tr("&Cancela"));
    Label5->setText(tr("Critério de Seleção"));
    Label1->setText(tr("Campo"));
    Label2->setText(tr("Operador"));
    Label3->setText(tr("Valor"));
    DBNavigator1Insert->setToolTip(tr("Inserir"));
    DBNavigator1Delete->setToolTip(tr("Excluir"));
}

void TF_FiltroGlobal2::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) retranslateUi();
    QDialog::changeEvent(event);
}

// ---- the editors of the current row ----

template <class T>
T* TF_FiltroGlobal2::editor(int column) const {
    // Yields null when no row has editors or the cell's widget is of another type, so callers must
    // check the result.
    if (editorRow_ < 0) return nullptr;
    return qobject_cast<T*>(DBCtrlGrid1->indexWidget(DS_Criterio->index(editorRow_, column)));
}

QComboBox* TF_FiltroGlobal2::DBComboBox3() const { return editor<QComboBox>(CriteriaDelegate::Conector); }
QComboBox* TF_FiltroGlobal2::DBComboBox1() const { return editor<QComboBox>(CriteriaDelegate::Campo); }
QComboBox* TF_FiltroGlobal2::DBComboBox2() const { return editor<QComboBox>(CriteriaDelegate::Operador); }
QLineEdit* TF_FiltroGlobal2::DBEdit1() const { return editor<QLineEdit>(CriteriaDelegate::Valor1); }
QLineEdit* TF_FiltroGlobal2::DBEdit2() const { return editor<QLineEdit>(CriteriaDelegate::Valor2); }

void TF_FiltroGlobal2::closeRowEditors() {
    // The row may have gone from the model in the meantime, so its editors are closed only if the
    // index still exists. editorRow_ is reset in either case.
    if (editorRow_ >= 0 && editorRow_ < DS_Criterio->rowCount())
        for (int c = 0; c < 5; ++c) DBCtrlGrid1->closePersistentEditor(DS_Criterio->index(editorRow_, c));
    editorRow_ = -1;
}

void TF_FiltroGlobal2::openRowEditors(int row) {
    // Callers may set the current index, whose signal already opens the editors, and then call
    // this as well: the second call ends here. The explicit call matters when the current row did
    // not change and no signal came.
    if (row == editorRow_) return;
    closeRowEditors();
    if (row < 0 || row >= DS_Criterio->rowCount()) return;
    // Set before the loop below, because DBEdit1 and DBEdit2 find their widgets through
    // editorRow_.
    editorRow_ = row;
    for (int c = 0; c < 5; ++c) DBCtrlGrid1->openPersistentEditor(DS_Criterio->index(row, c));
    // The line edits are new each time a row is opened, so the event filter has to be installed
    // again.
    for (QLineEdit* edit : {DBEdit1(), DBEdit2()})
        if (edit != nullptr) edit->installEventFilter(this);
    applyEditorRules();
}

// The value boxes follow the operator: DBEdit1 closed for NULO, DBEdit2 open only for ENTRE.
void TF_FiltroGlobal2::applyEditorRules() {
    DBEdit1Click();
    DBEdit2Click();
}

bool TF_FiltroGlobal2::eventFilter(QObject* watched, QEvent* event) {
    const auto type = event->type();
    // The rules are applied again when the user enters a value box, so it reflects the operator
    // stored at that moment. The event itself is passed on.
    if (type == QEvent::FocusIn || type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) {
        if (watched == DBEdit1()) DBEdit1Click();
        if (watched == DBEdit2()) DBEdit2Click();
    }
    return QDialog::eventFilter(watched, event);
}

namespace {
void setEnterable(QLineEdit* edit, bool on) {
    if (edit == nullptr) return;
    // Read-only instead of disabled, so the box can still take the focus and show the forbidden
    // cursor.
    edit->setReadOnly(!on);
    edit->setCursor(on ? Qt::IBeamCursor : Qt::ForbiddenCursor);
}

QString currentOperator(const db::Dataset& rows) {
    // Without a row the operator is empty, which differs from both NULO and ENTRE: the first box
    // would be enterable and the second not.
    if (!rows.active() || rows.viewRowCount() == 0) return {};
    return QString::fromStdString(rows.value("OPERADOR").asString()).trimmed().toUpper();
}
}  // namespace

void TF_FiltroGlobal2::DBEdit1Click() { setEnterable(DBEdit1(), currentOperator(Q_Criterio) != "NULO"); }

void TF_FiltroGlobal2::DBEdit2Click() { setEnterable(DBEdit2(), currentOperator(Q_Criterio) == "ENTRE"); }

void TF_FiltroGlobal2::DBComboBox2Change() {
    // The delegate has committed the box before this runs, so the record already holds the new
    // operator.
    const QString op = currentOperator(Q_Criterio);
    if (op == "NULO") Q_Criterio.setValue("VALOR1", db::Value::null());
    // Only ENTRE uses a second value. Going from ENTRE to MAIOR, for instance, drops VALOR2 and
    // keeps VALOR1.
    if (op != "ENTRE") Q_Criterio.setValue("VALOR2", db::Value::null());
    if (Q_Criterio.state() != db::DatasetState::Browse) Q_Criterio.post();
    // clear does not emit textEdited, so emptying the boxes starts no further commit.
    if (DBEdit1() != nullptr && op == "NULO") DBEdit1()->clear();
    if (DBEdit2() != nullptr && op != "ENTRE") DBEdit2()->clear();
    applyEditorRules();
}

// ---- rows ----

void TF_FiltroGlobal2::Q_CriterioAfterInsert() {
    Q_Criterio.setValue("CONECTOR", db::Value("E"));
    Q_Criterio.setValue("OPERADOR", db::Value("IGUAL"));
    // CampoDefault is the first field of the dataset being filtered; with no fields the new row
    // keeps an empty CAMPO.
    if (!CampoDefault.isEmpty()) Q_Criterio.setValue("CAMPO", db::Value(CampoDefault.toStdString()));
}

void TF_FiltroGlobal2::insertRow() {
    // The editors belong to a row index that an insert may shift, so they are closed before the
    // dataset changes.
    closeRowEditors();
    Q_Criterio.insert();
    // Posted at once with its defaults, so the row is a regular record before the grid selects it
    // and its editors open.
    Q_Criterio.post();
    const int row = static_cast<int>(Q_Criterio.recNo());
    DBCtrlGrid1->setCurrentIndex(DS_Criterio->index(row, CriteriaDelegate::Campo));
    openRowEditors(row);
    if (QComboBox* field = DBComboBox1()) field->setFocus();
}

// No confirmation, as the navigator is set up.
void TF_FiltroGlobal2::deleteRow() {
    if (Q_Criterio.isEmpty()) return;
    closeRowEditors();
    Q_Criterio.deleteRecord();
    // After the last row is removed there is no record to select and no editor to open.
    if (Q_Criterio.isEmpty()) return;
    const int row = static_cast<int>(Q_Criterio.recNo());
    DBCtrlGrid1->setCurrentIndex(DS_Criterio->index(row, CriteriaDelegate::Campo));
    openRowEditors(row);
}

// Accepting only ends the dialog. OK is set later, by buildAndApply, once the dataset has been
// reopened.
void TF_FiltroGlobal2::B_OK1Click() { done(QDialog::Accepted); }
void TF_FiltroGlobal2::B_Cancela1Click() { done(QDialog::Rejected); }

// ---- the filter run ----

void TF_FiltroGlobal2::Filtro(db::Dataset& MTable) {
    // Empties ParametersValues on each way out of Filtro, including cancelling and exceptions, so
    // no values carry over to another run.
    struct Clear {
        std::vector<db::Parameter>& values;
        ~Clear() { values.clear(); }
    } clear{ParametersValues};
    // Filled before row editors are opened here, because a field box copies the list when it is
    // created.
    fieldNames_.clear();
    for (std::size_t i = 0; i < MTable.fieldCount(); ++i)
        fieldNames_ << QString::fromStdString(MTable.fieldLabel(i));
    CampoDefault = fieldNames_.isEmpty() ? QString() : fieldNames_.front();
    ParametersValues = MTable.query().params();

    // Stays false when the user cancels, when a criterion is refused and when reopening fails.
    OK = false;
    // Rows entered in an earlier run are still in Q_Criterio, so the dialog starts on the first of
    // them.
    if (!Q_Criterio.isEmpty()) {
        Q_Criterio.first();
        DBCtrlGrid1->setCurrentIndex(DS_Criterio->index(0, CriteriaDelegate::Campo));
        openRowEditors(0);
    }
    if (ui::prompter().exec(*this) != QDialog::Accepted) return;
    closeRowEditors();
    if (Q_Criterio.active() && !Q_Criterio.isEmpty()) Q_Criterio.first();  // posts a row being edited
    // Only the two criterion exceptions turn into messages here. Others, such as the DbError for
    // an unknown field or a failed reopen, go on to the caller.
    try {
        if (buildAndApply(MTable)) return;
    } catch (const InvalidDate&) {
        ui::showMessage(QString::fromUtf8("Data Inválida!\n\rFormato válido : DD/MM/AAAA"),
                        ui::MessageIcon::Warning, QString(), this);
        return;
    } catch (const InvalidCriterion&) {
    }
    // Reached for an InvalidCriterion, which covers a bad number, an empty list, an unknown
    // operator and a statement refused by the test run.
    ui::showMessage(QString::fromUtf8("Erro no Critério de Seleção!"), ui::MessageIcon::Warning, QString(),
                    this);
}

// True when MTable was reopened with the new criteria; false when the test run refused them.
bool TF_FiltroGlobal2::buildAndApply(db::Dataset& MTable) {
    // Works on a copy, so an exception up to and including the test run leaves MTable open with
    // its old statement.
    std::vector<std::string> lines = MTable.query().lines();
    std::vector<std::string> tail;
    int where = -1, orderBy = -1;
    // The search starts at the second line, so a positive index means the marker was found. If a
    // marker occurs more than once, the last one counts.
    for (std::size_t i = 1; i < lines.size(); ++i) {
        if (lines[i].find(kWhereMarker) != std::string::npos) where = static_cast<int>(i);
        if (lines[i].find(kOrderByMarker) != std::string::npos) orderBy = static_cast<int>(i);
    }
    if (orderBy > 0) {
        tail.assign(lines.begin() + orderBy, lines.end());
        lines.erase(lines.begin() + orderBy, lines.end());
    }
    if (where > 0 && static_cast<std::size_t>(where) < lines.size())
        lines.erase(lines.begin() + where, lines.end());

    std::vector<Criterion> rows;
    for (std::size_t r = 0; r < Q_Criterio.recordCount(); ++r)
        rows.push_back({text(Q_Criterio, r, "CONECTOR"), text(Q_Criterio, r, "CAMPO"),
                        text(Q_Criterio, r, "OPERADOR"), text(Q_Criterio, r, "VALOR1"),
                        text(Q_Criterio, r, "VALOR2")});
    const auto criteria =
        criteriaLines(rows, [&MTable](const std::string& field) -> std::optional<db::ColumnClass> {
            // A negative index becomes nullopt, which criteriaLines turns into its unknown-field
            // error.
            const int i = MTable.fieldIndex(field);
            if (i < 0) return std::nullopt;
            return MTable.columnClass(static_cast<std::size_t>(i));
        });
    if (!criteria.empty()) {
        // The marker is written along with the criteria so that the next run finds and replaces
        // them. With no criteria neither marker nor WHERE is added, which removes the filter.
        lines.emplace_back(kWhereMarker);
        lines.emplace_back("WHERE ");
        lines.insert(lines.end(), criteria.begin(), criteria.end());
    }

    // The test gets the statement without its ordering part, so TestaCriterio can append a
    // condition at the end.
    QryTeste.lines() = lines;
    // A refusal leaves as an exception that Filtro catches, before MTable has been closed.
    if (!TestaCriterio(QryTeste)) throw InvalidCriterion("comando recusado");

    // An open that still fails (a runtime error the test run could not see)
    // puts the previous statement and its rows back before the error goes on.
    const std::vector<std::string> previousLines = MTable.query().lines();
    const std::vector<db::Parameter> previousParams = MTable.query().params();
    MTable.close();
    lines.insert(lines.end(), tail.begin(), tail.end());
    MTable.query().lines() = lines;
    auto& params = MTable.query().params();
    // Values go over by position, up to the shorter of the two lists. The assignment replaces the
    // whole parameter, so the name belonging to this statement is saved and put back.
    for (std::size_t i = 0; i < params.size() && i < ParametersValues.size(); ++i) {
        const std::string name = params[i].name;
        params[i] = ParametersValues[i];
        params[i].name = name;
    }
    try {
        MTable.open();
    } catch (...) {
        // Closed again before the old lines and parameters return, in case the failed open left
        // something behind.
        MTable.close();
        MTable.query().lines() = previousLines;
        MTable.query().params() = previousParams;
        try {
            MTable.open();
        } catch (...) {
            // The previous statement fails too now: the first error is the one to show.
            db::reportSwallowed("criteria filter: previous statement", std::current_exception());
        }
        // The inner handler has ended by now, so this rethrows the error of the first open, not
        // that of the second.
        throw;
    }
    OK = true;
    return true;
}

bool TF_FiltroGlobal2::TestaCriterio(db::Query& query) {
    // With criteria rows the lines already contain a WHERE, which AND continues; without them this
    // line has to begin the WHERE itself.
    query.addLine(Q_Criterio.active() && !Q_Criterio.isEmpty() ? "AND 1 = 0" : "WHERE 1 = 0");
    auto& params = query.params();
    for (std::size_t i = 0; i < params.size() && i < ParametersValues.size(); ++i) {
        const std::string name = params[i].name;
        params[i] = ParametersValues[i];
        params[i].name = name;
    }
    try {
        query.open();
    } catch (...) {
        // The database refused the statement: not valid.
        db::reportSwallowed("criteria test", std::current_exception());
    }
    // A refusal is reported above and not rethrown, so the open state tells the outcome. It is
    // read before close resets it.
    const bool valid = query.isOpen();
    query.close();
    return valid;
}

}  // namespace kirva::forms
