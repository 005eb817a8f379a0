// The state of the order item the label is for: a paused or concluded item
// takes no labels, nor does an item that already has manual production.

#include "db/Query.h"
#include "engine/validation/LabelChecks.h"
#include "engine/validation/MessageText.h"

namespace kirva::engine::validation {

namespace {

const char* const kItemState =
    "select i.situacao, i.quantidade_produzida\n"
    "  from kirva_pcp.item_tabela_pcp i, kirva_ven.produto p\n"
    " where i.sequencial_produto = p.sequencial_produto\n"
    "   and i.id_item_tabela_pcp = :id_item_tabela_pcp\n"
    "   and p.codigo_produto = :codigo_produto";

struct ItemState {
    std::string situacao;  // empty when the item is not found
    double quantityProduced = 0;
};

ItemState readItemState(const ValidationContext& context) {
    db::Query q(context.alias);
    q.setSql(kItemState);
    q.bind("id_item_tabela_pcp", db::ParamType::Float, context.etiqueta.idItemTabelaPcp);
    q.bindString("codigo_produto", context.etiqueta.codigoProduto);
    q.open();
    ItemState state;
    if (q.eof()) return state;
    state.situacao = q.field("situacao").asString();
    const db::Value& produced = q.field("quantidade_produzida");
    state.quantityProduced = produced.isNull() ? 0 : produced.asDouble();
    return state;
}

}  // namespace

Verdict checkOrderItemState(const ValidationContext& context) {
    ItemState state;
    try {
        state = readItemState(context);
    } catch (const std::exception& e) {
        return reject(e.what(), 12);
    }
    if (state.situacao == "P") return reject("Item em Pausa!", 35);
    if (state.situacao == "C") return reject("Item já concluído!", 35);
    if (state.quantityProduced > 0)
        return reject("Operação não permitida! Já existe lançamento de produção manual para este produto " +
                          context.etiqueta.codigoProduto + " e OP " +
                          valueText(context.etiqueta.idTabelaPcp) + " !",
                      18);
    return std::nullopt;
}

}  // namespace kirva::engine::validation
