// The production date may lie in the future only as far as the materials
// parameters of the company that owns the product's warehouse allow.

#include <cmath>

#include "db/Query.h"
#include "db/Swallowed.h"
#include "engine/validation/LabelChecks.h"
#include "engine/validation/MessageText.h"

namespace kirva::engine::validation {

namespace {

const char* const kStockHorizon =
    "select NVL(dias_futuros_estoque,0) dias_futuros_estoque\n"
    "  from kirva_ven.produto pr, kirva_mat.almoxarifado a, kirva_mat.parametro_materiais p\n"
    " where p.codigo_empresa = a.codigo_empresa\n"
    "   and a.codigo_almoxarifado = pr.codigo_almoxarifado\n"
    "   and pr.codigo_produto = :codigo_produto";

// Days ahead of today the stock may be dated; none when the company has no parameter.
std::optional<double> readFutureDays(const ValidationContext& context) {
    db::Query q(context.alias);
    q.setSql(kStockHorizon);
    q.bindString("codigo_produto", context.etiqueta.codigoProduto);
    q.open();
    if (q.eof()) return std::nullopt;
    return q.field("dias_futuros_estoque").asDouble();
}

}  // namespace

Verdict checkStockHorizon(const ValidationContext& context) {
    std::optional<double> futureDays;
    try {
        futureDays = readFutureDays(context);
    } catch (const std::exception& error) {
        db::reportSwallowed("stock horizon: dias_futuros_estoque", error);
        return std::nullopt;  // the horizon cannot be known: the label is not held up by it
    }
    if (!futureDays) return std::nullopt;
    const db::TDateTime producao{std::trunc(context.etiqueta.dataProducao.days)};
    const db::TDateTime limit{std::trunc(context.serverTime.days + *futureDays)};
    if (producao.days <= limit.days) return std::nullopt;
    return reject("Data de Produção(" + dateText(producao) + ") inválida!!" + "\r" +
                      "A maior data possível setada nos parâmetros de Materiais (parâmetro \"Dias Futuro "
                      "Estoque\") é " +
                      dateText(limit) + "." + "\r" +
                      "Altere o parâmetro ou modifique a data de produção na Ordem de Produção.",
                  20);
}

}  // namespace kirva::engine::validation
