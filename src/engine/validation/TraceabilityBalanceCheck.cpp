// Traceability of boning: each head that entered production allows a number of
// pieces of each product (the item's pieces per head). What is already
// labelled for the product, for the other products of its group (counted in
// heads) and for its compositions comes off that allowance.

#include "db/Query.h"
#include "db/Swallowed.h"
#include "engine/validation/BalanceChecks.h"
#include "engine/validation/MessageText.h"

namespace kirva::engine::validation {

namespace {

// One row for the order item of the product, the remaining pieces computed by
// scalar subqueries over the item's order (i.id_tabela_pcp):
//   pecas_produto     pieces of the product itself;
//   cabecas_grupo     heads of the group's other products: their pieces divided
//                     by their own pieces per head, taken whole where that is 0
//                     ("* 1.0" keeps the division decimal on every backend);
//   composicao_*      the largest product total among the groups the product is
//                     composed of, and the products composed under its group;
//   cabecas           heads entered: on a boning ('D') line the order's boning
//                     weighings (those of raw materials of the group and those
//                     of other products, so all of them); on a carcass ('M')
//                     line the carcasses slaughtered on the programme day for
//                     the order's company, for this item's sales order as its
//                     destination's model takes them, or without a sales order
//                     once per domestic-market destination.
// The order and its line are joined once, outside the subqueries, which keeps
// the statement cheap to plan; an item whose order or line is missing still
// gives its row, with no heads.
const char* const kRemainingPieces = R"(select round(
         nvl(x.cabecas, 0) * x.fator
       - (x.pecas_produto + round(x.cabecas_grupo * x.fator, 2) + x.composicao_maior + x.composicao_grupo),
       2) QUANTIDADE_PC_RESTANTE
  from (select i.fator_rastreabilidade_desossa fator,
               (select nvl(sum(l.quantidade), 0)
                  from kirva_pcp.lote_entrada l
                 where l.sequencial_produto = p.sequencial_produto
                   and l.id_tabela_pcp = i.id_tabela_pcp) pecas_produto,
               (select nvl(sum(case when nvl(ii.fator_rastreabilidade_desossa, 1) = 0 then l.quantidade
                                    else l.quantidade * 1.0 / nvl(ii.fator_rastreabilidade_desossa, 1) end), 0)
                  from kirva_pcp.lote_entrada l, kirva_ven.produto pr, kirva_pcp.item_tabela_pcp ii
                 where l.id_tabela_pcp = i.id_tabela_pcp
                   and pr.sequencial_produto = l.sequencial_produto
                   and pr.id_grupo = p.id_grupo
                   and pr.codigo_produto <> p.codigo_produto
                   and ii.id_tabela_pcp = l.id_tabela_pcp
                   and ii.sequencial_produto = l.sequencial_produto
                   and ii.id_item_tabela_pcp = l.id_item_tabela_pcp) cabecas_grupo,
               (select nvl(max(totais.total), 0)
                  from (select sum(l.quantidade) total
                          from kirva_pcp.lote_entrada l, kirva_ven.produto pr,
                               kirva_pcp.familia_composicao_produto f
                         where l.id_tabela_pcp = i.id_tabela_pcp
                           and pr.sequencial_produto = l.sequencial_produto
                           and f.sequencial_produto = p.sequencial_produto
                           and f.id_grupo = pr.id_grupo
                         group by l.sequencial_produto) totais) composicao_maior,
               (select nvl(sum(l.quantidade), 0)
                  from kirva_pcp.lote_entrada l, kirva_pcp.familia_composicao_produto f
                 where l.id_tabela_pcp = i.id_tabela_pcp
                   and f.id_grupo = p.id_grupo
                   and f.sequencial_produto = l.sequencial_produto) composicao_grupo,
               case when lp.tipo_processo = 'D' then
                   (select count(*)
                      from kirva_pec.pesagem_desossa pd, kirva_pcp.ordem_producao op
                     where pd.id_ordem_producao = op.id_ordem_producao
                       and op.id_tabela_pcp = i.id_tabela_pcp)
               when lp.tipo_processo = 'M' and i.id_ordem_venda is not null then
                   (select count(*)
                      from kirva_pec.carcaca_pesagem c, kirva_pec.lote_abate la, kirva_pec.ordem_compra_gado o,
                           kirva_pec.registro_abate r, kirva_ven.ordem_venda ov, kirva_pec.destino_abate da
                     where c.id_lote_abate = la.id_lote_abate
                       and la.id_ordem_compra_gado = o.id_ordem_compra_gado
                       and o.data_abate = t.data_programacao
                       and o.codigo_empresa = t.codigo_empresa
                       and r.id_lote_abate = la.id_lote_abate
                       and r.id_carcaca_pesagem = c.id_carcaca_pesagem
                       and ov.id_ordem_venda = i.id_ordem_venda
                       and ov.id_destino_abate = da.id_destino_abate
                       and ((da.modelo_rastreabilidade = 'N' and r.resultado_classificacao in ('EX', 'NR'))
                         or (da.modelo_rastreabilidade in ('S', 'B') and r.resultado_classificacao = 'EX')))
               when lp.tipo_processo = 'M' then
                   (select count(*)
                      from kirva_pec.carcaca_pesagem c, kirva_pec.lote_abate la, kirva_pec.ordem_compra_gado o,
                           kirva_pec.registro_abate r
                     where c.id_lote_abate = la.id_lote_abate
                       and la.id_ordem_compra_gado = o.id_ordem_compra_gado
                       and o.data_abate = t.data_programacao
                       and o.codigo_empresa = t.codigo_empresa
                       and r.id_lote_abate = la.id_lote_abate
                       and r.id_carcaca_pesagem = c.id_carcaca_pesagem)
                 * (select count(*) from kirva_pec.destino_abate da
                     where da.mercado_interno = 1 and da.tipo_destino = 'D')
               else 0 end cabecas
          from kirva_pcp.item_tabela_pcp i
          join kirva_ven.produto p on p.sequencial_produto = i.sequencial_produto
          left join kirva_pcp.tabela_pcp t on t.id_tabela_pcp = i.id_tabela_pcp
          left join kirva_pcp.linha_producao lp on lp.id_linha_producao = t.id_linha_producao
         where i.id_item_tabela_pcp = :ID_ITEM_TABELA_PCP
           and p.codigo_produto = :CODIGO_PRODUTO) x)";

// The remaining pieces; none when the statement finds no item (or computes nothing).
std::optional<double> readRemainingPieces(const ValidationContext& context) {
    db::Query q(context.alias);
    q.setSql(kRemainingPieces);
    q.bindString("CODIGO_PRODUTO", context.etiqueta.codigoProduto);
    q.bind("ID_ITEM_TABELA_PCP", db::ParamType::Float, context.etiqueta.idItemTabelaPcp);
    q.open();
    if (q.eof() || q.field("QUANTIDADE_PC_RESTANTE").isNull()) return std::nullopt;
    return q.field("QUANTIDADE_PC_RESTANTE").asDouble();
}

}  // namespace

Verdict checkTraceabilityBalance(const ValidationContext& context) {
    std::optional<double> restante;
    try {
        restante = readRemainingPieces(context);
    } catch (const std::exception& error) {
        db::reportSwallowed("traceability balance: remaining pieces", error);
        return rejectSilently();
    }
    const TEtiqueta& e = context.etiqueta;
    const double r = restante.value_or(0);
    std::int32_t informada = 0;
    if (e.etiquetaRetornoMateriaPrima && r < e.qtdEtiquetas)
        informada = e.qtdEtiquetas;
    else if (r < e.qtdPC)
        informada = e.qtdPC;
    else
        return std::nullopt;
    return reject("Rastreabilidade Ativada para esta OP!\r\rQuantidade de Peças informada (" +
                      std::to_string(informada) + ") ultrapassou a quantidade restante possível(" +
                      (restante ? numberText(*restante) : std::string()) +
                      ") em Relação a Matéria Prima que Entrou na Produção!",
                  18);
}

}  // namespace kirva::engine::validation
