/*
 * Runs a modal search over a read-only grid and returns one field of the chosen row. Open wraps
 * the caller's SQL between marker lines, and openLines opens it before the dialog appears, since
 * the columns and the search list come from the open query. Searches and title clicks then edit a
 * copy of the statement's lines and hand it to reopenWith. The grid's current row moves the
 * dataset's cursor, from which openLines reads the result before closing.
 */
#include "forms/search/TF_PesquisaGlobal2.h"

#include <QHeaderView>
#include <QVBoxLayout>

#include "forms/search/WaitCursor.h"
#include "ui/UnhandledExceptions.h"

namespace kirva::forms {

TF_PesquisaGlobal2::TF_PesquisaGlobal2(QWidget* parent)
    : TF_PesquisaGlobal2(parent, "F_PesquisaGlobal2", "B_Pesquisa") {
    enterSearchesIn = Panel1;
    // Called here because B_Pesquisa must be set first; the protected constructor makes no such
    // call, so a class derived through it has to.
    retranslateUi();
}

TF_PesquisaGlobal2::TF_PesquisaGlobal2(QWidget* parent, const char* formName, const char* searchButtonName)
    : SearchDialog(parent, formName, searchButtonName) {
    B_Pesquisa = SearchButton;
    buildGrid();
}

// The grid, a child widget, outlives DataSource1, so it is detached first. In a destructor the
// virtual call reaches this class's version.
TF_PesquisaGlobal2::~TF_PesquisaGlobal2() { releaseModel(); }

void TF_PesquisaGlobal2::buildGrid() {
    DBGrid1 = new ui::DbGrid(this);
    DBGrid1->setObjectName("DBGrid1");
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->verticalHeader()->hide();
    QFont titles = DBGrid1->horizontalHeader()->font();
    titles.setBold(true);
    DBGrid1->horizontalHeader()->setFont(titles);
    DBGrid1->horizontalHeader()->setSectionsClickable(true);
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this,
            ui::guarded([this](int column) { DBGrid1TitleClick(column); }));
    connect(DBGrid1, &QTableView::doubleClicked, this, ui::guarded([this] { DBGrid1DblClick(); }));
    // Relies on SearchDialog having installed a QVBoxLayout; the stretch gives the grid the spare
    // height.
    static_cast<QVBoxLayout*>(layout())->addWidget(DBGrid1, 1);
}

void TF_PesquisaGlobal2::retranslateUi() {
    SearchDialog::retranslateUi();
    setWindowTitle(tr("Pesquisa"));
    B_Pesquisa->setText(tr("&Pesquisar"));
    B_Pesquisa->setToolTip(tr("Localiza um registro"));
}

QStringList TF_PesquisaGlobal2::operatorWords() const {
    // The order matters to callers: DefaultOperator counts from 1, so 1 means "Contendo" and 4
    // means "=". The first three words select LIKE in searchCondition and are therefore not
    // translated.
    return {"Contendo", "Iniciado", "Finalizado", "=", "<", "<=", ">", ">=", "<>"};
}

db::Value TF_PesquisaGlobal2::Open(const std::string& SQL, int ResultField, int DefaultField,
                                   int DefaultOperator, pgStyle Style) {
    // As a subquery, the SQL can have its own WHERE, and the search condition applies to its
    // result columns. It must be able to stand in parentheses, so it cannot end in a semicolon.
    return openLines({"SELECT * FROM (", SQL, ")", kWhereMarker, kOrderByMarker}, ResultField, DefaultField,
                     DefaultOperator, Style);
}

db::Value TF_PesquisaGlobal2::openLines(const std::vector<std::string>& lines, int ResultField,
                                        int DefaultField, int DefaultOperator, pgStyle Style) {
    try {
        attachQuery();
        Query().close();
        Query().query().lines() = lines;
        Query().open();
        showModel();
        wordSearch_ = Style == pgWordSearch;
        Panel1->setVisible(wordSearch_);
        SearchButton->setVisible(wordSearch_);
        Pesquisar1->setEnabled(wordSearch_);
        fillSearchColumns(fieldNames());
        // With five columns, DefaultField 2 selects index 1, while 9 selects nothing and the
        // fallback below takes the first column left after filtering.
        ComboBox1->setCurrentIndex(DefaultField - 1 < ComboBox1->count() ? DefaultField - 1 : -1);
        filterSearchColumns();
        if (ComboBox1->currentIndex() < 0 && ComboBox1->count() > 0) ComboBox1->setCurrentIndex(0);
        fillOperators(operatorWords(), DefaultOperator - 1);
        db::Value result = db::Value::null();
        // Read while the query is still open; ResultField 1 is the field at index 0.
        if (runModal() == QDialog::Accepted && !Query().isEmpty())
            result = Query().value(static_cast<std::size_t>(ResultField - 1));
        Query().close();
        return result;
    } catch (...) {
        closeQuery();
        throw;
    }
}

void TF_PesquisaGlobal2::releaseModel() {
    DBGrid1->setModel(nullptr);
    DataSource1.reset();
}

void TF_PesquisaGlobal2::showModel() {
    std::vector<ui::ColumnBinding> bindings;
    for (const std::string& name : fieldNames()) bindings.push_back({name, QString::fromStdString(name)});
    releaseModel();
    DataSource1 = std::make_unique<ui::DatasetModel>(Query(), std::move(bindings));
    DataSource1->setObjectName("DataSource1");
    DBGrid1->setModel(DataSource1.get());
    // Made anew for each model, because setModel replaces the selection model that sends the
    // signal.
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid() && Query().active())
                    Query().moveTo(static_cast<std::size_t>(current.row()));
            });
    QHeaderView* header = DBGrid1->horizontalHeader();
    if (bindings.size() > 3) {
        header->setSectionResizeMode(QHeaderView::Interactive);
        DBGrid1->resizeColumnsToContents();
    } else {
        header->setSectionResizeMode(QHeaderView::Stretch);
    }
    afterQueryOpen();
}

void TF_PesquisaGlobal2::afterQueryOpen() {
    if (DataSource1 == nullptr || Query().isEmpty()) return;
    // recNo is used directly as a row index, so it counts from 0.
    DBGrid1->setCurrentIndex(DataSource1->index(static_cast<int>(Query().recNo()), 0));
}

void TF_PesquisaGlobal2::showEvent(QShowEvent* event) {
    SearchDialog::showEvent(event);
    FormShow();
}

void TF_PesquisaGlobal2::FormShow() {
    // isVisibleTo asks about the search bar relative to the dialog, so a hidden Panel1 keeps the
    // focus away from it.
    if (Word_Search->isVisibleTo(this) && Word_Search->isEnabled()) Word_Search->setFocus();
}

void TF_PesquisaGlobal2::B_PesquisaClick() { search(); }

void TF_PesquisaGlobal2::search() {
    WaitCursor wait;
    std::vector<std::string> lines = Query().query().lines();
    const SearchCondition condition = searchLine();
    // Replaces the clause of the previous search instead of adding to it; the typed value is
    // passed separately to reopenWith.
    placeSearchClause(lines, condition.sql);
    reopenWith(lines, condition.value);
    afterSearch();
}

void TF_PesquisaGlobal2::afterSearch() {
    if (Query().isEmpty()) return;
    // Selecting row 0 sends no change signal if it is already current, so the dataset is moved
    // explicitly.
    Query().first();
    DBGrid1->setCurrentIndex(DataSource1->index(0, 0));
}

// Always ascending on the clicked column; the search clause stays.
void TF_PesquisaGlobal2::DBGrid1TitleClick(int column) {
    if (DataSource1 == nullptr || column < 0 || column >= DataSource1->columnCount()) return;
    std::vector<std::string> lines = Query().query().lines();
    placeTitleOrder(lines, DataSource1->column(column).field);
    // The kept search clause still needs its value, so it is read from the current query before
    // reopening. Before the first search there is no such parameter.
    const bool searched = Query().query().hasParam(kSearchParameter);
    reopenWith(lines, searched ? Query().query().param(kSearchParameter).value.asString() : std::string());
}

void TF_PesquisaGlobal2::DBGrid1DblClick() {
    // A double click on an empty grid must not accept, as there is no row to return.
    if (Query().active() && !Query().isEmpty()) B_OK->click();
}

}  // namespace kirva::forms
