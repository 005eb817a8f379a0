/*
 * Builds the window shared by the word searches, turns its search bar into a SQL condition and
 * runs changed statements on a query the dialog owns. searchLine reads the widgets; reopenWith
 * swaps a statement in and calls afterQueryOpen once it is open. Buttons, menu entries and keys
 * lead to the same virtual handlers, which subclasses extend. Closing passes through done, where
 * the first call fixes the result, and runModal arms that decision anew for each showing.
 */
#include "forms/search/SearchDialog.h"

#include <QContextMenuEvent>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

#include "data/DataBase.h"
#include "forms/search/WaitCursor.h"
#include "ui/Prompter.h"
#include "ui/UnhandledExceptions.h"

namespace kirva::forms {

namespace {

QToolButton* toolButton(QToolBar* bar, const char* name) {
    auto* button = new QToolButton(bar);
    button->setObjectName(name);
    button->setAutoRaise(true);
    button->setFixedHeight(26);
    bar->addWidget(button);
    return button;
}

}  // namespace

// The captions of B_OK, B_Cancela, the radio buttons and the menus stay empty here; retranslateUi
// sets them. It is virtual, and a call from this constructor would not reach a subclass's
// override.
SearchDialog::SearchDialog(QWidget* parent, const char* formName, const char* searchButtonName)
    : QDialog(parent) {
    setObjectName(formName);
    buildToolBar(searchButtonName);
    buildSearchBar();
    buildMenus();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel_ToolBar);
    layout->addWidget(Panel1);
    // By default Enter searches only from the text box; a subclass can point this at a wider
    // widget such as Panel1.
    enterSearchesIn = Word_Search;
    resize(640, 420);
}

SearchDialog::~SearchDialog() = default;

void SearchDialog::buildToolBar(const char* searchButtonName) {
    Panel_ToolBar = new QFrame(this);
    Panel_ToolBar->setObjectName("Panel_ToolBar");
    Panel_ToolBar->setAutoFillBackground(true);
    QPalette white = Panel_ToolBar->palette();
    white.setColor(QPalette::Window, Qt::white);
    Panel_ToolBar->setPalette(white);
    Panel_ToolBar->setFrameShape(QFrame::StyledPanel);
    ToolBar1 = new QToolBar(Panel_ToolBar);
    ToolBar1->setObjectName("ToolBar1");
    ToolBar1->setStyleSheet("QToolBar { background: white; border: none; } QToolButton { min-width: 70px; }");
    B_OK = toolButton(ToolBar1, "B_OK");
    B_Cancela = toolButton(ToolBar1, "B_Cancela");
    ToolBar1->addSeparator()->setObjectName("ToolButton1");
    SearchButton = toolButton(ToolBar1, searchButtonName);
    auto* layout = new QHBoxLayout(Panel_ToolBar);
    layout->setContentsMargins(0, 2, 0, 2);
    layout->addWidget(ToolBar1);
    // The lambdas call the virtual handlers at click time, so a subclass's override runs although
    // the connection is made while the base class is being constructed.
    connect(B_OK, &QToolButton::clicked, this, ui::guarded([this] { B_OKClick(); }));
    connect(B_Cancela, &QToolButton::clicked, this, ui::guarded([this] { B_CancelaClick(); }));
    connect(SearchButton, &QToolButton::clicked, this, ui::guarded([this] { SearchClick(); }));
}

void SearchDialog::buildSearchBar() {
    Panel1 = new QFrame(this);
    Panel1->setObjectName("Panel1");
    ComboBox1 = new QComboBox(Panel1);
    ComboBox1->setObjectName("ComboBox1");
    ComboBox1->setMinimumWidth(140);
    ComboBox2 = new QComboBox(Panel1);
    ComboBox2->setObjectName("ComboBox2");
    Word_Search = new QLineEdit(Panel1);
    Word_Search->setObjectName("Word_Search");
    // Replaces the line edit's own editing menu by a signal, which buildMenus connects to
    // PopupMenu2.
    Word_Search->setContextMenuPolicy(Qt::CustomContextMenu);
    // The three radio buttons exclude each other because they share the parent Panel1; under
    // separate parents several could be checked at once.
    RadioMaiuscula = new QRadioButton(Panel1);
    RadioMaiuscula->setObjectName("RadioMaiuscula");
    RadioMaiuscula->setChecked(true);
    RadioMinuscula = new QRadioButton(Panel1);
    RadioMinuscula->setObjectName("RadioMinuscula");
    RadioIdentico = new QRadioButton(Panel1);
    RadioIdentico->setObjectName("RadioIdentico");
    auto* layout = new QHBoxLayout(Panel1);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->addWidget(ComboBox1);
    layout->addWidget(ComboBox2);
    layout->addWidget(Word_Search, 1);
    layout->addWidget(RadioMaiuscula);
    layout->addWidget(RadioMinuscula);
    layout->addWidget(RadioIdentico);
}

// Enter is not a shortcut here: which action it runs depends on the focus
// (see keyPressEvent), so it is only shown in the menus.
void SearchDialog::buildMenus() {
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName("PopupMenu1");
    Pesquisar1 = PopupMenu1->addAction(QString());
    Pesquisar1->setObjectName("Pesquisar1");
    Pesquisar1->setShortcut(Qt::Key_F3);
    Pesquisar1->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    PopupMenu1->addSeparator();
    OK1 = PopupMenu1->addAction(QString());
    OK1->setObjectName("OK1");
    Cancela1 = PopupMenu1->addAction(QString());
    Cancela1->setObjectName("Cancela1");
    Cancela1->setShortcut(Qt::Key_Escape);
    Cancela1->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // The actions are added to the dialog as well as to the menu so that F3 and Esc work from any
    // of its child widgets while the menu is closed.
    addAction(Pesquisar1);
    addAction(Cancela1);
    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName("PopupMenu2");
    Localizar1 = PopupMenu2->addAction(QString());
    Localizar1->setObjectName("Localizar1");
    connect(Pesquisar1, &QAction::triggered, this, ui::guarded([this] {
                if (Pesquisar1->isEnabled()) SearchClick();
            }));
    // Goes through the button's click, which does nothing while the button is disabled, so the
    // menu entry and the Enter key respect the button's state.
    connect(OK1, &QAction::triggered, this, [this] { B_OK->click(); });
    connect(Cancela1, &QAction::triggered, this, [this] { B_Cancela->click(); });
    connect(Localizar1, &QAction::triggered, this, ui::guarded([this] {
                SearchClick();
                // The search handler may have closed the dialog; then the focus is left alone.
                if (isVisible() && gridWidget() != nullptr) gridWidget()->setFocus();
            }));
    connect(Word_Search, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu2->popup(Word_Search->mapToGlobal(at)); });
}

void SearchDialog::retranslateUi() {
    B_OK->setText(tr("&OK"));
    B_Cancela->setText(tr("&Cancela"));
    RadioMaiuscula->setText(tr("&Maiúsculas"));
    RadioMinuscula->setText(tr("Mi&núsculas"));
    RadioIdentico->setText(tr("&Idêntico"));
    // Text after the tab appears in the menu's shortcut column.
    Pesquisar1->setText(tr("&Localizar") + "\tF3");
    OK1->setText(tr("OK") + "\tEnter");
    Cancela1->setText(tr("Cancela") + "\tEsc");
    Localizar1->setText(tr("Localizar") + "\tEnter");
    // The item data keeps the untranslated word, so a caption can be translated again after each
    // language change and selectedOperator does not depend on the language.
    for (int i = 0; i < ComboBox2->count(); ++i)
        ComboBox2->setItemText(i, tr(ComboBox2->itemData(i).toString().toUtf8().constData()));
}

void SearchDialog::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) retranslateUi();
    QDialog::changeEvent(event);
}

void SearchDialog::contextMenuEvent(QContextMenuEvent* event) { PopupMenu1->popup(event->globalPos()); }

// A menu shortcut of the focused control or of a parent wins: Enter in the
// search box (or bar) searches and moves to the grid, Enter elsewhere accepts.
void SearchDialog::keyPressEvent(QKeyEvent* event) {
    // Return is the main key and Enter the one on the keypad. Neither is passed to QDialog, which
    // would press a default button instead.
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) {
        QDialog::keyPressEvent(event);
        return;
    }
    QWidget* focus = focusWidget();
    const bool inSearch = focus != nullptr && enterSearchesIn != nullptr &&
                          (focus == enterSearchesIn || enterSearchesIn->isAncestorOf(focus));
    // With the search bar hidden, Enter accepts even if the focus is still recorded inside it.
    if (inSearch && !Panel1->isHidden())
        Localizar1->trigger();
    else
        OK1->trigger();
    event->accept();
}

void SearchDialog::B_OKClick() { done(QDialog::Accepted); }

void SearchDialog::B_CancelaClick() { done(QDialog::Rejected); }

// The first close decides the result (a handler that accepts while the
// dialog shows, or whoever closes it afterwards).
void SearchDialog::done(int result) {
    if (!decided_) {
        decided_ = true;
        // Stored before closedWithoutOk runs, so an override already sees the final result.
        ModalResult = result;
        if (result != QDialog::Accepted) closedWithoutOk();
    }
    // Passes the stored result, not the argument: a reject that follows an accept still ends as
    // Accepted.
    QDialog::done(ModalResult);
}

int SearchDialog::runModal() {
    // The same dialog object can be shown repeatedly; without this reset the previous run's result
    // would stand.
    decided_ = false;
    ModalResult = QDialog::Rejected;
    const int shown = ui::prompter().exec(*this);
    // If the prompter returned without done having been called, its own return value counts.
    const int result = decided_ ? ModalResult : shown;
    decided_ = true;  // closes after the run do not decide anything any more
    return result;
}

void SearchDialog::fillOperators(const QStringList& words, int preselected) {
    ComboBox2->clear();
    for (const QString& word : words) ComboBox2->addItem(tr(word.toUtf8().constData()), word);
    // Adding the first item to an empty combo box selects it, so an index out of range has to
    // clear the selection explicitly. With three words, 0 to 2 select one, while -1 or 3 leave
    // selectedOperator empty.
    ComboBox2->setCurrentIndex(preselected >= 0 && preselected < ComboBox2->count() ? preselected : -1);
}

void SearchDialog::fillSearchColumns(const std::vector<std::string>& names) {
    ComboBox1->clear();
    for (const std::string& name : names) ComboBox1->addItem(QString::fromStdString(name));
}

db::Dataset& SearchDialog::Query() {
    if (!query_) {
        query_ = std::make_unique<db::Dataset>(data::connectionFor(data::kDataBase));
        query_->setCachedUpdates(true);  // selection marks live in memory only
    }
    return *query_;
}

// Keeps the dataset while the connection is still the same object. Otherwise the old dataset goes,
// together with its statement and rows, and Query() makes an empty one on the current connection.
// releaseModel has to come before the reset, or a view could still refer to a destroyed dataset.
void SearchDialog::attachQuery() {
    const std::shared_ptr<db::Connection> current = data::connectionFor(data::kDataBase);
    if (query_ && query_->query().connectionPtr() == current) return;
    releaseModel();
    query_.reset();
    Query();
}

void SearchDialog::closeQuery() {
    // Tests the pointer itself, because Query() would create a dataset just to close it.
    if (query_) query_->close();
}

std::vector<std::string> SearchDialog::fieldNames() {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < Query().fieldCount(); ++i) names.push_back(Query().fieldLabel(i));
    return names;
}

QString SearchDialog::selectedOperator() const { return ComboBox2->currentData().toString(); }

// Upper case is the fallback when neither of the other two buttons is checked.
LetterCase SearchDialog::letterCase() const {
    if (RadioMinuscula->isChecked()) return LetterCase::Lower;
    if (RadioIdentico->isChecked()) return LetterCase::Identical;
    return LetterCase::Upper;
}

// Column and value get the same letter case, or they would not match. With upper case,
// \"Contendo\" and the text \"ana\" on a text column, the SQL is Upper(column) LIKE and the
// parameter, and the value is %ANA%.
SearchCondition SearchDialog::searchLine() const {
    const LetterCase mode = letterCase();
    const SearchCondition condition =
        Predicado(selectedOperator(), applyLetterCase(Word_Search->text(), mode));
    const std::string field = ComboBox1->currentText().toStdString();
    // Reads query_ directly, since this const method cannot call Query(). A column that is not
    // found, or a missing query, counts as text and gets no conversion.
    const int index = query_ ? query_->fieldIndex(field) : -1;
    const db::ColumnClass columnClass =
        index >= 0 ? query_->columnClass(static_cast<std::size_t>(index)) : db::ColumnClass::Text;
    const bool like = isLikeOperator(selectedOperator());
    // Escaping depends on the backend, which is known only through an existing query; other
    // operators compare the value as typed.
    const std::string value = like && query_
                                  ? likePattern(condition.value, query_->query().connection().backend())
                                  : condition.value;
    return {columnExpression(field, mode, columnClass, like) + " " + condition.sql, value};
}

void SearchDialog::reopenWith(const std::vector<std::string>& lines, const std::string& searchValue) {
    WaitCursor wait;
    // Statement, value and open state are saved before anything changes, because the lines are
    // overwritten below and the catch block needs all three.
    const std::vector<std::string> previous = Query().query().lines();
    const bool previousHadValue = Query().query().hasParam(kSearchParameter);
    const std::string previousValue =
        previousHadValue ? Query().query().param(kSearchParameter).value.asString() : std::string();
    const bool wasOpen = Query().active();
    try {
        Query().close();
        Query().query().setStatementKept(false);  // a search's text is built for this search
        Query().query().lines() = lines;
        // A statement without the parameter, such as one that lists everything, is opened with
        // nothing bound.
        if (Query().query().hasParam(kSearchParameter))
            Query().query().bindString(kSearchParameter, searchValue);
        Query().open();
    } catch (...) {
        // Closed again before the old text returns, whichever step failed.
        Query().close();
        Query().query().lines() = previous;
        if (previousHadValue) Query().query().bindString(kSearchParameter, previousValue);
        // Rows come back only if the query was open before; otherwise just the statement and its
        // value are restored.
        if (wasOpen) {
            Query().open();
            afterQueryOpen();
        }
        throw;
    }
    // Stands outside the try block, so an exception from here does not roll back a search that has
    // already opened.
    afterQueryOpen();
}

}  // namespace kirva::forms
