/*
 * Holds the SQL text behind the product, order and pieces lists and behind the recording of
 * pre-labels; nothing is executed here. Each public function builds its text once, in a local
 * static, and hands every caller a reference to the same string. Values enter only as named
 * parameters, so renaming one means changing the code that binds it. The statements also meet in
 * the tables: the rows insertPreLabel writes are the ones productList counts as existing, and the
 * pieces statements all work on kirva_pcp.produto_pecas.
 */
#include "prelabel/core/ProductStatements.h"

namespace kirva::prelabel::statements {

namespace {

// R, the rounded number of boxes: by the average weight for weighed products
// ("KG"), by the box count otherwise. A weighed product of weight 0 makes the
// database refuse the statement (division by zero). "* 1.0" keeps the division
// decimal where whole numbers are stored as integers (SQLite).
std::string suggested() {
    // With margem 10, 1000 kg at an average weight of 20 give 50 + 5 = 55; 30 boxes with margem 5
    // give 31.5, rounded to 32. The text contains sums, so it fits only a select that groups by
    // x.unidade and x.peso_medio, as productList does.
    return "decode(x.unidade, 'KG',\n"
           "              round(sum(x.quantidade_produzir) * 1.0 / x.peso_medio +\n"
           "                    (sum(x.quantidade_produzir) * 1.0 / x.peso_medio) * (:margem / 100), 0),\n"
           "              round(sum(x.quantidade_produzir) + sum(x.quantidade_produzir) * (:margem / 100), "
           "0))";
}

}  // namespace

// The inner select yields one row per programmed item and the outer one adds them up per product
// and family. existentes counts the pre-labels created today (sysdate), whatever programming date
// is asked for, and is not subtracted from the suggestion. gerar starts as the suggestion only
// where the line's pre_etiqueta_qtd_produtos is 0 or null; otherwise it starts at 0. sel and
// impressas start at 0 and are changed later in the working copy. Only the date parameter is
// truncated, so t.data_programacao has to be stored without a time to match.
const std::string& productList() {
    static const std::string sql =
        "select 0 sel, x.sequencial_produto, x.codigo_produto, x.desc_produto,\n"
        "       x.codigo_familia, x.id_familia, x.desc_familia,\n"
        "       sum(x.quantidade_produzir) quantidade_produzir, x.unidade, x.peso_medio, x.existentes,\n"
        "       " +
        suggested() +
        " - x.impressas sugerido,\n"
        "       decode(x.pre_etiqueta_qtd_produtos, 0,\n"
        "              " +
        suggested() +
        " - x.impressas, 0) gerar,\n"
        "       x.impressas, x.pre_etiqueta_qtd_produtos\n"
        "  from (select pr.sequencial_produto, pr.codigo_produto, pr.descricao desc_produto,\n"
        "               f.codigo_familia, f.id_familia, f.descricao desc_familia,\n"
        "               i.quantidade_produzir,\n"
        "               decode(i.TIPO_UNIDADE_MEDIDA,'P','KG','CX') unidade,\n"
        "               pr.peso_liquido peso_medio,\n"
        "               (select count(*) from kirva_pcp.pre_etiqueta e\n"
        "                 where e.id_familia_rendimento = f.id_familia\n"
        "                   and e.id_linha_producao = l.id_linha_producao\n"
        "                   and e.sequencial_produto = pr.sequencial_produto\n"
        "                   and trunc(e.data_criacao) = trunc(sysdate)) existentes,\n"
        "               0 impressas,\n"
        "               nvl(l.pre_etiqueta_qtd_produtos, 0) pre_etiqueta_qtd_produtos\n"
        "          from kirva_pcp.tabela_pcp t\n"
        "          join kirva_pcp.item_tabela_pcp i on t.id_tabela_pcp = i.id_tabela_pcp\n"
        "          join kirva_ven.produto pr on i.sequencial_produto = pr.sequencial_produto\n"
        "          join kirva_pcp.familia f on f.id_familia = t.id_familia\n"
        "          join kirva_pcp.linha_producao l on l.id_linha_producao = t.id_linha_producao\n"
        "          left join kirva_pcp.ordem_producao op on op.id_tabela_pcp = t.id_tabela_pcp\n"
        "         where t.id_linha_producao = :id_linha_producao\n"
        "           and t.data_programacao   = trunc(:data_programacao)\n"
        "           and op.id_tabela_pcp = decode(:id_tabela_pcp,0,op.id_tabela_pcp,:id_tabela_pcp)) x\n"
        " group by x.sequencial_produto, x.codigo_produto, x.desc_produto,\n"
        "          x.codigo_familia, x.desc_familia, x.id_familia,\n"
        "          x.unidade, x.peso_medio, x.existentes, x.impressas, x.pre_etiqueta_qtd_produtos\n"
        " order by x.codigo_familia, x.codigo_produto";
    return sql;
}

// A closed programme (DATA_ENCERRAMENTO set) is left out. The sort matters beyond display, since
// the first row is the order chosen on opening: lowest PRIORIDADE first, ties by the ids. The
// caption joins id and product, as in "45 - Name", cut to 200 characters.
const std::string& productionOrders() {
    static const std::string sql =
        "SELECT OP.ID_TABELA_PCP, OP.ID_ORDEM_PRODUCAO,\n"
        "       SUBSTR(OP.ID_TABELA_PCP||' - '|| P.DESCRICAO , 1,200) DESCRICAO\n"
        "  FROM KIRVA_PCP.ORDEM_PRODUCAO OP, KIRVA_PCP.TABELA_PCP T, KIRVA_VEN.PRODUTO P\n"
        " WHERE OP.SEQUENCIAL_PRODUTO = P.SEQUENCIAL_PRODUTO\n"
        "   AND T.ID_TABELA_PCP = OP.ID_TABELA_PCP\n"
        "   AND T.DATA_PROGRAMACAO    = TRUNC(:DATA)\n"
        "   AND T.DATA_ENCERRAMENTO IS NULL\n"
        " ORDER BY T.PRIORIDADE, OP.ID_TABELA_PCP, OP.ID_ORDEM_PRODUCAO";
    return sql;
}

// Here the column is truncated and the parameter is not, so data_programacao must be bound as a
// date without a time; with a time part no row would match.
const std::string& pieces() {
    static const std::string sql =
        "select id_produto_pecas, sequencial_produto, quantidade_pecas, quantidade_etiquetas, "
        "data_programacao\n"
        "  from kirva_pcp.produto_pecas\n"
        " where sequencial_produto = :sequencial_produto\n"
        "   and trunc(data_programacao) = :data_programacao\n"
        " order by id_produto_pecas";
    return sql;
}

// The parameters bear the column names of the pieces select, so the edited row can supply them; a
// column added there is stored only if it is added here and in piecesUpdate as well.
const std::string& piecesInsert() {
    static const std::string sql =
        "insert into kirva_pcp.produto_pecas\n"
        "  (id_produto_pecas, sequencial_produto, quantidade_pecas, quantidade_etiquetas, data_programacao)\n"
        "values\n"
        "  (:ID_PRODUTO_PECAS, :SEQUENCIAL_PRODUTO, :QUANTIDADE_PECAS, :QUANTIDADE_ETIQUETAS, "
        ":DATA_PROGRAMACAO)";
    return sql;
}

// The row is found by its key from before the edit (OLD_), because the key itself is among the
// columns being set.
const std::string& piecesUpdate() {
    static const std::string sql =
        "update kirva_pcp.produto_pecas\n"
        "   set id_produto_pecas = :ID_PRODUTO_PECAS, sequencial_produto = :SEQUENCIAL_PRODUTO,\n"
        "       quantidade_pecas = :QUANTIDADE_PECAS, quantidade_etiquetas = :QUANTIDADE_ETIQUETAS,\n"
        "       data_programacao = :DATA_PROGRAMACAO\n"
        " where id_produto_pecas = :OLD_ID_PRODUTO_PECAS";
    return sql;
}

const std::string& piecesDelete() {
    static const std::string sql =
        "delete from kirva_pcp.produto_pecas where id_produto_pecas = :OLD_ID_PRODUTO_PECAS";
    return sql;
}

// With rows on the 3rd and the 5th, a call for the 8th copies those of the 5th only. Without an
// earlier date max() is null, the comparison holds for no row and nothing is inserted. The
// statement does not look for rows already on the target date, so running it twice doubles them.
// The date must come without a time, or rows of the same day would count as earlier.
const std::string& copyPiecesForward() {
    static const std::string sql =
        "insert into kirva_pcp.produto_pecas\n"
        "  (id_produto_pecas, sequencial_produto, quantidade_pecas, quantidade_etiquetas, data_programacao)\n"
        "select kirva_pcp.sq_produto_pecas.nextval, p.sequencial_produto, p.quantidade_pecas, 0,\n"
        "       :data_programacao\n"
        "  from kirva_pcp.produto_pecas p\n"
        " where p.sequencial_produto = :sequencial_produto\n"
        "   and trunc(p.data_programacao) =\n"
        "       (select trunc(max(b.data_programacao)) from kirva_pcp.produto_pecas b\n"
        "         where b.sequencial_produto = :sequencial_produto\n"
        "           and trunc(b.data_programacao) < :data_programacao)";
    return sql;
}

// The date must be bound without a time: with one, the day's own rows would differ from it and
// lose their counts too.
const std::string& resetOtherDates() {
    static const std::string sql =
        "update kirva_pcp.produto_pecas set quantidade_etiquetas = 0\n"
        " where sequencial_produto = :sequencial_produto\n"
        "   and trunc(data_programacao)  <> :data_programacao";
    return sql;
}

// ativo is returned and not filtered on, so the caller can tell an inactive layout, whose id it
// can name, from one that does not exist.
const std::string& layout() {
    static const std::string sql =
        "select l.id_layout_exp, l.id_idioma, l.ativo from kirva_ven.layout_exp l\n"
        " where l.id_layout_exp = :id_layout_exp";
    return sql;
}

// p_sequencia is the numeric id of the same pre-label that insertPreLabel then stores beside the
// result.
const std::string& alphanumericId() {
    static const std::string sql =
        " select kirva_pcp.sequence_alphanumerico(:p_sequencia,7) sequencia from dual ";
    return sql;
}

// The database supplies user and time. data_criacao, family, line and product are what productList
// matches for existentes, so a change to how they are filled changes that count.
const std::string& insertPreLabel() {
    static const std::string sql =
        "insert into kirva_pcp.pre_etiqueta\n"
        "  (id_pre_etiqueta, usuario_criacao, data_criacao, sequencial_produto, id_familia_rendimento,\n"
        "   id_linha_producao, pecas, quantidade_pecas, id_alfa, id_tabela_pcp)\n"
        "values\n"
        "  (:seq, user, sysdate, :sequencial_produto, :id_familia_rendimento,\n"
        "   :id_linha_producao, :pecas, :quantidade_pecas, :id_alfa, :id_tabela_pcp)";
    return sql;
}

}  // namespace kirva::prelabel::statements
