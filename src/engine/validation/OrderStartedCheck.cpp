// Labels of an order that production control has not started are refused; the
// order-history routine of the database tells the order's state.

#include "db/Query.h"
#include "db/Swallowed.h"
#include "engine/validation/BalanceChecks.h"

namespace kirva::engine::validation {

Verdict checkOrderStarted(const ValidationContext& context) {
    std::string situacao;
    try {
        db::Query q(context.alias);
        q.setSql(
            "select "
            "substr(kirva_pcp.pkg_historico_horas_tabela_pcp.situacao_tabela_pcp(:id_tabela_pcp),1,30) "
            "situacao from dual");
        q.bind("id_tabela_pcp", db::ParamType::Float, context.etiqueta.idTabelaPcp);
        q.open();
        if (!q.eof()) situacao = q.field("situacao").asString();
    } catch (const std::exception& error) {
        db::reportSwallowed("order started: situacao_tabela_pcp", error);
        return std::nullopt;
    }
    if (situacao == "Iniciada") return std::nullopt;
    return reject("Ordem de Produção não Iniciada pelo Controle de Produção!", 25);
}

}  // namespace kirva::engine::validation
