#pragma once
// TF_EntryGrid5 (C_EntryGrid5): the base of every list-and-entry screen.
// Tool bar with popup-menu twins, the main query MainTable, record buttons
// driven by the user's insert/delete restrictions, the criteria filter with a
// criteria set kept between runs, the automatic listing of a grid, Enter
// navigation and sorting by column title.
//
// How a descendant builds on it:
//
//   class TF_MyList : public TF_EntryGrid5 {
//   public:
//       TF_MyList() {
//           setObjectName("F_MyList");
//           // SQL: markers on lines of their own, no outer WHERE (fixed
//           // conditions inside a sub-select) so the filter can add one.
//           MainTable.query().setSql("select * from (select CODIGO, NOME from T where ATIVO = 1)\n"
//                                    "/* Clausula WHERE */\n/* Clausula ORDER BY */\nORDER BY CODIGO");
//           auto* model = setMainTableColumns({{"CODIGO", "Código"}, {"NOME", "Nome"}});
//           cxGrid1DBTableView1 = new ui::GridTableView(clientArea());
//           cxGrid1DBTableView1->setObjectName("cxGrid1DBTableView1");
//           cxGrid1DBTableView1->setModel(model);
//           cxGridTV = cxGrid1DBTableView1;            // B_Print lists this grid
//           connect(B_Novo, &QToolButton::clicked, this, ui::guarded([this] { B_NovoClick(); }));
//           connect(cxGrid1DBTableView1, &ui::GridTableView::columnHeaderClick, this,
//                   ui::guarded([this](int c) { CliqueTituloCxGrid(cxGrid1DBTableView1, c); }));
//       }
//       void FormShow() override {
//           TF_EntryGrid5::FormShow();   // base first: restrictions, criteria set, open, buttons
//           ...
//       }
//   };
//   auto form = createForm<TF_MyList>();   // runs FormCreate; show() runs FormShow
//
// Handlers are virtual; an override calls the base first where the base does
// work. Buttons are wired to their handlers through the virtual calls, so an
// override is what a click runs. B_Novo has no base handler: connect it.
// FormDestroy runs from this class's destructor, which only reaches the base
// version: a descendant with its own FormDestroy calls it from its destructor.
// Key preview is off: the form's FormKeyPress sees only keys that reach the
// form itself; setKeyPreview(true) lets it see its controls' keys first.

#include <QDialog>
#include <QFrame>
#include <QMenu>
#include <QString>
#include <QToolButton>
#include <functional>
#include <memory>
#include <vector>

#include "db/Dataset.h"
#include "forms/TF_Global_Form5.h"  // createForm
#include "ui/DatasetModel.h"

namespace kirva::ui {
class DbGrid;
class GridTableView;
class GridBandedTableView;
}  // namespace kirva::ui

namespace kirva::forms {

class TF_FiltroGlobal2;

class TF_EntryGrid5 : public QDialog {
    Q_OBJECT
public:
    explicit TF_EntryGrid5(QWidget* parent = nullptr);
    ~TF_EntryGrid5() override;

    // Form handlers.
    virtual void FormCreate() {}
    virtual void FormShow();
    virtual void FormClose();
    virtual void FormDestroy();
    // Enter (key 13) navigation; true when the key was swallowed.
    virtual bool FormKeyPress(int key);

    // MainTable events.
    virtual void MainTableAfterOpen();
    virtual void MainTableAfterPost();
    virtual void MainTableAfterDelete();

    // Tool-bar handlers.
    virtual void B_AlteraClick() {}
    virtual void B_ExcluiClick() {}
    virtual void B_LocalizaClick();
    virtual void B_FiltroClick();
    virtual void B_PrintClick();
    virtual void B_SairClick();

    // Popup-menu handlers: each clicks its tool-bar twin.
    virtual void Novo1Click();
    virtual void Altera1Click();
    virtual void Exclui1Click();
    virtual void Filtro1Click();
    virtual void Imprime1Click();
    virtual void Sair1Click();

    // Services for descendants.
    void Ativa_Desativa_Botoes();
    // Sorts the plain grid's query by the column's field, ascending.
    void CliqueTitulo(ui::DbGrid* grid, int column);
    // Sorts the query behind grid table view pGrid by the column, toggling the direction.
    void CliqueTituloCxGrid(ui::GridTableView* pGrid, int column);
    // Empties destino and copies every row of origem into it, field by position.
    void CopiaCriterios(db::Dataset& destino, db::Dataset& origem);

    void setKeyPreview(bool on) { keyPreview_ = on; }
    bool keyPreview() const { return keyPreview_; }

    // The model over MainTable with these columns (DS_MainTable, owned by the form).
    ui::DatasetModel* setMainTableColumns(std::vector<ui::ColumnBinding> columns);

    // Components.
    QFrame* Template_Panel1;
    QFrame* Panel_ToolBar;
    QFrame* Panel_TopToolBar;
    QFrame* ToolBar1;
    QFrame* Bevel_Panel;
    QWidget* Template_Separator1;
    QToolButton* B_Novo;
    QToolButton* B_Altera;
    QToolButton* B_Exclui;
    QFrame* Template_Separator2;
    QToolButton* B_Localiza;
    QToolButton* B_Pesquisa_Principal;
    QToolButton* B_Filtro;
    QToolButton* B_Print;
    QFrame* Template_Separator3;
    QToolButton* B_Sair;

    QMenu* PopupMenu1;
    QAction* Novo1;
    QAction* Altera1;
    QAction* Exclui1;
    QAction* N1;
    QAction* Filtro1;
    QAction* Imprime1;
    QAction* N2;
    QAction* Sair1;

    db::Dataset MainTable;
    std::unique_ptr<ui::DatasetModel> DS_MainTable;
    db::Dataset Q_Criterio_Filtro2;

    // The grid B_Print lists (the first assigned, in this order); none in the base.
    ui::DbGrid* Grid = nullptr;
    ui::GridTableView* cxGridTV = nullptr;
    ui::GridBandedTableView* cxGridBandTV = nullptr;

    // Restrictions as read at the last show (true = forbidden).
    bool noInsert() const { return NO_Insert; }
    bool noUpdate() const { return NO_Update; }
    bool noDelete() const { return NO_Delete; }
    // The filter dialog while B_FiltroClick runs (null otherwise); for tests.
    TF_FiltroGlobal2* filterDialog() const { return F_FiltroGlobal2; }

    // The listing title prefix IDS_0 in the active language.
    QString IDS_0() const { return tr("Listagem "); }

protected:
    // The area below the tool bar, where descendants place their components.
    QWidget* clientArea() const { return client_; }
    virtual void retranslateUi();
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

public slots:
    void done(int result) override;

private:
    void buildToolBar();
    void buildMenu();
    QToolButton* addButton(const char* name);
    QFrame* addSeparator(const char* name, int width, bool line);
    void readRestrictions();
    void sortBy(db::Dataset& query, const QString& field, const QString& direction);

    TF_FiltroGlobal2* F_FiltroGlobal2 = nullptr;
    bool NO_Insert = false;
    bool NO_Update = false;
    bool NO_Delete = false;

    QWidget* client_;
    bool keyPreview_ = false;
    bool closed_ = true;
    int closeListener_ = 0;
};

}  // namespace kirva::forms
