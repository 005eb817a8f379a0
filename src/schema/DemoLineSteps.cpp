// The automated production lines, one per pre-label mode, and the user's lines.

#include "schema/DemoPlantSteps.h"

namespace kirva::schema::demo {

namespace {

struct LineSpec {
    const char* description;
    double company;
    double productLayout;
    double quantityLayout;
    bool pieces;        // pre-labels per piece quantity
    bool orders;        // pre-labels belong to a production order
    bool alphanumeric;  // each pre-label gets an alphanumeric id
    bool quantity;      // quantity pre-labels offered
};

double addLine(DemoWriter& w, const LineSpec& s) {
    const double id = w.next("kirva_pcp.sq_linha_producao");
    w.insert("kirva_pcp.linha_producao",
             {number("id_linha_producao", id), number("codigo_empresa", s.company),
              text("descricao", s.description), number("codigo_almoxarifado_producao", 1),
              text("fornecedor_esteira_automat", "Esteira Kirva"), number("utiliza_esteira_automatizada", 1),
              number("informar_qtde_pecas", s.pieces ? 1 : 0),
              number("id_layout_pre_etq_produto", s.productLayout),
              number("id_layout_pre_etq_quantidade", s.quantityLayout),
              number("utiliza_pre_etq_quantidade", s.quantity ? 1 : 0),
              number("pre_etiqueta_qtd_produtos", s.pieces ? 1 : 0),
              number("pre_etiqueta_idalfanumerico", s.alphanumeric ? 1 : 0),
              number("pre_etiqueta_id_tabela_pcp", s.orders ? 1 : 0), text("codigo_fabrica", "12"),
              text("tipo_processo", "D"), number("ativa", 1)});
    w.insert("kirva_pcp.usuario_linha_producao",
             {text("usuario", w.user()), number("id_linha_producao", id)});
    return id;
}

}  // namespace

void addLines(DemoWriter& w, DemoPlantIds& ids) {
    const double productLayoutId = ids.productLayout, quantityLayoutId = ids.quantityLayout;
    ids.piecesLine = addLine(w, {"Linha 01 - Desossa Bovina (peças por caixa)", ids.company, productLayoutId,
                                 quantityLayoutId, true, false, false, false});
    ids.ordersLine = addLine(w, {"Linha 02 - Cortes Suínos (ordem de produção)", ids.company, productLayoutId,
                                 quantityLayoutId, false, true, true, false});
    ids.quantityLine = addLine(w, {"Linha 03 - Miúdos (etiqueta por quantidade)", ids.company,
                                   productLayoutId, quantityLayoutId, false, false, false, true});
    ids.exportLine = addLine(w, {"Linha 04 - Embalagem Final (layout de exportação)", ids.company,
                                 ids.exportLayout, quantityLayoutId, false, false, false, false});
    // A line of the company the user may not see: it never reaches the user's line list.
    addLine(w, {"Linha 01 - Filial Norte", 2, productLayoutId, quantityLayoutId, false, false, false, false});
}

}  // namespace kirva::schema::demo
