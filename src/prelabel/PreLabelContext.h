#pragma once
// What the product and quantity pre-label screens ask of the overview screen
// that owns them: the chosen production line (the current row of its line
// list), the printer port typed or chosen in its port box, and a refresh of
// its counts. The overview implements it; the sub-screens and their
// widget-free printing code hold a reference and never see the overview's
// widgets, so tests can drive them with a small stand-in.

#include <string>

#include "db/Value.h"

namespace kirva::prelabel {

// The columns of the chosen line the pre-label screens use, as the line list
// delivers them (the four flags already read with NULL as 0).
struct PreLabelLine {
    double idLinhaProducao = 0;  // 0 when the user has no line
    double codigoEmpresa = 0;
    // Layout ids stay values: a line without a layout gives NULL, which finds no layout row.
    db::Value idLayoutPreEtqProduto;         // ID_LAYOUT_PRE_ETQ_PRODUTO
    db::Value idLayoutPreEtqQuantidade;      // ID_LAYOUT_PRE_ETQ_QUANTIDADE
    bool utilizaPreEtqQuantidade = false;    // UTILIZA_PRE_ETQ_QUANTIDADE = 1
    bool preEtiquetaQtdProdutos = false;     // PRE_ETIQUETA_QTD_PRODUTOS = 1: pieces mode
    bool preEtiquetaIdAlfanumerico = false;  // PRE_ETIQUETA_IDALFANUMERICO = 1
    bool preEtiquetaIdTabelaPcp = false;     // PRE_ETIQUETA_ID_TABELA_PCP = 1: order mode
};

class PreLabelContext {
public:
    virtual ~PreLabelContext() = default;

    // The current row of the overview's line list; all zero when the list is empty.
    virtual PreLabelLine currentLine() const = 0;
    // Any other column of that row by its label (case-insensitive); null when absent.
    virtual db::Value lineField(const std::string& label) const = 0;
    // The port box's text as it stands (callers trim it before handing it to the engine).
    virtual std::string printerPort() const = 0;
    // Refreshes the overview's list (its B_Localiza), so it shows the new counts.
    virtual void refreshOverview() = 0;
};

}  // namespace kirva::prelabel
