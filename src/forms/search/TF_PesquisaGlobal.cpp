/*
 * Shows a caller's statement in a modal grid, filters it by a bound search text and hands back the
 * accepted row. Open attaches the query to the current connection and runs the dialog; showing it
 * triggers FormShow, which binds the text, opens the query and builds the model. The grid's
 * current row drives the dataset's cursor, and Open reads its result there before closing the
 * query. A search changes just a parameter value, while a title click rewrites the statement's
 * text.
 */
#include "forms/search/TF_PesquisaGlobal.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QToolBar>
#include <QVBoxLayout>

#include "data/DataBase.h"
#include "forms/listing/ListingColumn.h"
#include "forms/search/SearchStatement.h"
#include "forms/search/WaitCursor.h"
#include "text/Text.h"
#include "ui/Prompter.h"
#include "ui/UnhandledExceptions.h"

namespace kirva::forms {

namespace {

const char* const kWordSearch = "WordSearch";

// The caller ends each line with a line break; the last one would otherwise stick to the ORDER BY
// part and spoil its comparison with the quoted field.
std::string withoutFinalBreak(std::string text) {
    if (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

}  // namespace

std::string titleSortedStatement(const std::string& s, const std::string& field) {
    // The search runs on a lower-case copy but the cuts are made in s, so lowering must keep the
    // offsets unchanged.
    const std::string lower = text::toLower(s);
    const std::size_t w = lower.find("where");
    const std::size_t o = lower.find("order by");
    std::string head = s, wherePart, orderPart;
    if (w != std::string::npos && o == std::string::npos) {
        // Skips the five letters of "where" and one separator. The min guards a text that ends
        // right after the word, where w + 6 would lie past the end and substr would throw.
        wherePart = withoutFinalBreak(s.substr(std::min(w + 6, s.size())));
        head = s.substr(0, w);
    } else if (w == std::string::npos && o != std::string::npos) {
        orderPart = withoutFinalBreak(s.substr(std::min(o + 9, s.size())));
        head = s.substr(0, o);
    } else if (w != std::string::npos && o != std::string::npos) {
        const std::size_t from = std::min(w + 6, s.size());
        wherePart = o > from ? s.substr(from, o - from) : std::string();
        orderPart = withoutFinalBreak(s.substr(std::min(o + 9, s.size())));
        head = s.substr(0, w);
    }
    std::string statement = head;
    if (!wherePart.empty()) statement += " where " + text::trimmedOfControls(wherePart);
    const std::string quoted = quotedName(field);
    // The comment inside the SQL is part of the mark looked for: an ascending order that the
    // caller wrote without it does not count as ascending here.
    const bool ascending = s.find(" order by " + quoted + " ASC /* ORDER ASC */") != std::string::npos;
    if (orderPart != quoted)
        statement += " order by " + quoted + (ascending ? " DESC /* ORDER DESC */" : " ASC /* ORDER ASC */");
    return statement;
}

TF_PesquisaGlobal::TF_PesquisaGlobal(QWidget* parent) : QDialog(parent) {
    setObjectName("F_PesquisaGlobal");
    // The order matters: buildMenus attaches actions to the grid made by build, and retranslateUi
    // sets texts on the widgets and actions of both.
    build();
    buildMenus();
    retranslateUi();
    resize(600, 400);
}

// The model listens to the query: it goes first.
TF_PesquisaGlobal::~TF_PesquisaGlobal() {
    // The grid is a child widget and outlives the members, so it lets go of the model before the
    // model is destroyed. The explicit reset is needed because query_ is declared after
    // DataSource1 and would otherwise be destroyed ahead of it.
    DBGrid1->setModel(nullptr);
    DataSource1.reset();
}

void TF_PesquisaGlobal::build() {
    auto* toolBar = new QToolBar(this);
    toolBar->setObjectName("ToolBar1");
    toolBar->setStyleSheet("QToolBar { background: white; border: none; } QToolButton { min-width: 70px; }");
    B_OK = new QToolButton(toolBar);
    B_Cancela = new QToolButton(toolBar);
    B_Localiza = new QToolButton(toolBar);
    B_OK->setObjectName("B_OK");
    B_Cancela->setObjectName("B_Cancela");
    B_Localiza->setObjectName("B_Localiza");
    for (QToolButton* button : {B_OK, B_Cancela, B_Localiza}) toolBar->addWidget(button);
    Panel1 = new QFrame(this);
    Panel1->setObjectName("Panel1");
    Word_Search = new QLineEdit(Panel1);
    Word_Search->setObjectName("Word_Search");
    Word_Search->setContextMenuPolicy(Qt::CustomContextMenu);
    containsRadio = new QRadioButton(Panel1);
    containsRadio->setObjectName("containsRadio");
    // Radio buttons with the same parent exclude one another, so one of the three stays chosen
    // from here on.
    containsRadio->setChecked(true);
    startsRadio = new QRadioButton(Panel1);
    startsRadio->setObjectName("startsRadio");
    endsRadio = new QRadioButton(Panel1);
    endsRadio->setObjectName("endsRadio");
    auto* bar = new QHBoxLayout(Panel1);
    bar->setContentsMargins(6, 4, 6, 4);
    bar->addWidget(Word_Search, 1);
    for (QRadioButton* radio : {containsRadio, startsRadio, endsRadio}) bar->addWidget(radio);
    DBGrid1 = new ui::DbGrid(this);
    DBGrid1->setObjectName("DBGrid1");
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    DBGrid1->verticalHeader()->hide();
    QFont titles = DBGrid1->horizontalHeader()->font();
    titles.setBold(true);
    DBGrid1->horizontalHeader()->setFont(titles);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolBar);
    layout->addWidget(Panel1);
    layout->addWidget(DBGrid1, 1);
    connect(B_OK, &QToolButton::clicked, this, [this] { done(QDialog::Accepted); });
    connect(B_Cancela, &QToolButton::clicked, this, [this] { done(QDialog::Rejected); });
    connect(B_Localiza, &QToolButton::clicked, this, ui::guarded([this] { B_LocalizaClick(); }));
    // Goes through the button, so a double click takes the same path as OK.
    connect(DBGrid1, &QTableView::doubleClicked, this, [this] { B_OK->click(); });
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this,
            ui::guarded([this](int column) { OrdenaGridTitulo(DBGrid1, column); }));
}

// The grid's three shortcuts work only while the grid has the focus.
void TF_PesquisaGlobal::buildMenus() {
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName("PopupMenu1");
    // OK1 gets no shortcut of its own; Enter reaches it through keyPressEvent.
    OK1 = PopupMenu1->addAction(QString());
    OK1->setObjectName("OK1");
    Cancela1 = PopupMenu1->addAction(QString());
    Cancela1->setObjectName("Cancela1");
    Cancela1->setShortcut(Qt::Key_Escape);
    Pesquisar1 = PopupMenu1->addAction(QString());
    Pesquisar1->setObjectName("Pesquisar1");
    Pesquisar1->setShortcut(Qt::Key_F3);
    for (QAction* action : {Cancela1, Pesquisar1}) {
        action->setShortcutContext(Qt::WidgetShortcut);
        // A shortcut with widget context fires only for a widget that holds the action, so being
        // in the popup menu alone would not be enough.
        DBGrid1->addAction(action);
    }
    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName("PopupMenu2");
    Pesquisar2 = PopupMenu2->addAction(QString());
    Pesquisar2->setObjectName("Pesquisar2");
    connect(OK1, &QAction::triggered, this, [this] { B_OK->click(); });
    connect(Cancela1, &QAction::triggered, this, [this] { B_Cancela->click(); });
    connect(Pesquisar1, &QAction::triggered, this, ui::guarded([this] { B_LocalizaClick(); }));
    // Unlike Pesquisar1, this one leaves the search bar and moves to the grid, so that a second
    // Enter accepts the current row.
    connect(Pesquisar2, &QAction::triggered, this, ui::guarded([this] {
                B_LocalizaClick();
                DBGrid1->setFocus();
            }));
    // A scroll area reports the menu position in its viewport's coordinates, hence the mapping
    // through the viewport; the line edit below maps its own.
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(at)); });
    connect(Word_Search, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu2->popup(Word_Search->mapToGlobal(at)); });
}

void TF_PesquisaGlobal::retranslateUi() {
    setWindowTitle(tr("Pesquisa"));
    B_OK->setText(tr("&OK"));
    B_Cancela->setText(tr("&Cancela"));
    B_Localiza->setText(tr("&Localizar"));
    containsRadio->setText(tr("Conteúdo"));
    startsRadio->setText(tr("Iniciado por"));
    endsRadio->setText(tr("Finalizado por"));
    // Text after the tab is merely displayed in the menu's shortcut column and binds no key.
    OK1->setText(tr("OK") + "\tEnter");
    Cancela1->setText(tr("Cancela") + "\tEsc");
    Pesquisar1->setText(tr("&Localizar") + "\tF3");
    Pesquisar2->setText(tr("Localizar") + "\tEnter");
}

void TF_PesquisaGlobal::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) retranslateUi();
    QDialog::changeEvent(event);
}

// Takes Enter away from QDialog, which would press a default button. In the search bar Enter
// searches, in the grid it accepts, and with the focus elsewhere it is swallowed. Other keys,
// Escape among them, keep QDialog's handling.
void TF_PesquisaGlobal::keyPressEvent(QKeyEvent* event) {
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) {
        QDialog::keyPressEvent(event);
        return;
    }
    QWidget* focus = focusWidget();
    if (focus != nullptr && (focus == Panel1 || Panel1->isAncestorOf(focus)))
        Pesquisar2->trigger();
    else if (focus == DBGrid1)
        OK1->trigger();
    event->accept();
}

// The first result wins until Open resets decided_: if Accepted is followed by a late Rejected,
// the dialog still finishes as Accepted.
void TF_PesquisaGlobal::done(int result) {
    if (!decided_) {
        decided_ = true;
        modalResult_ = result;
    }
    QDialog::done(modalResult_);
}

db::Dataset& TF_PesquisaGlobal::Query() {
    if (!query_) query_ = std::make_unique<db::Dataset>(data::connectionFor(data::kDataBase));
    return *query_;
}

// The statement and parameter values the caller gave move to a query on the
// connection Data_Base has now (the dialog outlives DBSync's hand-over).
void TF_PesquisaGlobal::attachQuery() {
    const std::shared_ptr<db::Connection> current = data::connectionFor(data::kDataBase);
    // On an unchanged connection the query stays as it is, together with its model.
    if (query_ && query_->query().connectionPtr() == current) return;
    const std::vector<std::string> lines = Query().query().lines();
    const std::vector<db::Parameter> values = Query().query().params();
    // The old model refers to the old dataset, so grid and model are released before query_ is
    // replaced.
    DBGrid1->setModel(nullptr);
    DataSource1.reset();
    query_ = std::make_unique<db::Dataset>(current);
    query_->query().lines() = lines;
    // Values are put back by name once the lines are in place; a name the new query does not have
    // is skipped.
    for (const db::Parameter& saved : values)
        if (query_->query().hasParam(saved.name)) query_->query().param(saved.name) = saved;
}

// Runs the dialog and returns one field of the accepted row, or null when it is cancelled or the
// grid is empty. The caller must have written the statement beforehand.
db::Value TF_PesquisaGlobal::Open() {
    decided_ = false;
    modalResult_ = QDialog::Rejected;
    try {
        attachQuery();
        const int shown = ui::prompter().exec(*this);
        // Falls back on the prompter's own return value when the dialog ended without passing
        // through done.
        const int result = decided_ ? modalResult_ : shown;
        decided_ = true;
        db::Value value = db::Value::null();
        if (result == QDialog::Accepted && Query().active() && !Query().isEmpty()) {
            Results.clear();
            for (std::size_t field = 0; field < Query().fieldCount(); ++field)
                Results.push_back(Query().value(field));
            // ResultField counts from 1 and fields from 0, so ResultField 2 reads the field at
            // index 1. It must name an existing field.
            value = Query().value(static_cast<std::size_t>(ResultField - 1));
        }
        Query().close();
        return value;
    } catch (...) {
        // Settles the outcome and closes the query before passing the error on, so that no open
        // query is left behind.
        decided_ = true;
        if (query_) query_->close();
        throw;
    }
}

// With three kept values, 1 to 3 return them; 0 and 4 give null, as does any index before the
// first accepted row.
db::Value TF_PesquisaGlobal::GetResults(int index) const {
    if (index < 1 || static_cast<std::size_t>(index) > Results.size()) return db::Value::null();
    return Results[static_cast<std::size_t>(index - 1)];
}

void TF_PesquisaGlobal::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    ui::guarded([this] { FormShow(); })();
}

// Runs at each showing. The text is cleared before it is bound, so the first rows are not limited
// by an earlier search, and the model comes last because it takes its columns from the open query.
void TF_PesquisaGlobal::FormShow() {
    Word_Search->clear();
    Panel1->setVisible(WordSearch);
    Pesquisar1->setEnabled(WordSearch);
    bindSearchText();
    reopen();
    showModel();
    if (WordSearch)
        Word_Search->setFocus();
    else
        DBGrid1->setFocus();
}

// An empty text matches everything ("%%", "%"). The statement compares with LIKE.
void TF_PesquisaGlobal::bindSearchText() {
    // A statement without the parameter is left alone and opens unfiltered.
    if (!Query().query().hasParam(kWordSearch)) return;
    // Typing " silva " with the first radio button binds "%SILVA%". As the text is upper-cased,
    // the caller's statement has to compare it with upper-case data.
    const std::string text = Word_Search->text().trimmed().toUpper().toStdString();
    const std::string pattern = startsRadio->isChecked() ? text + "%"
                                : endsRadio->isChecked() ? "%" + text
                                                         : "%" + text + "%";
    Query().query().bindString(kWordSearch, likePattern(pattern, Query().query().connection().backend()));
}

// The query runs again only when opened anew, which is what makes a changed parameter value take
// effect.
void TF_PesquisaGlobal::reopen() {
    WaitCursor wait;
    Query().close();
    Query().open();
}

void TF_PesquisaGlobal::showModel() {
    std::vector<ui::ColumnBinding> bindings;
    // The field label serves both as the field to read and as the column title.
    for (std::size_t i = 0; i < Query().fieldCount(); ++i)
        bindings.push_back({Query().fieldLabel(i), QString::fromStdString(Query().fieldLabel(i))});
    DBGrid1->setModel(nullptr);
    DataSource1.reset();
    DataSource1 = std::make_unique<ui::DatasetModel>(Query(), std::move(bindings));
    DataSource1->setObjectName("DataSource1");
    DBGrid1->setModel(DataSource1.get());
    DBGrid1->resizeColumnsToContents();
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    // setModel gives the grid a new selection model, so this connection must be made after it and
    // again for each new model.
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid() && Query().active())
                    Query().moveTo(static_cast<std::size_t>(current.row()));
            });
    if (!Query().isEmpty()) DBGrid1->setCurrentIndex(DataSource1->index(0, 0));
}

// Keeps the existing model, since a new search value changes the rows but not the columns.
void TF_PesquisaGlobal::B_LocalizaClick() {
    bindSearchText();
    reopen();
    if (!Query().isEmpty()) DBGrid1->setCurrentIndex(DataSource1->index(0, 0));
}

// A statement that does not open after the re-sort is put back as it was.
void TF_PesquisaGlobal::OrdenaGridTitulo(ui::DbGrid* grid, int column) {
    db::Dataset* dataset = grid != nullptr ? datasetOfView(*grid) : nullptr;
    auto* model = grid != nullptr ? qobject_cast<ui::DatasetModel*>(grid->model()) : nullptr;
    if (dataset == nullptr || model == nullptr || column < 0 || column >= model->columnCount()) return;
    WaitCursor wait;
    db::Query& query = dataset->query();
    std::string text;
    // Joins the lines into one text, because a clause may start on one line and go on in the next;
    // the result goes back as a single line.
    for (const std::string& line : query.lines()) text += line + "\n";
    const std::vector<std::string> previous = query.lines();
    // Copies taken before the text changes: the values are needed for the re-sorted statement and
    // again if the old one has to return.
    const std::vector<db::Parameter> values = query.params();
    query.lines() = {titleSortedStatement(text, model->column(column).field)};
    for (const db::Parameter& saved : values)
        if (query.hasParam(saved.name)) query.param(saved.name) = saved;
    try {
        dataset->close();
        dataset->open();
    } catch (const std::exception&) {
        ui::showMessage("Erro no filtro!", ui::MessageIcon::Critical, QString(), this);
        query.lines() = previous;
        for (const db::Parameter& saved : values)
            if (query.hasParam(saved.name)) query.param(saved.name) = saved;
        dataset->close();
        // A failure of this second opening is not caught here and reaches the guarded wrapper
        // around the title click.
        dataset->open();
    }
}

}  // namespace kirva::forms
