// The lookups of the order-data group: the production order, the lot and the
// product's text in the label language. Each goes through BuscaValor; a
// lookup that fails counts as not found, so the label is refused rather than
// let through on a database error. The label language is bound as a number: a
// request that carries text which is no number finds nothing.

#include "db/Swallowed.h"
#include "engine/validation/LabelChecks.h"
#include "engine/validation/MessageText.h"
#include "routines/Kirva.h"

namespace kirva::engine::validation {

namespace {

db::Value lookUpOrNull(const char* statement, const std::string& table, const std::string& field,
                       const std::string& keyField, const db::Value& key,
                       const std::string& extraCondition = {},
                       const std::vector<routines::ConditionParameter>& conditionParameters = {}) {
    try {
        return routines::BuscaValor(table, field, keyField, db::Value(valueText(key)), extraCondition,
                                    conditionParameters);
    } catch (const std::exception& error) {
        db::reportSwallowed(statement, error);
        return db::Value::null();
    }
}

}  // namespace

db::Value lookUpOrder(const ValidationContext& context) {
    return lookUpOrNull("order lookup: tabela_pcp", "KIRVA_PCP.TABELA_PCP", "ID_TABELA_PCP", "ID_TABELA_PCP",
                        context.etiqueta.idTabelaPcp);
}

db::Value lookUpLot(const ValidationContext& context) {
    return lookUpOrNull("lot lookup: parametro_lote", "KIRVA_PCP.PARAMETRO_LOTE", "Numero_Lote",
                        "Numero_Lote", db::Value(context.etiqueta.numeroLote));
}

Verdict checkOrderPresent(const db::Value& order) {
    if (!order.isNull()) return std::nullopt;
    return reject("Ordem de Produção não informada!\rÉ necessário Informar!", 24);
}

Verdict checkLotPresent(const db::Value& lot) {
    if (!lot.isNull()) return std::nullopt;
    return reject("Informe o Lote!", 35);
}

Verdict checkProductLanguage(const ValidationContext& context) {
    const TEtiqueta& e = context.etiqueta;
    if (!e.validaIdiomaProduto) return std::nullopt;
    const db::Value descricao =
        lookUpOrNull("product language lookup: produto_pcp", "KIRVA_VEN.PRODUTO_PCP", "DESCRICAO",
                     "SEQUENCIAL_PRODUTO", db::Value(e.sequencialProduto), "ID_IDIOMA = :id_idioma",
                     {{"id_idioma", db::ParamType::Float, e.idIdioma}});
    if (!descricao.isNull()) return std::nullopt;
    return reject("Idioma não cadastrado para o produto selecionado!", 20);
}

}  // namespace kirva::engine::validation
