#pragma once
// TF_PesquisaGlobal (C_PesquisaGlobal): the oldest search dialog. The caller
// writes the statement of Query itself, with a parameter :WordSearch where the
// search text goes, sets ResultField (1-based) and WordSearch (show the search
// bar), and calls Open. The search text, upper-cased and trimmed, is bound as
// "%text%", "text%" or "%text" by the radio buttons. Open returns the value of
// field ResultField of the accepted row and keeps every field of that row for
// GetResults; a cancelled Open leaves them. A title click re-sorts the
// statement by that column (OrdenaGridTitulo), toggling the direction.

#include <QDialog>
#include <QFrame>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QToolButton>
#include <memory>
#include <vector>

#include "db/Dataset.h"
#include "ui/DatasetModel.h"
#include "ui/DbGrid.h"

namespace kirva::forms {

class TF_PesquisaGlobal : public QDialog {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal(QWidget* parent = nullptr);
    ~TF_PesquisaGlobal() override;

    // The query the caller writes (with :WordSearch), made on first use on Data_Base.
    db::Dataset& Query();
    int ResultField = 1;
    bool WordSearch = true;

    QToolButton* B_OK;
    QToolButton* B_Cancela;
    QToolButton* B_Localiza;
    QFrame* Panel1;
    QLineEdit* Word_Search;
    QRadioButton* containsRadio;  // "Conteúdo"
    QRadioButton* startsRadio;    // "Iniciado por"
    QRadioButton* endsRadio;      // "Finalizado por"
    ui::DbGrid* DBGrid1;
    std::unique_ptr<ui::DatasetModel> DataSource1;
    QMenu* PopupMenu1;  // the grid's: OK1 Enter, Cancela1 Esc, Pesquisar1 F3
    QAction* OK1;
    QAction* Cancela1;
    QAction* Pesquisar1;
    QMenu* PopupMenu2;  // the search bar's: Pesquisar2 Enter
    QAction* Pesquisar2;

    db::Value Open();
    db::Value GetResults(int index) const;
    void FormShow();
    void B_LocalizaClick();
    // Re-sorts a grid whose dataset is this dialog's query by the column's field.
    void OrdenaGridTitulo(ui::DbGrid* grid, int column);
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    void retranslateUi();

private:
    void build();
    void buildMenus();
    void bindSearchText();
    void reopen();
    void showModel();
    void attachQuery();
    std::unique_ptr<db::Dataset> query_;
    std::vector<db::Value> Results;
    bool decided_ = false;
    int modalResult_ = QDialog::Rejected;
};

// The statement OrdenaGridTitulo makes of `statement` (each line ending in a
// line break) for a click on `field`.
std::string titleSortedStatement(const std::string& statement, const std::string& field);

}  // namespace kirva::forms
