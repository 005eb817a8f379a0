// A raw-material return label gives weight back to stock; the order's boning
// input of the piece types the product may be returned as must still cover it.
// Each production order of the order counts on its own: the one with the
// largest balance decides.

#include "db/Query.h"
#include "db/Swallowed.h"
#include "engine/validation/BalanceChecks.h"
#include "engine/validation/MessageText.h"

namespace kirva::engine::validation {

namespace {

const char* const kReturnBalance =
    "select e.id_ordem_producao, e.peso_entrada - NVL(SUM(edr.peso_retorno),0) saldo_retorno\n"
    "  from (select op.id_ordem_producao, sum(pd.peso) peso_entrada\n"
    "          from kirva_pcp.ordem_producao op, kirva_pcp.tabela_pcp t, kirva_pec.pesagem_desossa pd,\n"
    "               kirva_ven.produto p, kirva_pcp.parametros_produto_retorno ppr, kirva_pcp.parametros pr\n"
    "         where op.id_tabela_pcp = :ID_TABELA_PCP\n"
    "           and t.id_tabela_pcp = op.id_tabela_pcp\n"
    "           and pd.id_ordem_producao = op.id_ordem_producao\n"
    "           and p.sequencial_produto = pd.sequencial_produto\n"
    "           and p.tipo_peca = ppr.tipo_peca_retorno\n"
    "           and ppr.sequencial_produto = :SEQUENCIAL_PRODUTO\n"
    "           and pr.id_parametros = ppr.id_parametros\n"
    "           and pr.codigo_empresa = t.codigo_empresa\n"
    "         group by op.id_ordem_producao) e\n"
    "  left join KIRVA_PEC.ENTRADA_DESOSSA_RETORNO edr on edr.id_ordem_producao = e.id_ordem_producao\n"
    " group by e.id_ordem_producao, e.peso_entrada\n"
    " order by saldo_retorno desc";

// The largest balance among the order's production orders; none without any.
std::optional<double> readLargestBalance(const ValidationContext& context) {
    db::Query q(context.alias);
    q.setSql(kReturnBalance);
    q.bind("ID_TABELA_PCP", db::ParamType::Float, context.etiqueta.idTabelaPcp);
    q.bindFloat("SEQUENCIAL_PRODUTO", context.etiqueta.sequencialProduto);
    q.open();
    if (q.eof()) return std::nullopt;
    const db::Value& saldo = q.field("saldo_retorno");
    return saldo.isNull() ? 0 : saldo.asDouble();
}

}  // namespace

Verdict checkReturnBalance(const ValidationContext& context) {
    std::optional<double> saldo;
    try {
        saldo = readLargestBalance(context);
    } catch (const std::exception& error) {
        db::reportSwallowed("return balance: largest balance", error);
        return std::nullopt;
    }
    const double retorno = context.etiqueta.pesoRetornoMateriaPrima;
    if (!saldo || *saldo - retorno >= 0) return std::nullopt;
    return reject(
        "Atenção! Não há saldo para realizar o Retorno de Estoque. Para esta operação é necessário que "
        "exista "
        "ao menos " +
            maskedNumber(retorno - *saldo, "#,##0.000") + "Kg lançados na Entrada da Produção !",
        25);
}

}  // namespace kirva::engine::validation
