#pragma once
// TF_PesquisaGlobal5 (C_PesquisaGlobal5): TF_PesquisaGlobal2 with an optional
// order field, its own operator order ("Iniciado" first), columns named ROWID
// kept out of the search columns and hidden in the grid after every open, the
// search button B_Localiza enabled only with a search text, and a search that
// finds exactly one row accepting it at once.

#include "forms/search/TF_PesquisaGlobal2.h"

namespace kirva::forms {

class TF_PesquisaGlobal5 : public TF_PesquisaGlobal2 {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal5(QWidget* parent = nullptr);

    QToolButton* B_Localiza;

    db::Value Open(const std::string& SQL, int ResultField, int DefaultField, int DefaultOperator,
                   pgStyle Style, const std::string& OrderField);
    void FormShow() override;
    void B_LocalizaClick() { search(); }
    void Word_SearchChange();

protected:
    void retranslateUi() override;
    QStringList operatorWords() const override;
    void filterSearchColumns() override;
    void afterSearch() override;
    void afterQueryOpen() override;
};

}  // namespace kirva::forms
