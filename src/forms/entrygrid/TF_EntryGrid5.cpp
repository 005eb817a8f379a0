/*
 * Runs a list screen around one dataset, MainTable. The constructor builds the tool bar and menu
 * and hooks the dataset's events; the first show after a close runs FormShow, which opens the
 * criteria set, reads the user's restrictions and then opens MainTable. Its open, post and delete
 * events lead back to Ativa_Desativa_Botoes, which derives the state of buttons and menu items
 * from the rows and the restrictions. Sorting rewrites the tail of the query text and reopens it.
 * Closing ends in done, which drops the criteria set but leaves MainTable open.
 */
#include "forms/entrygrid/TF_EntryGrid5.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QScreen>
#include <QVBoxLayout>

#include "data/DataBase.h"
#include "data/DatabaseComponent.h"
#include "forms/EnclosingWidget.h"
#include "forms/WhitePanel.h"
#include "forms/entrygrid/ListingHook.h"
#include "forms/filter/CriteriaRows.h"
#include "forms/filter/TF_FiltroGlobal2.h"
#include "ui/CurrentRowLink.h"
#include "ui/DbGrid.h"
#include "ui/GridBandedTableView.h"
#include "ui/GridTableView.h"
#include "ui/UnhandledExceptions.h"

namespace kirva::forms {

namespace {

// The state a button was given, whatever its parents' state is.
bool enabledState(const QToolButton* button) { return !button->testAttribute(Qt::WA_ForceDisabled); }

}  // namespace

TF_EntryGrid5::TF_EntryGrid5(QWidget* parent)
    : QDialog(parent), MainTable(data::kDataBase), Q_Criterio_Filtro2("Data_base") {
    setObjectName("F_EntryGrid5");
    setWindowFlags(Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);
    buildToolBar();
    buildMenu();
    client_ = new QWidget(this);
    client_->setObjectName("ClientArea");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Template_Panel1);
    layout->addWidget(client_, 1);

    MainTable.setCachedUpdates(true);
    // The hooks call virtual handlers, so a descendant's override answers the event without
    // hooking the dataset again. The handlers set button and menu states, so the tool bar and menu
    // must already be built.
    MainTable.afterOpen = [this](db::Dataset&) { MainTableAfterOpen(); };
    MainTable.afterPost = [this](db::Dataset&) { MainTableAfterPost(); };
    MainTable.afterDelete = [this](db::Dataset&) { MainTableAfterDelete(); };
    prepareCriteriaDataset(Q_Criterio_Filtro2);
    if (auto* database = data::DatabaseComponent::forAlias(data::kDataBase))
        closeListener_ = database->addCloseListener([this] {
            MainTable.close();
            Q_Criterio_Filtro2.close();
        });
    // The filter sits on the application because one on the form itself would not see keys sent to
    // the child controls.
    qApp->installEventFilter(this);
    resize(640, 420);
    retranslateUi();
}

TF_EntryGrid5::~TF_EntryGrid5() {
    qApp->removeEventFilter(this);
    if (auto* database = data::DatabaseComponent::forAlias(data::kDataBase))
        database->removeCloseListener(closeListener_);
    // A descendant's event handlers are gone by now: closing MainTable must not
    // call back into them.
    for (auto* event :
         {&MainTable.afterOpen, &MainTable.afterScroll, &MainTable.onNewRecord, &MainTable.beforePost,
          &MainTable.afterPost, &MainTable.afterDelete, &MainTable.onStateChange})
        *event = nullptr;
    FormDestroy();
}

// Appends to the layout of ToolBar1, so the order of the calls in buildToolBar is the order on
// screen.
QToolButton* TF_EntryGrid5::addButton(const char* name) {
    auto* button = new QToolButton(ToolBar1);
    button->setObjectName(name);
    button->setAutoRaise(true);
    button->setFixedSize(65, 26);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    ToolBar1->layout()->addWidget(button);
    return button;
}

QFrame* TF_EntryGrid5::addSeparator(const char* name, int width, bool line) {
    auto* separator = new QFrame(ToolBar1);
    separator->setObjectName(name);
    separator->setFixedWidth(width);
    if (line) {
        separator->setFrameShape(QFrame::VLine);
        separator->setFrameShadow(QFrame::Sunken);
    }
    ToolBar1->layout()->addWidget(separator);
    return separator;
}

void TF_EntryGrid5::buildToolBar() {
    Template_Panel1 = new QFrame(this);
    Template_Panel1->setObjectName("Template_Panel1");
    Template_Panel1->setFixedHeight(41);
    Panel_ToolBar = whitePanel(Template_Panel1, "Panel_ToolBar");
    Panel_TopToolBar = whitePanel(Panel_ToolBar, "Panel_TopToolBar");
    Panel_TopToolBar->setFixedHeight(5);
    ToolBar1 = whitePanel(Panel_ToolBar, "ToolBar1");
    ToolBar1->setStyleSheet("QToolButton { color: navy; font-weight: bold; }");
    // This layout must exist before the first addSeparator or addButton, which reach it through
    // ToolBar1->layout().
    auto* buttons = new QHBoxLayout(ToolBar1);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(0);
    Bevel_Panel = new QFrame(Panel_ToolBar);
    Bevel_Panel->setObjectName("Bevel_Panel");
    Bevel_Panel->setFrameShape(QFrame::HLine);
    Bevel_Panel->setFrameShadow(QFrame::Sunken);

    Template_Separator1 = addSeparator("Template_Separator1", 5, false);
    B_Novo = addButton("B_Novo");
    B_Altera = addButton("B_Altera");
    B_Exclui = addButton("B_Exclui");
    Template_Separator2 = addSeparator("Template_Separator2", 8, true);
    B_Localiza = addButton("B_Localiza");
    B_Pesquisa_Principal = addButton("B_Pesquisa_Principal");
    // An explicit hide outlasts the showing of the form: the button appears only after an explicit
    // show.
    B_Pesquisa_Principal->hide();
    B_Filtro = addButton("B_Filtro");
    B_Print = addButton("B_Print");
    Template_Separator3 = addSeparator("Template_Separator3", 8, true);
    B_Sair = addButton("B_Sair");
    // The stretch takes up the spare width, so the buttons stay together at the start of the bar.
    buttons->addStretch(1);

    auto* toolBarLayout = new QVBoxLayout(Panel_ToolBar);
    toolBarLayout->setContentsMargins(0, 0, 0, 0);
    toolBarLayout->setSpacing(0);
    toolBarLayout->addWidget(Panel_TopToolBar);
    toolBarLayout->addWidget(ToolBar1, 1);
    toolBarLayout->addWidget(Bevel_Panel);
    auto* panelLayout = new QVBoxLayout(Template_Panel1);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->addWidget(Panel_ToolBar);

    connect(B_Altera, &QToolButton::clicked, this, ui::guarded([this] { B_AlteraClick(); }));
    connect(B_Exclui, &QToolButton::clicked, this, ui::guarded([this] { B_ExcluiClick(); }));
    connect(B_Localiza, &QToolButton::clicked, this, ui::guarded([this] { B_LocalizaClick(); }));
    connect(B_Filtro, &QToolButton::clicked, this, ui::guarded([this] { B_FiltroClick(); }));
    connect(B_Print, &QToolButton::clicked, this, ui::guarded([this] { B_PrintClick(); }));
    connect(B_Sair, &QToolButton::clicked, this, ui::guarded([this] { B_SairClick(); }));
}

void TF_EntryGrid5::buildMenu() {
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName("PopupMenu1");
    // The handler is a pointer to a virtual member, and calling it through this still picks a
    // descendant's override. The action goes into the menu and onto the form; the second is what
    // makes the shortcut work while the menu is closed, as long as the focus is within this form.
    auto item = [this](const char* name, const QKeySequence& shortcut, void (TF_EntryGrid5::*handler)()) {
        QAction* action = PopupMenu1->addAction(QString());
        action->setObjectName(name);
        action->setShortcut(shortcut);
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(action);
        connect(action, &QAction::triggered, this, ui::guarded([this, handler] { (this->*handler)(); }));
        return action;
    };
    Novo1 = item("Novo1", QKeySequence(Qt::Key_Insert), &TF_EntryGrid5::Novo1Click);
    Altera1 = item("Altera1", QKeySequence(Qt::ALT | Qt::Key_Return), &TF_EntryGrid5::Altera1Click);
    Exclui1 = item("Exclui1", QKeySequence(Qt::CTRL | Qt::Key_Delete), &TF_EntryGrid5::Exclui1Click);
    N1 = PopupMenu1->addSeparator();
    N1->setObjectName("N1");
    Filtro1 = item("Filtro1", QKeySequence(Qt::CTRL | Qt::Key_F), &TF_EntryGrid5::Filtro1Click);
    Imprime1 = item("Imprime1", QKeySequence(Qt::CTRL | Qt::Key_P), &TF_EntryGrid5::Imprime1Click);
    N2 = PopupMenu1->addSeparator();
    N2->setObjectName("N2");
    Sair1 = item("Sair1", QKeySequence(Qt::ALT | Qt::Key_F4), &TF_EntryGrid5::Sair1Click);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(mapToGlobal(at)); });
}

void TF_EntryGrid5::retranslateUi() {
    setWindowTitle(tr("EntryGrid5"));
    // The table is built anew on each call, so tr() answers in the language active now. Pairing a
    // button with its menu twin gives both the same caption; a null twin means that the menu has
    // no such item.
    const struct {
        QToolButton* button;
        QAction* twin;
        QString caption;
        QString hint;
    } texts[] = {
        {B_Novo, Novo1, tr("&Novo"), tr("Cria um novo registro")},
        {B_Altera, Altera1, tr("&Altera"), tr("Altera o registro corrente")},
        {B_Exclui, Exclui1, tr("&Exclui"), tr("Exclui o registro corrente")},
        {B_Localiza, nullptr, tr("&Localiza"), tr("Localiza um registro")},
        {B_Pesquisa_Principal, nullptr, tr("&Pesquisa"), tr("Localiza um registro")},
        {B_Filtro, Filtro1, tr("&Filtro"), tr("Filtra os dados")},
        {B_Print, Imprime1, tr("&Imprime"), tr("Imprime relatório de conferência")},
        {B_Sair, Sair1, tr("&Sair"), tr("Fechar a janela")},
    };
    for (const auto& t : texts) {
        t.button->setText(t.caption);
        t.button->setToolTip(t.hint);
        t.button->setStatusTip(t.hint);
        if (t.twin != nullptr) t.twin->setText(t.caption);
    }
}

// A second call destroys the previous model, so a pointer returned earlier is no longer valid and
// the grids need the new one.
ui::DatasetModel* TF_EntryGrid5::setMainTableColumns(std::vector<ui::ColumnBinding> columns) {
    DS_MainTable = std::make_unique<ui::DatasetModel>(MainTable, std::move(columns));
    DS_MainTable->setObjectName("DS_MainTable");
    return DS_MainTable.get();
}

// ---- life cycle ----

void TF_EntryGrid5::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous shows come from the window system, such as restoring a minimized window. closed_
    // starts as true and only done sets it again, so hiding and showing the form without closing
    // it does not reload the data.
    if (event->spontaneous() || !closed_) return;
    closed_ = false;
    // Only a form without a parent is centred here. On a free area of 1920 by 1080 at the origin,
    // a form of 640 by 420 has the centres (959, 539) and (319, 209), so it moves to (640, 330).
    if (parentWidget() == nullptr && screen() != nullptr)
        move(screen()->availableGeometry().center() - rect().center());
    // A failing restriction query or MainTable open reaches the error dialog;
    // the buttons are then not recomputed.
    try {
        FormShow();
    } catch (...) {
        ui::handleException(std::current_exception());
    }
}

void TF_EntryGrid5::FormShow() {
    if (!Q_Criterio_Filtro2.active()) Q_Criterio_Filtro2.open();
    QCoreApplication::processEvents();  // the form paints before the database work
    // Comes before the open, because MainTableAfterOpen already uses these flags to set the
    // buttons.
    readRestrictions();
    MainTable.open();
    // MainTable may still be open from an earlier show, so this call makes sure that the
    // restrictions just read reach the buttons whatever the open did.
    Ativa_Desativa_Botoes();
}

// Fetches the three flags in one row from DUAL. They are assigned only after the query has opened,
// so a failing query leaves the previous values in place.
void TF_EntryGrid5::readRestrictions() {
    db::Query q(data::connectionFor(data::kDataBase));
    q.setSql(
        "SELECT NVL(kirva.pkg_kirva.get_NO_INSERT,0) NO_INSERT, NVL(kirva.pkg_kirva.get_NO_UPDATE,0) "
        "NO_UPDATE, "
        "NVL(kirva.pkg_kirva.get_NO_DELETE,0) NO_DELETE from DUAL");
    q.open();
    // Only the value 1 forbids: 0, 2 and null all leave the operation allowed.
    auto forbidden = [&q](const char* field) {
        const db::Value& v = q.field(field);
        return !v.isNull() && v.asDouble() == 1.0;
    };
    NO_Insert = forbidden("NO_INSERT");
    NO_Update = forbidden("NO_UPDATE");
    NO_Delete = forbidden("NO_DELETE");
}

// The saved criteria go with the closing.
void TF_EntryGrid5::FormClose() { Q_Criterio_Filtro2.close(); }

void TF_EntryGrid5::FormDestroy() { MainTable.close(); }

// accept() and reject() end here, and closing the visible window goes through reject(). closed_ is
// set before FormClose runs, so a nested call does not run it twice. An exception from FormClose
// is reported and the dialog still closes.
void TF_EntryGrid5::done(int result) {
    if (!closed_) {
        closed_ = true;
        try {
            FormClose();
        } catch (...) {
            ui::handleException(std::current_exception());
        }
    }
    QDialog::done(result);
}

void TF_EntryGrid5::changeEvent(QEvent* event) {
    // Qt sends this event when a translator is installed or removed; the virtual call lets a
    // descendant renew its texts as well.
    if (event->type() == QEvent::LanguageChange) retranslateUi();
    QDialog::changeEvent(event);
}

// ---- buttons ----

void TF_EntryGrid5::MainTableAfterOpen() { Ativa_Desativa_Botoes(); }
void TF_EntryGrid5::MainTableAfterPost() { Ativa_Desativa_Botoes(); }
void TF_EntryGrid5::MainTableAfterDelete() { Ativa_Desativa_Botoes(); }

// Works from the current rows and flags alone, so it can be called at any time. With rows present
// and NO_Delete set, B_Altera and B_Print are on and B_Exclui is off; with the table closed or
// empty, all three are off.
void TF_EntryGrid5::Ativa_Desativa_Botoes() {
    const bool hasRecords = MainTable.active() && !MainTable.isEmpty();
    // isHidden is true only for a button that was itself hidden, so the states are also set before
    // the form is on screen, when isVisible would still be false. A hidden button keeps the state
    // it had.
    auto setIfVisible = [](QToolButton* button, bool on) {
        if (!button->isHidden()) button->setEnabled(on);
    };
    B_Novo->setEnabled(!NO_Insert);
    setIfVisible(B_Altera, hasRecords);
    setIfVisible(B_Exclui, hasRecords && !NO_Delete);
    setIfVisible(B_Print, hasRecords);
    // The menu items follow the buttons and so must come after them. isEnabled() would not do
    // here: it is false while a parent is disabled, and the items would then stay off after the
    // parent is enabled again.
    Novo1->setEnabled(enabledState(B_Novo));
    Altera1->setEnabled(enabledState(B_Altera));
    Exclui1->setEnabled(enabledState(B_Exclui));
    Imprime1->setEnabled(enabledState(B_Print));
}

// Takes the focus from the control that holds it, so that its focus-out handling has run before an
// override that calls this first goes on. Focus in another window is left alone.
void TF_EntryGrid5::B_LocalizaClick() {
    QWidget* focused = QApplication::focusWidget();
    if (focused != nullptr && focused->window() == this) focused->clearFocus();
}

void TF_EntryGrid5::B_SairClick() { close(); }

// Going through click() runs whatever is connected to the button, including a descendant's handler
// for B_Novo, and does nothing while the button is disabled.
void TF_EntryGrid5::Novo1Click() { B_Novo->click(); }
void TF_EntryGrid5::Altera1Click() { B_Altera->click(); }
void TF_EntryGrid5::Exclui1Click() { B_Exclui->click(); }
void TF_EntryGrid5::Filtro1Click() { B_Filtro->click(); }
void TF_EntryGrid5::Imprime1Click() { B_Print->click(); }
void TF_EntryGrid5::Sair1Click() { B_Sair->click(); }

// ---- filter ----

void TF_EntryGrid5::B_FiltroClick() {
    // Released after the click has finished, whatever happens.
    auto release = [](TF_FiltroGlobal2* dialog) { dialog->deleteLater(); };
    std::unique_ptr<TF_FiltroGlobal2, decltype(release)> dialog(new TF_FiltroGlobal2(this), release);
    F_FiltroGlobal2 = dialog.get();
    // Declared after dialog, so it is destroyed first: the field is null again before the dialog
    // is released, also when an exception leaves the method.
    struct Forget {
        TF_FiltroGlobal2*& field;
        ~Forget() { field = nullptr; }
    } forget{F_FiltroGlobal2};
    // The dialog works on its own copy of the criteria. They are copied back only after OK, so
    // cancelling keeps the saved rows as they were.
    CopiaCriterios(dialog->Q_Criterio, Q_Criterio_Filtro2);
    dialog->Filtro(MainTable);
    if (dialog->OK) CopiaCriterios(Q_Criterio_Filtro2, dialog->Q_Criterio);
}

// The two datasets must be different, because destino is closed before origem is read. If origem
// is not active, destino ends up open with nothing copied into it.
void TF_EntryGrid5::CopiaCriterios(db::Dataset& destino, db::Dataset& origem) {
    destino.close();
    destino.open();
    if (!origem.active()) return;
    origem.first();
    // The shorter field list limits the copy: with 6 fields in destino and 5 in origem, positions
    // 0 to 4 are copied and position 5 keeps what append gave it.
    const std::size_t fields = std::min(destino.fieldCount(), origem.fieldCount());
    for (std::size_t row = 0; row < origem.recordCount(); ++row) {
        destino.append();
        for (std::size_t i = 0; i < fields; ++i) destino.setValue(i, origem.valueAt(row, i));
        destino.post();
    }
    if (origem.recordCount() > 0) origem.last();
}

// ---- listing ----

void TF_EntryGrid5::B_PrintClick() {
    // Exactly one grid pointer is filled, as GridListing expects. Without an assigned grid the
    // method returns before any listing is made.
    GridListing listing;
    if (Grid != nullptr)
        listing.grid = Grid;
    else if (cxGridTV != nullptr)
        listing.tableView = cxGridTV;
    else if (cxGridBandTV != nullptr)
        listing.bandedView = cxGridBandTV;
    else
        return;
    // The prefix ends in a blank, so the base title gives "Listagem EntryGrid5".
    listing.title = IDS_0() + windowTitle();
    printGridListing(listing);
}

// ---- sorting ----

void TF_EntryGrid5::sortBy(db::Dataset& query, const QString& field, const QString& direction) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // A destructor restores the cursor, so a query that fails to open does not leave the wait
    // cursor behind.
    struct RestoreCursor {
        ~RestoreCursor() { QApplication::restoreOverrideCursor(); }
    } restore;
    query.close();
    auto& lines = query.query().lines();
    bool hasWhere = false;
    int orderBy = -1;
    // Looks for both markers over the whole text; if the ORDER BY marker occurs more than once,
    // the last one counts.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        hasWhere = hasWhere || lines[i].find(kWhereMarker) != std::string::npos;
        if (lines[i].find(kOrderByMarker) != std::string::npos) orderBy = static_cast<int>(i);
    }
    if (orderBy > 0) lines.erase(lines.begin() + orderBy, lines.end());
    if (!hasWhere) lines.emplace_back(kWhereMarker);
    lines.emplace_back(kOrderByMarker);
    QString quoted = field;
    // A double quote inside a quoted identifier is written twice, or it would end the name early.
    // Quoting also makes Oracle compare the name with its exact case, so field must be spelled as
    // the column is.
    quoted.replace("\"", "\"\"");
    QString order = "ORDER BY \"" + quoted + "\"";
    // Without a direction the clause falls back on the SQL default, which is ascending.
    if (!direction.isEmpty()) order += " " + direction;
    lines.push_back(order.toStdString());
    query.open();
}

void TF_EntryGrid5::CliqueTitulo(ui::DbGrid* grid, int column) {
    db::Dataset* query = ui::datasetOf(grid);
    if (query == nullptr) return;
    sortBy(*query, grid->fieldName(column), QString());
}

void TF_EntryGrid5::CliqueTituloCxGrid(ui::GridTableView* pGrid, int column) {
    if (pGrid == nullptr) return;
    // The grid is found again by its object name, so that name must be set and unique within the
    // form; otherwise findChild may return a different grid.
    auto* view = findChild<ui::GridTableView*>(pGrid->objectName());
    db::Dataset* query = ui::datasetOf(view);
    if (query == nullptr) return;
    // A column reported as ascending gets DESC and anything else gets ASC, so the first click on
    // an unsorted column sorts it upwards.
    const QString direction = view->sortedAscending(column) ? "DESC" : "ASC";
    sortBy(*query, view->fieldName(column), direction);
}

// ---- Enter ----

bool TF_EntryGrid5::FormKeyPress(int key) {
    if (key != 13) return false;
    QWidget* active = QApplication::focusWidget();
    if (active == nullptr || active->window() != this) return false;
    // Inside a grid Enter moves to the next column, and false lets the grid receive the key too.
    // Elsewhere the focus moves on, and true keeps the key from the control that was left.
    if (auto* grid = enclosing<ui::DbGrid>(active)) {
        grid->selectNextColumn();
        return false;
    }
    focusNextChild();
    return true;
}

// Without key preview only keys that reach the form itself (no control has
// the focus) go to FormKeyPress. Enter and Esc never do anything else here:
// no default button, no closing on Esc.
void TF_EntryGrid5::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (!enter && key != Qt::Key_Escape) {
        QWidget::keyPressEvent(event);
        return;
    }
    QWidget* focused = QApplication::focusWidget();
    // An Enter that a focused control ignored also arrives here, but it must not move the focus,
    // hence the test on focused. With key preview on, eventFilter has already offered the key to
    // FormKeyPress, and a second call would move two steps.
    if (enter && !keyPreview_ && (focused == nullptr || focused == this)) {
        try {
            FormKeyPress(13);
        } catch (...) {
            ui::handleException(std::current_exception());
        }
    }
    event->accept();
}

// Key preview: the form sees Enter before the focused control does.
bool TF_EntryGrid5::eventFilter(QObject* watched, QEvent* event) {
    if (!keyPreview_ || event->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
    auto* widget = static_cast<QWidget*>(watched);
    // An ignored key is offered to the parents in turn and passes this filter each time; only the
    // pass for the focused widget counts.
    if (widget->window() != this || widget != QApplication::focusWidget()) return false;
    const auto* keyEvent = static_cast<QKeyEvent*>(event);
    const int key = keyEvent->key();
    // Alt+Enter is let through because it is the shortcut of Altera1.
    if ((key != Qt::Key_Return && key != Qt::Key_Enter) || keyEvent->modifiers() & Qt::AltModifier)
        return false;
    try {
        return FormKeyPress(13);
    } catch (...) {
        ui::handleException(std::current_exception());
        // After an error the key counts as handled, so the focused control does not act on it as
        // well.
        return true;
    }
}

}  // namespace kirva::forms
