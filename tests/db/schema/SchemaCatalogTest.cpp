// Every table, column, view and sequence the library's statements name exists
// on both backends under those names.

#include <gmock/gmock.h>

#include "db/DbError.h"
#include "support/DatabaseFixture.h"

using kirva::test::DatabaseTest;

namespace {

// Compares the names used in SQL with the schema that is really installed, without looking at data
// or behaviour. One test walks a table of relation names with their column lists and lets the
// database resolve each set in a select that returns nothing. The other draws twice from each
// listed sequence to prove that it exists, begins at one and moves in steps of one. Failures are
// collected per entry, so a single run shows every relation or sequence that does not fit.
class SchemaCatalog : public DatabaseTest {};

// Table or view, and the columns the library reads or writes.
const char* const kNamedColumns[][2] = {
    {"kirva.kirva_session", "name, c_value, n_value"},
    {"kirva.clausula_in", "numero, chave, caracter"},
    {"kirva.empresas_permitidas", "codigo_empresa"},
    {"kirva_fis.empresa", "codigo_empresa, razao_social, sif, logotipo"},
    {"kirva_fis.inconsistencia_contabilizacao",
     "codigo_empresa, data, chave, especie, documento, descricao_erro"},
    {"kirva_mat.almoxarifado", "codigo_almoxarifado, codigo_empresa"},
    {"kirva_mat.parametro_materiais", "codigo_empresa, dias_futuros_estoque"},
    {"kirva_mat.material", "codigo_material, codigo_almoxarifado"},
    {"kirva_ven.produto",
     "sequencial_produto, codigo_produto, descricao, peso_liquido, codigo_almoxarifado, codigo_material, "
     "id_grupo, tipo_peca, codigo_unidade_medida"},
    {"kirva_ven.produto_pcp", "sequencial_produto, id_idioma, descricao"},
    {"kirva_ven.layout_exp",
     "id_layout_exp, descricao, prefixo, extensao, tipo, id_idioma, sql, ativo, novo_layout, "
     "layout_etiqueta, "
     "LAYOUT_ETIQUETA_300dpi, LAYOUT_ETIQUETA_600dpi"},
    {"kirva_ven.layout_exp_registro", "id_layout_exp_registro, id_layout_exp, ordem, FIXO"},
    {"KIRVA_VEN.LAYOUT_EXP_CAMPO",
     "ID_LAYOUT_EXP_CAMPO, ID_LAYOUT_EXP_REGISTRO, ORDEM, TIPO, FORMATO, TAMANHO, CONTEUDO, NOME, "
     "ELIMINA_ESPACO_VAZIO"},
    {"kirva_ven.ordem_venda", "id_ordem_venda, id_destino_abate"},
    {"kirva_ven.recepcao_produto", "id_recepcao_produto, data_recepcao"},
    {"kirva_pcp.linha_producao",
     "id_linha_producao, codigo_empresa, descricao, codigo_almoxarifado_producao, "
     "FORNECEDOR_ESTEIRA_AUTOMAT, "
     "UTILIZA_ESTEIRA_AUTOMATIZADA, INFORMAR_QTDE_PECAS, ID_LAYOUT_PRE_ETQ_PRODUTO, "
     "ID_LAYOUT_PRE_ETQ_QUANTIDADE, "
     "UTILIZA_PRE_ETQ_QUANTIDADE, PRE_ETIQUETA_QTD_PRODUTOS, PRE_ETIQUETA_IDALFANUMERICO, "
     "PRE_ETIQUETA_ID_TABELA_PCP, ativa, codigo_fabrica, tipo_processo"},
    {"kirva_pcp.usuario_linha_producao", "Id_Linha_Producao, usuario"},
    {"kirva_pcp.familia", "id_familia, codigo_familia, descricao"},
    {"kirva_pcp.grupo", "id_grupo, id_familia"},
    {"kirva_pcp.familia_materia_prima", "id_familia, codigo_material"},
    {"kirva_pcp.familia_composicao_produto", "sequencial_produto, ID_GRUPO"},
    {"kirva_pcp.grupo_materia_prima", "ID_GRUPO, SEQUENCIAL_PRODUTO"},
    {"kirva_pcp.tabela_pcp",
     "id_tabela_pcp, id_linha_producao, id_familia, data_programacao, data_encerramento, prioridade, "
     "codigo_empresa"},
    {"kirva_pcp.item_tabela_pcp",
     "id_item_tabela_pcp, id_tabela_pcp, sequencial_produto, quantidade_produzir, TIPO_UNIDADE_MEDIDA, "
     "situacao, "
     "quantidade_produzida, tolerancia, FATOR_RASTREABILIDADE_DESOSSA, ID_ORDEM_VENDA"},
    {"kirva_pcp.ordem_producao", "id_ordem_producao, id_tabela_pcp, sequencial_produto"},
    {"kirva_pcp.produto_pecas",
     "id_produto_pecas, sequencial_produto, quantidade_pecas, quantidade_etiquetas, data_programacao"},
    {"kirva_pcp.pre_etiqueta",
     "id_pre_etiqueta, usuario_criacao, data_criacao, sequencial_produto, id_familia_rendimento, "
     "id_linha_producao, pecas, quantidade_pecas, id_alfa, id_tabela_pcp"},
    {"kirva_pcp.producao_automatica",
     "id_producao_automatica, id_linha_producao, id_pre_etiqueta, id_lote_entrada, data_producao, "
     "data_criacao, "
     "usuario_criacao, string_plc, mensagem_erro, id_tabela_pcp, origem_automatica"},
    {"kirva_pcp.lote_entrada",
     "id_lote_entrada, numero_caixa, data_producao, sequencial_produto, peso, tipo_movimento, "
     "especie_movimento, "
     "id_parametro_lote, data_validade, quantidade, tipo_embalagem, tara_total, reimpressao, producao, "
     "reprocessamento, tara_embalagem, tara_caixa, id_tabela_pcp, id_idioma, id_item_tabela_pcp, "
     "data_impressa, "
     "data_abate, id_lote_anterior, data_congelamento, sexo, codigo_sif, id_local_producao, "
     "id_linha_producao, "
     "id_ordem_venda, sequencial_pedido, id_pallet, nome_terminal, peso_padrao_real, ID_PROCESSO, "
     "AGRUPARPROCESSO, "
     "UTILIZA_PROCESSO_PRODUCAO, QTDE_VARA, ID_RECIPIENTE_INDUSTRIAL, TARA_TOTAL_VARA, PESO_RECIPIENTE, "
     "ID_RECEPCAO_ORIGEM, ID_RASTREIO_ORIGEM, codigo_almoxarifado, CANCELADO, segunda_via, "
     "id_item_recepcao_produto, id_item_lote_devolucao"},
    {"kirva_pcp.lote_entrada_lote_abate",
     "id_lote_entrada_lote_abate, id_lote_entrada, id_lote_abate, quantidade_peca"},
    {"kirva_pcp.prateleira", "Id_Prateleira, numero_prateleira, corredor, sequencial_produto"},
    {"kirva_pcp.item_prateleira", "id_item_prateleira, Id_Prateleira, ordem, Id_Lote_Entrada"},
    {"KIRVA_PCP.SEGUNDA_VIA", "ID_LOTE_ENTRADA, ID_MOTIVO_SEGUNDA_VIA, ESTACAO"},
    {"KIRVA_PCP.ETIQUETA_INTERNA", "ID_ETIQUETA_INTERNA, ID_LOTE_ENTRADA"},
    {"kirva_pcp.conta_corrente_lote", "id_conta_corrente_lote, id_lote_entrada, data_criacao"},
    {"kirva_pcp.parametro_numero_etiqueta", "codigo_empresa, formato_numero_caixa, imprime_empresa"},
    {"KIRVA_PCP.PARAMETRO_LOTE", "Numero_Lote"},
    {"kirva_pcp.parametro_balanca",
     "ID_PARAMETRO_BALANCA, codigo_empresa, estacao, RESOLUCAO_IMPRESSORA_ZEBRA"},
    {"kirva_pcp.parametros", "id_parametros, codigo_empresa"},
    {"kirva_pcp.parametros_produto_retorno", "id_parametros, sequencial_produto, TIPO_PECA_RETORNO"},
    {"kirva_pcp.recepcao_item_rastreado",
     "id_recepcao_item_rastreado, id_recepcao_produto, sequencial_produto, ignorar_recepcao"},
    {"KIRVA_PEC.REGISTRO_ABATE",
     "CRACHA, DATA_ABATE, CODIGO_EMPRESA, IMPRIMIU, SEGUNDA_VIA, USUARIO_SEGUNDA_VIA, id_lote_abate, "
     "id_carcaca_pesagem, resultado_classificacao"},
    {"kirva_pec.pesagem_desossa", "id_ordem_producao, sequencial_produto, peso"},
    {"kirva_pec.carcaca_pesagem", "id_carcaca_pesagem, id_lote_abate"},
    {"kirva_pec.lote_abate", "id_lote_abate, id_ordem_compra_gado"},
    {"kirva_pec.ordem_compra_gado", "id_ordem_compra_gado, data_abate, codigo_empresa"},
    {"kirva_pec.destino_abate", "ID_DESTINO_ABATE, MODELO_RASTREABILIDADE, MERCADO_INTERNO, TIPO_DESTINO"},
    {"KIRVA_PEC.ENTRADA_DESOSSA_RETORNO", "id_ordem_producao, PESO_RETORNO"},
};

// Covers tables and views alike, since a select treats them the same way. It proves that the names
// can be read; column types, keys and the right to write are not looked at. A statement that
// starts to use a new column needs that column added to the list above, or this test will not
// notice its absence.
TEST_P(SchemaCatalog, EveryNamedTableHasItsNamedColumns) {
    // Each entry is an array of two strings, which the binding splits into the relation and its
    // columns. The columns are one comma-separated text that goes into the statement as it stands,
    // so where a long list is split over several literals, each piece but the last must end in a
    // comma.
    for (const auto& [table, columns] : kNamedColumns) {
        // The try block sits inside the loop so that one bad entry does not hide those after it.
        try {
            // The database must resolve every name to prepare the statement, while WHERE 1 = 0
            // keeps it from returning rows. The entry for kirva.empresas_permitidas becomes SELECT
            // codigo_empresa FROM kirva.empresas_permitidas WHERE 1 = 0. Names are listed without
            // quotes, which makes their letter case irrelevant. Quoting them would weaken the
            // check, because SQLite can take an unknown name in double quotes for a string
            // literal.
            auto q = query(std::string("SELECT ") + columns + " FROM " + table + " WHERE 1 = 0");
            q.open();
            // True even for tables that hold seed rows, because the condition rejects each row.
            EXPECT_TRUE(q.eof()) << table;
        } catch (const kirva::db::DbError& e) {
            // The database gives up at an unknown name, so an entry with two missing columns may
            // report just one of them per run. Exceptions other than DbError are not caught here
            // and end the test.
            ADD_FAILURE() << table << ": " << e.what();
        }
    }
}

// Drawing a number changes the sequence, so this test depends on a database whose sequences nobody
// has used. Seed data or fixture code that took a number from one of them would make the first
// check fail.
TEST_P(SchemaCatalog, EverySequenceStartsAtOneAndCountsUp) {
    // A sequence may stand here once only: a second entry would draw 3 and 4 and fail both checks.
    // Upper and lower case are mixed, and both must reach the same kind of object.
    const char* const sequences[] = {"kirva_pcp.sq_pre_etiqueta",
                                     "KIRVA_PCP.SQ_PRODUTO_PECAS",
                                     "kirva_pcp.sq_lote_entrada",
                                     "KIRVA_PCP.SQ_LOTE_ENTRADA_LOTE_ABATE",
                                     "KIRVA_PCP.SQ_NUMERO_CAIXA",
                                     "kirva_pcp.sq_producao_automatica",
                                     "kirva_pcp.sq_conta_corrente_lote",
                                     "kirva_ven.sq_layout_exp",
                                     "kirva_ven.sq_produto"};
    for (const char* sequence : sequences) {
        // The form with .NEXTVAL and FROM DUAL is used unchanged on both backends. The text is
        // kept in a constant because it runs twice, and each run takes one number.
        const std::string sql = std::string("SELECT ") + sequence + ".NEXTVAL SEQUENCIAL FROM DUAL";
        EXPECT_EQ(scalar(sql).asDouble(), 1) << sequence;
        // A 2 shows that the first draw was kept and that the step is one. An unchanged 1 would
        // mean that the sequence does not advance between statements.
        EXPECT_EQ(scalar(sql).asDouble(), 2) << sequence;
    }
}

KIRVA_INSTANTIATE_BACKENDS(SchemaCatalog);

}  // namespace
