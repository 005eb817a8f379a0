#pragma once
// TF_PesquisaGlobal2 (C_PesquisaGlobal2): a search dialog over a plain data
// grid (DBGrid1, read-only, bold titles). Open(SQL, ResultField, DefaultField,
// DefaultOperator, Style) shows the rows of SQL with the search bar (pgWordSearch)
// or without it (pgSingle) and returns the value of field ResultField (1-based)
// of the chosen row, or null when cancelled. The search button B_Pesquisa is
// always enabled; a title click sorts ascending by that column; Enter in the
// search bar searches and moves to the grid, Enter in the grid accepts.
// A statement that cannot open makes Open throw.

#include <memory>

#include "db/Value.h"
#include "forms/search/SearchDialog.h"
#include "forms/search/pgStyle.h"
#include "ui/DatasetModel.h"
#include "ui/DbGrid.h"

namespace kirva::forms {

class TF_PesquisaGlobal2 : public SearchDialog {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal2(QWidget* parent = nullptr);
    ~TF_PesquisaGlobal2() override;

    QToolButton* B_Pesquisa;
    ui::DbGrid* DBGrid1;
    std::unique_ptr<ui::DatasetModel> DataSource1;

    db::Value Open(const std::string& SQL, int ResultField, int DefaultField, int DefaultOperator,
                   pgStyle Style);
    virtual void FormShow();
    void SearchClick() override { B_PesquisaClick(); }
    void B_PesquisaClick();
    void DBGrid1TitleClick(int column);
    void DBGrid1DblClick();

protected:
    TF_PesquisaGlobal2(QWidget* parent, const char* formName, const char* searchButtonName);
    void showEvent(QShowEvent* event) override;
    void retranslateUi() override;
    QWidget* gridWidget() const override { return DBGrid1; }
    void releaseModel() override;

    // The Open of both plain-grid dialogs, over the statement's lines.
    db::Value openLines(const std::vector<std::string>& lines, int ResultField, int DefaultField,
                        int DefaultOperator, pgStyle Style);
    virtual QStringList operatorWords() const;
    // The search columns; the preselection is applied before this filtering.
    virtual void filterSearchColumns() {}
    // What follows a search that found rows: the first row becomes current.
    virtual void afterSearch();
    void afterQueryOpen() override;
    void search();
    bool wordSearch_ = true;

private:
    void buildGrid();
    void showModel();
};

}  // namespace kirva::forms
