#pragma once
// What the word-search dialogs (TF_PesquisaGlobal2, TF_PesquisaGlobal5,
// TF_PesquisaGlobal5Report) share: the tool bar with B_OK and B_Cancela and
// the search button, the search bar Panel1 (column ComboBox1, operator
// ComboBox2, text Word_Search, letter-case radio buttons), the menus
// PopupMenu1 (Pesquisar1 F3, OK1 Enter, Cancela1 Esc) and PopupMenu2
// (Localizar1 Enter), the dialog's query "Query" on Data_Base, Predicado and
// the search clause, and the modal run through the prompter.
//
// A search that fails puts the previous statement back, reopens it and then
// lets the database error go on; the hourglass is restored in every case.

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QToolBar>
#include <QToolButton>

#include "db/Dataset.h"
#include "forms/search/SearchStatement.h"

namespace kirva::forms {

class SearchDialog : public QDialog {
    Q_OBJECT
public:
    ~SearchDialog() override;

    QFrame* Panel_ToolBar;
    QToolBar* ToolBar1;
    QToolButton* B_OK;
    QToolButton* B_Cancela;
    QToolButton* SearchButton;  // B_Localiza or B_Pesquisa
    QFrame* Panel1;
    QComboBox* ComboBox1;
    QComboBox* ComboBox2;
    QLineEdit* Word_Search;
    QRadioButton* RadioMaiuscula;
    QRadioButton* RadioMinuscula;
    QRadioButton* RadioIdentico;
    QMenu* PopupMenu1;
    QAction* Pesquisar1;
    QAction* OK1;
    QAction* Cancela1;
    QMenu* PopupMenu2;
    QAction* Localizar1;
    // The dialog's query on Data_Base, made on first use (nothing touches the
    // database while the library loads).
    db::Dataset& Query();
    int ModalResult = QDialog::Rejected;

    SearchCondition Predicado(const QString& operador, const QString& valor) const {
        return searchCondition(operador, valor);
    }
    // The search's WHERE line after "WHERE ": column expression, blank, condition.
    SearchCondition searchLine() const;
    // The operator word of ComboBox2's selection ("Contendo", "=", ...).
    QString selectedOperator() const;
    LetterCase letterCase() const;

    virtual void B_OKClick();
    virtual void B_CancelaClick();
    virtual void SearchClick() = 0;
    void done(int result) override;

protected:
    SearchDialog(QWidget* parent, const char* formName, const char* searchButtonName);
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    virtual void retranslateUi();
    // Runs when the dialog closes other than with OK.
    virtual void closedWithoutOk() {}
    // The grid of the subclass, which Localizar1 focuses.
    virtual QWidget* gridWidget() const = 0;
    // Where Enter searches instead of accepting (the search box, or the whole bar).
    QWidget* enterSearchesIn = nullptr;

    // Shows modally through the prompter; the result decided by the first close.
    int runModal();
    void fillOperators(const QStringList& words, int preselected);
    void fillSearchColumns(const std::vector<std::string>& names);
    // Replaces the statement and reopens; on failure the previous statement and
    // its rows come back and the error goes on. The hourglass shows meanwhile.
    void reopenWith(const std::vector<std::string>& lines, const std::string& searchValue);
    // Called after every successful open of Query().
    virtual void afterQueryOpen() {}
    std::vector<std::string> fieldNames();
    // At every Open: the query follows the connection Data_Base has now (the
    // dialog outlives DBSync's hand-over); views let go of the old one first.
    void attachQuery();
    virtual void releaseModel() {}
    // Closes the query if there is one (never logs in).
    void closeQuery();

private:
    std::unique_ptr<db::Dataset> query_;
    void buildToolBar(const char* searchButtonName);
    void buildSearchBar();
    void buildMenus();
    bool decided_ = false;
    QStringList operatorWords_;
};

}  // namespace kirva::forms
