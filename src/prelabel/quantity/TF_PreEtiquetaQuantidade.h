#pragma once
// TF_PreEtiquetaQuantidade (U_PreEtiquetaQuantidade, form
// F_PreEtiquetaQuantidade): quantity pre-labels. The operator types rows of a
// piece count ("Número Peças") and a number of labels ("Gerar"); "&Imprimir"
// (B_Print) hands each row to the label engine as one request printed with the
// line's quantity layout, and the row says "Enviado" or "Falha no envio".
// Nothing is recorded in the database: the working list MainTable is a local
// copy opened from the scratch table kirva.clausula_in, which the screen
// empties when it shows and when it closes.

#include "db/Dataset.h"
#include "forms/entrygrid/TF_EntryGrid5.h"
#include "prelabel/PreLabelContext.h"

namespace kirva::ui {
class GridTableView;
}

namespace kirva::prelabel {

class TF_PreEtiquetaQuantidade : public forms::TF_EntryGrid5 {
    Q_OBJECT
public:
    TF_PreEtiquetaQuantidade(PreLabelContext& overview, QWidget* parent = nullptr);

    void FormShow() override;
    void FormClose() override;
    void B_PrintClick() override;
    void MainTableAfterInsert();
    // Refuses (silently, the row stays in edit) a row whose count or label count is 0 or empty.
    void MainTableBeforePost();
    void DS_MainTableStateChange();

    void imprimeEtiquetas();
    // Hands the current row to the engine; false on any failure (no other message
    // than the inactive-layout warning).
    bool enviarImpressao(double numero, double gerar, const db::Value& idLayout);
    void limparClausula();

    db::Dataset Q_Layout;
    ui::GridTableView* cxGrid1DBTableView1;

protected:
    void retranslateUi() override;

private:
    void skipStatusColumn(const QModelIndex& current);

    PreLabelContext& overview_;
};

}  // namespace kirva::prelabel
