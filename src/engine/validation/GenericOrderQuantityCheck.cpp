// A generic order item takes labels until its target plus tolerance is passed:
// the label that passes it closes the item (and is still recorded), so the
// next label of the item is refused as concluded. A raw-material return label
// that passes the target is refused at once.

#include "db/Query.h"
#include "db/Swallowed.h"
#include "engine/validation/BalanceChecks.h"

namespace kirva::engine::validation {

namespace {

// The tolerance is divided by 100.0 so that every backend divides in decimals.
const char* const kItemProduction =
    "select count(*) quantidade, sum(l.peso) peso, i.situacao,\n"
    "       i.quantidade_produzir + ((i.quantidade_produzir * nvl(i.tolerancia,0))/100.0) "
    "quantidade_produzir\n"
    "  from kirva_ven.produto p, kirva_pcp.lote_entrada l, kirva_pcp.item_tabela_pcp i\n"
    " where l.id_tabela_pcp = i.id_tabela_pcp\n"
    "   and p.sequencial_produto = l.sequencial_produto\n"
    "   and p.sequencial_produto = i.sequencial_produto\n"
    "   and l.id_tabela_pcp = :id_tabela_pcp\n"
    "   and p.codigo_produto = :codigo_produto\n"
    "   and l.id_item_tabela_pcp = :id_item_tabela_pcp\n"
    "   and i.id_item_tabela_pcp = :id_item_tabela_pcp\n"
    " group by i.situacao, i.quantidade_produzir, i.tolerancia";

const char* const kCloseItem =
    "update kirva_pcp.item_tabela_pcp set situacao = 'C'\n"
    " where id_item_tabela_pcp = :id_item_tabela_pcp\n"
    "   and sequencial_produto = :sequencial_produto";

struct ItemProduction {
    double quantidade = 0;  // lot entries of the item
    double peso = 0;        // their weight
    double quantityToProduce = 0;
};

double numberOrZero(const db::Value& value) { return value.isNull() ? 0 : value.asDouble(); }

// The item's production so far, when the item is open and has lot entries.
std::optional<ItemProduction> readOpenItem(const ValidationContext& context) {
    const TEtiqueta& e = context.etiqueta;
    db::Query q(context.alias);
    q.setSql(kItemProduction);
    q.bind("id_tabela_pcp", db::ParamType::Float, e.idTabelaPcp);
    q.bindString("codigo_produto", e.codigoProduto);
    q.bind("id_item_tabela_pcp", db::ParamType::Float, e.idItemTabelaPcp);
    q.open();
    if (q.eof() || q.field("situacao").asString() != "A") return std::nullopt;
    return ItemProduction{numberOrZero(q.field("quantidade")), numberOrZero(q.field("peso")),
                          numberOrZero(q.field("quantidade_produzir"))};
}

// The item's total once this label is counted: boxes for unit products, weight otherwise.
double totalWithLabel(const TEtiqueta& e, const ItemProduction& item) {
    const bool retorno = e.etiquetaRetornoMateriaPrima;
    if (e.unidadeMedidaProduto == "U") return item.quantidade + (retorno ? e.qtdEtiquetas : 1);
    return item.peso + (retorno ? e.pesoRetornoMateriaPrima : static_cast<double>(e.pesoLiquido));
}

void closeItem(const ValidationContext& context) {
    db::Query q(context.alias);
    q.setSql(kCloseItem);
    q.bind("id_item_tabela_pcp", db::ParamType::Float, context.etiqueta.idItemTabelaPcp);
    q.bindFloat("sequencial_produto", context.etiqueta.sequencialProduto);
    q.execute();
}

}  // namespace

Verdict checkGenericOrderQuantity(const ValidationContext& context) {
    const TEtiqueta& e = context.etiqueta;
    try {
        const std::optional<ItemProduction> item = readOpenItem(context);
        if (!item || totalWithLabel(e, *item) <= item->quantityToProduce) return std::nullopt;
        closeItem(context);
    } catch (const std::exception& error) {
        db::reportSwallowed("generic order quantity: item production", error);
        return std::nullopt;
    }
    if (!e.etiquetaRetornoMateriaPrima) return std::nullopt;
    return reject("Peso do retorno Matéria-Prima, ultrapassou o item programado na OP!", 35);
}

}  // namespace kirva::engine::validation
