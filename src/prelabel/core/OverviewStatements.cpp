/*
 * Holds two fixed SELECT texts: one lists production lines, the other counts the pre-labels of one
 * line. The first delivers the id that the second takes as its parameter.
 */
#include "prelabel/core/OverviewStatements.h"

namespace kirva::prelabel {

// Only the four flags go through nvl; the layout ids can still arrive as NULL. TRIM(USER) is the
// database login, so the rows depend on who is connected.
const char* const kLinhasSql =
    "select l.id_linha_producao, l.codigo_empresa, l.descricao, l.codigo_almoxarifado_producao,\n"
    "       l.FORNECEDOR_ESTEIRA_AUTOMAT, l.UTILIZA_ESTEIRA_AUTOMATIZADA, l.INFORMAR_QTDE_PECAS,\n"
    "       l.ID_LAYOUT_PRE_ETQ_PRODUTO, l.ID_LAYOUT_PRE_ETQ_QUANTIDADE,\n"
    "       nvl(l.UTILIZA_PRE_ETQ_QUANTIDADE, 0) UTILIZA_PRE_ETQ_QUANTIDADE,\n"
    "       nvl(l.PRE_ETIQUETA_QTD_PRODUTOS, 0) PRE_ETIQUETA_QTD_PRODUTOS,\n"
    "       nvl(l.PRE_ETIQUETA_IDALFANUMERICO, 0) PRE_ETIQUETA_IDALFANUMERICO,\n"
    "       nvl(l.PRE_ETIQUETA_ID_TABELA_PCP, 0) PRE_ETIQUETA_ID_TABELA_PCP\n"
    "  from kirva_pcp.linha_producao l, kirva_fis.empresa e, kirva_pcp.usuario_linha_producao u\n"
    " where l.codigo_empresa = e.codigo_empresa\n"
    "   and e.codigo_empresa in (SELECT x.codigo_empresa FROM kirva.empresas_permitidas x)\n"
    "   and l.ativa = 1\n"
    "   and l.UTILIZA_ESTEIRA_AUTOMATIZADA = 1\n"
    "   and l.Id_Linha_Producao = u.Id_Linha_Producao\n"
    "   and u.usuario = TRIM(USER)\n"
    " order by l.descricao";

// The zero columns let both branches share one shape, so the outer sums can add them. With 3
// unconsumed labels from earlier days and 5 made today, 2 of those consumed, a group shows sobras
// 3, geradas_hoje 5, total 8, consumidas 2 and saldo 6. An older label leaves sobras once consumed
// and does not enter consumidas. Both branches name the same parameter. The joins are inner, so a
// label without a matching product or family is not counted, and no row order is promised.
const char* const kPreEtiquetasSql =
    "select pr.sequencial_produto, pr.codigo_produto, pr.descricao desc_produto, f.codigo_familia,\n"
    "       f.descricao desc_familia, nvl(to_char(t.id_tabela_pcp), 'Nenhuma OP vinculada') id_tabela_pcp,\n"
    "       sum(t.sobras) sobras, sum(t.geradas_hoje) geradas_hoje,\n"
    "       sum(t.sobras) + sum(t.geradas_hoje) total, sum(t.consumidas) consumidas,\n"
    "       sum(t.sobras) + sum(t.geradas_hoje) - sum(t.consumidas) saldo\n"
    "  from (select e.sequencial_produto, e.id_familia_rendimento, e.id_tabela_pcp,\n"
    "               count(*) sobras, 0 geradas_hoje, 0 consumidas\n"
    "          from kirva_pcp.pre_etiqueta e\n"
    "         where e.id_linha_producao = :id_linha_producao\n"
    "           and e.data_criacao < trunc(sysdate)\n"
    "           and e.consumida = 0\n"
    "         group by e.sequencial_produto, e.id_familia_rendimento, e.id_tabela_pcp\n"
    "        union all\n"
    "        select e.sequencial_produto, e.id_familia_rendimento, e.id_tabela_pcp,\n"
    "               0 sobras, count(*) geradas_hoje, sum(e.consumida) consumidas\n"
    "          from kirva_pcp.pre_etiqueta e\n"
    "         where e.id_linha_producao = :id_linha_producao\n"
    "           and e.data_criacao >= trunc(sysdate)\n"
    "           and trunc(e.data_criacao) = trunc(sysdate)\n"
    "         group by e.sequencial_produto, e.id_familia_rendimento, e.id_tabela_pcp) t\n"
    "  join kirva_ven.produto pr on t.sequencial_produto = pr.sequencial_produto\n"
    "  join kirva_pcp.familia f on t.id_familia_rendimento = f.id_familia\n"
    " group by pr.sequencial_produto, pr.codigo_produto, pr.descricao, f.codigo_familia, f.descricao,\n"
    "          nvl(to_char(t.id_tabela_pcp), 'Nenhuma OP vinculada')";

}  // namespace kirva::prelabel
