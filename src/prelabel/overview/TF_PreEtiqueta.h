#pragma once
// TF_PreEtiqueta (U_PreEtiqueta, form F_PreEtiqueta): the pre-label overview
// of a production line. The operator chooses one of his lines (DBLookupComboBox1
// over the line list Q_Empresa) and the printer port (ComboBox1, a listed port
// or any text, tcp://HOST:PORT included), sees per product the pre-labels left
// over, made today, consumed and still available (MainTable, grouped by family
// and then production order), and opens the product screen ("Etiqueta
// Produto", B_Pesquisa_Principal) and the quantity screen ("Etiqueta
// Quantidade", B_Filtro), which reach this screen through PreLabelContext.

#include <QComboBox>
#include <QLabel>
#include <memory>

#include "db/Dataset.h"
#include "forms/entrygrid/TF_EntryGrid5.h"
#include "prelabel/PreLabelContext.h"

namespace kirva::ui {
class GroupedGridView;
class GroupingProxyModel;
}  // namespace kirva::ui

namespace kirva::prelabel {

class LookupComboBox;
class TF_PreEtiquetaProduto;
class TF_PreEtiquetaQuantidade;

class TF_PreEtiqueta : public forms::TF_EntryGrid5, public PreLabelContext {
    Q_OBJECT
public:
    explicit TF_PreEtiqueta(QWidget* parent = nullptr);
    ~TF_PreEtiqueta() override;

    // The library-wide reference to the most recently created overview still alive.
    static TF_PreEtiqueta* current();
    static void setCurrent(TF_PreEtiqueta* screen);

    void FormCreate() override;
    void FormShow() override;
    void FormDestroy() override;
    void B_LocalizaClick() override;
    void B_FiltroClick() override;
    void B_Pesquisa_PrincipalClick();
    void DBLookupComboBox1CloseUp();
    void Q_EmpresaAfterScroll();

    // PreLabelContext
    PreLabelLine currentLine() const override;
    db::Value lineField(const std::string& label) const override;
    std::string printerPort() const override;
    void refreshOverview() override;

    db::Dataset Q_Empresa;
    QLabel* Label1;
    LookupComboBox* DBLookupComboBox1;
    QLabel* Label2;
    QComboBox* ComboBox1;
    // The main list grouped by family and then production order, always expanded.
    ui::GroupedGridView* cxGrid1DBTableView1;
    ui::GroupingProxyModel* cxGrid1DBTableView1Groups;

    // The sub-screens, created with this screen and released with it.
    TF_PreEtiquetaQuantidade* F_PreEtiquetaQuantidade() const { return F_PreEtiquetaQuantidade_.get(); }
    TF_PreEtiquetaProduto* F_PreEtiquetaProduto() const { return F_PreEtiquetaProduto_.get(); }

protected:
    void retranslateUi() override;

private:
    void buildComponents();
    void showOrderColumn();
    void enableQuantityButton();
    bool portChosen();
    const db::Value& lineValue(const char* label) const;

    std::unique_ptr<TF_PreEtiquetaQuantidade> F_PreEtiquetaQuantidade_;
    std::unique_ptr<TF_PreEtiquetaProduto> F_PreEtiquetaProduto_;
};

}  // namespace kirva::prelabel
