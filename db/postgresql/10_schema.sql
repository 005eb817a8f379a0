-- Kirva tables, sequences, views and indexes for PostgreSQL.
-- Runs after 00_compat.sql (orafce, schema kirva, kirva.kirva_user(), kirva.kirva_sysdate()).
-- Numbers are numeric (the data layer reads every number as double); dates are
-- timestamp(0), as an Oracle DATE carries the time of day to the second.
-- No foreign keys: a test or an import fills the columns it needs in any order.
-- Primary keys only where every writer supplies the key; other ids are indexed.

CREATE SCHEMA IF NOT EXISTS kirva;
CREATE SCHEMA IF NOT EXISTS kirva_pcp;
CREATE SCHEMA IF NOT EXISTS kirva_ven;
CREATE SCHEMA IF NOT EXISTS kirva_fis;
CREATE SCHEMA IF NOT EXISTS kirva_pec;
CREATE SCHEMA IF NOT EXISTS kirva_mat;

---------------------------------------------------------------------------
-- kirva: session-level objects
---------------------------------------------------------------------------

-- Rows private to one database session. A server is shared by many
-- workstations: the rows a session writes into kirva.kirva_session,
-- kirva.clausula_in and the accounting inconsistencies live in temporary
-- tables of that session, made on first use. No other session reads them,
-- whatever its role, and they end with the session: a later backend that gets
-- the same process id starts empty, and a PASSWORD row the host left never
-- outlives the login that wrote it. Views keep the names the library's SQL
-- uses; their triggers write through to the session's own table, whose name is
-- the view's schema and name joined by two underscores. Only the session that
-- made a temporary table can reach it, so the grant only lets a role the
-- session switches to (SET ROLE) keep using its rows.
CREATE FUNCTION kirva.ensure_session_tables() RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
    IF to_regclass('pg_temp.kirva__kirva_session') IS NULL THEN
        CREATE TEMPORARY TABLE kirva__kirva_session (
            name varchar(200),
            c_value varchar(4000),
            n_value numeric,
            d_value timestamp(0) without time zone
        );
        GRANT SELECT, INSERT, UPDATE, DELETE ON pg_temp.kirva__kirva_session TO PUBLIC;
    END IF;
    IF to_regclass('pg_temp.kirva__clausula_in') IS NULL THEN
        CREATE TEMPORARY TABLE kirva__clausula_in (
            numero numeric,
            chave numeric,
            caracter varchar(4000),
            data timestamp(0) without time zone
        );
        GRANT SELECT, INSERT, UPDATE, DELETE ON pg_temp.kirva__clausula_in TO PUBLIC;
    END IF;
    IF to_regclass('pg_temp.kirva_fis__inconsistencia_contabilizacao') IS NULL THEN
        CREATE TEMPORARY TABLE kirva_fis__inconsistencia_contabilizacao (
            codigo_empresa numeric,
            data timestamp(0) without time zone,
            chave numeric,
            especie varchar(60),
            documento varchar(60),
            descricao_erro text
        );
        GRANT SELECT, INSERT, UPDATE, DELETE ON pg_temp.kirva_fis__inconsistencia_contabilizacao TO PUBLIC;
    END IF;
    IF to_regclass('pg_temp.kirva_fis__inconsistencia_contabil_pendente') IS NULL THEN
        CREATE TEMPORARY TABLE kirva_fis__inconsistencia_contabil_pendente (
            codigo_empresa numeric,
            data timestamp(0) without time zone,
            chave numeric,
            especie varchar(60),
            documento varchar(60),
            descricao_erro text
        );
        GRANT SELECT, INSERT, UPDATE, DELETE ON pg_temp.kirva_fis__inconsistencia_contabil_pendente TO PUBLIC;
    END IF;
END;
$$;

-- The rows of this session's table behind a view (the view names the columns).
CREATE FUNCTION kirva.session_rows(p_table text) RETURNS SETOF record
LANGUAGE plpgsql AS $$
BEGIN
    PERFORM kirva.ensure_session_tables();
    RETURN QUERY EXECUTE format('SELECT * FROM pg_temp.%I', p_table);
END;
$$;

-- Writes through a session view. A row is found by its values (the rows carry
-- no key); an update replaces one row with its new values.
CREATE FUNCTION kirva.session_rows_write() RETURNS trigger
LANGUAGE plpgsql AS $$
DECLARE
    v_table constant text := TG_TABLE_SCHEMA || '__' || TG_TABLE_NAME;
BEGIN
    PERFORM kirva.ensure_session_tables();
    IF TG_OP IN ('UPDATE', 'DELETE') THEN
        EXECUTE format('DELETE FROM pg_temp.%1$I WHERE ctid = (SELECT s.ctid FROM pg_temp.%1$I s '
                       'WHERE ROW(s.*) IS NOT DISTINCT FROM $1 LIMIT 1)', v_table) USING OLD;
    END IF;
    IF TG_OP = 'DELETE' THEN
        RETURN OLD;
    END IF;
    EXECUTE format('INSERT INTO pg_temp.%I SELECT ($1).*', v_table) USING NEW;
    RETURN NEW;
END;
$$;

-- Parameters the host leaves for the library.
CREATE VIEW kirva.kirva_session AS
    SELECT * FROM kirva.session_rows('kirva__kirva_session')
        AS s(name varchar(200), c_value varchar(4000), n_value numeric, d_value timestamp(0) without time zone);
CREATE TRIGGER kirva_session_write INSTEAD OF INSERT OR UPDATE OR DELETE ON kirva.kirva_session
    FOR EACH ROW EXECUTE FUNCTION kirva.session_rows_write();

-- Scratch rows of list screens.
CREATE VIEW kirva.clausula_in AS
    SELECT * FROM kirva.session_rows('kirva__clausula_in')
        AS s(numero numeric, chave numeric, caracter varchar(4000), data timestamp(0) without time zone);
CREATE TRIGGER clausula_in_write INSTEAD OF INSERT OR UPDATE OR DELETE ON kirva.clausula_in
    FOR EACH ROW EXECUTE FUNCTION kirva.session_rows_write();

-- Companies each database user may work with (behind kirva.empresas_permitidas).
CREATE TABLE kirva.usuario_empresa (
    usuario varchar(30) NOT NULL,
    codigo_empresa numeric NOT NULL,
    PRIMARY KEY (usuario, codigo_empresa)
);
CREATE VIEW kirva.empresas_permitidas AS
    SELECT ue.codigo_empresa FROM kirva.usuario_empresa ue WHERE upper(trim(ue.usuario)) = kirva.kirva_user();

-- Insert, update and delete restrictions per database user (1 = forbidden).
CREATE TABLE kirva.usuario_restricao (
    usuario varchar(30) PRIMARY KEY,
    no_insert numeric,
    no_update numeric,
    no_delete numeric
);

-- User texts for technical error messages: the first pattern (LIKE, without
-- regard to case) in order of prioridade decides the text.
CREATE TABLE kirva.texto_erro (
    id_texto_erro numeric PRIMARY KEY,
    prioridade numeric NOT NULL DEFAULT 100,
    padrao varchar(400) NOT NULL,
    mensagem varchar(2000) NOT NULL
);

---------------------------------------------------------------------------
-- kirva_fis: companies and accounting
---------------------------------------------------------------------------

CREATE TABLE kirva_fis.empresa (
    codigo_empresa numeric PRIMARY KEY,
    razao_social varchar(150),
    nome_fantasia varchar(100),
    cnpj varchar(20),
    sif varchar(20),
    cidade varchar(60),
    uf varchar(2),
    logotipo bytea,
    ativa numeric DEFAULT 1
);

-- Inconsistencies the accounting integration stored for this session's report,
-- and those it found but has not stored yet; private to the session, as above.
CREATE VIEW kirva_fis.inconsistencia_contabilizacao AS
    SELECT * FROM kirva.session_rows('kirva_fis__inconsistencia_contabilizacao')
        AS s(codigo_empresa numeric, data timestamp(0) without time zone, chave numeric, especie varchar(60),
             documento varchar(60), descricao_erro text);
CREATE TRIGGER inconsistencia_contabilizacao_write
    INSTEAD OF INSERT OR UPDATE OR DELETE ON kirva_fis.inconsistencia_contabilizacao
    FOR EACH ROW EXECUTE FUNCTION kirva.session_rows_write();

CREATE VIEW kirva_fis.inconsistencia_contabil_pendente AS
    SELECT * FROM kirva.session_rows('kirva_fis__inconsistencia_contabil_pendente')
        AS s(codigo_empresa numeric, data timestamp(0) without time zone, chave numeric, especie varchar(60),
             documento varchar(60), descricao_erro text);
CREATE TRIGGER inconsistencia_contabil_pendente_write
    INSTEAD OF INSERT OR UPDATE OR DELETE ON kirva_fis.inconsistencia_contabil_pendente
    FOR EACH ROW EXECUTE FUNCTION kirva.session_rows_write();

---------------------------------------------------------------------------
-- kirva_mat: materials and warehouses
---------------------------------------------------------------------------

CREATE TABLE kirva_mat.almoxarifado (
    codigo_almoxarifado numeric PRIMARY KEY,
    codigo_empresa numeric,
    descricao varchar(100)
);

CREATE TABLE kirva_mat.parametro_materiais (
    codigo_empresa numeric PRIMARY KEY,
    dias_futuros_estoque numeric
);

CREATE TABLE kirva_mat.material (
    codigo_material numeric PRIMARY KEY,
    descricao varchar(150),
    codigo_almoxarifado numeric,
    unidade varchar(6)
);

---------------------------------------------------------------------------
-- kirva_ven: products, layouts, sales
---------------------------------------------------------------------------

CREATE TABLE kirva_ven.produto (
    sequencial_produto numeric PRIMARY KEY,
    codigo_produto varchar(30),
    descricao varchar(200),
    codigo_empresa numeric,
    codigo_unidade_medida varchar(6),
    peso_liquido numeric,
    peso_bruto numeric,
    codigo_almoxarifado numeric,
    codigo_material numeric,
    id_grupo numeric,
    tipo_peca varchar(10),
    gtin varchar(14),
    dias_validade numeric,
    temperatura varchar(60),
    ativo numeric DEFAULT 1
);
CREATE INDEX produto_ix1 ON kirva_ven.produto (codigo_produto);
CREATE INDEX produto_ix2 ON kirva_ven.produto (id_grupo);

-- Product descriptions per label language.
CREATE TABLE kirva_ven.produto_pcp (
    sequencial_produto numeric NOT NULL,
    id_idioma numeric NOT NULL,
    descricao varchar(200),
    PRIMARY KEY (sequencial_produto, id_idioma)
);

-- Label layouts: templates (novo_layout = 1) or export-style records and fields.
CREATE TABLE kirva_ven.layout_exp (
    id_layout_exp numeric PRIMARY KEY,
    descricao varchar(100),
    prefixo varchar(20),
    extensao varchar(10),
    tipo varchar(10),
    id_idioma numeric,
    sql text,
    ativo numeric DEFAULT 1,
    novo_layout numeric,
    layout_etiqueta text,
    layout_etiqueta_300dpi text,
    layout_etiqueta_600dpi text,
    data_ultima_utilizacao timestamp(0) without time zone
);

CREATE TABLE kirva_ven.layout_exp_registro (
    id_layout_exp_registro numeric PRIMARY KEY,
    id_layout_exp numeric,
    ordem numeric,
    fixo numeric,
    descricao varchar(100)
);
CREATE INDEX layout_exp_registro_ix1 ON kirva_ven.layout_exp_registro (id_layout_exp, ordem);

CREATE TABLE kirva_ven.layout_exp_campo (
    id_layout_exp_campo numeric,
    id_layout_exp_registro numeric,
    ordem numeric,
    tipo varchar(10),
    formato varchar(60),
    tamanho numeric,
    conteudo varchar(4000),
    nome varchar(60),
    elimina_espaco_vazio numeric
);
CREATE INDEX layout_exp_campo_id ON kirva_ven.layout_exp_campo (id_layout_exp_campo);
CREATE INDEX layout_exp_campo_ix1 ON kirva_ven.layout_exp_campo (id_layout_exp_registro, ordem);

CREATE TABLE kirva_ven.ordem_venda (
    id_ordem_venda numeric PRIMARY KEY,
    codigo_empresa numeric,
    codigo_cliente numeric,
    id_destino_abate numeric,
    data_emissao timestamp(0) without time zone
);

CREATE TABLE kirva_ven.recepcao_produto (
    id_recepcao_produto numeric PRIMARY KEY,
    codigo_empresa numeric,
    data_recepcao timestamp(0) without time zone,
    tipo_certificado varchar(20),
    numero_certificado varchar(40)
);

---------------------------------------------------------------------------
-- kirva_pcp: production lines, programming, pre-labels, lot entries, shelves
---------------------------------------------------------------------------

CREATE TABLE kirva_pcp.linha_producao (
    id_linha_producao numeric PRIMARY KEY,
    codigo_empresa numeric,
    descricao varchar(100),
    codigo_almoxarifado_producao numeric,
    fornecedor_esteira_automat varchar(60),
    utiliza_esteira_automatizada numeric,
    informar_qtde_pecas numeric,
    id_layout_pre_etq_produto numeric,
    id_layout_pre_etq_quantidade numeric,
    utiliza_pre_etq_quantidade numeric,
    pre_etiqueta_qtd_produtos numeric,
    pre_etiqueta_idalfanumerico numeric,
    pre_etiqueta_id_tabela_pcp numeric,
    codigo_fabrica varchar(10),
    tipo_processo varchar(1),
    ativa numeric DEFAULT 1
);
CREATE INDEX linha_producao_ix1 ON kirva_pcp.linha_producao (codigo_empresa);

CREATE TABLE kirva_pcp.usuario_linha_producao (
    usuario varchar(30) NOT NULL,
    id_linha_producao numeric NOT NULL,
    PRIMARY KEY (usuario, id_linha_producao)
);
CREATE INDEX usuario_linha_producao_ix1 ON kirva_pcp.usuario_linha_producao (id_linha_producao);

CREATE TABLE kirva_pcp.familia (
    id_familia numeric PRIMARY KEY,
    codigo_familia numeric,
    descricao varchar(100),
    codigo_empresa numeric
);

CREATE TABLE kirva_pcp.grupo (
    id_grupo numeric PRIMARY KEY,
    id_familia numeric,
    descricao varchar(100)
);
CREATE INDEX grupo_ix1 ON kirva_pcp.grupo (id_familia);

CREATE TABLE kirva_pcp.familia_materia_prima (
    id_familia numeric NOT NULL,
    codigo_material numeric NOT NULL,
    PRIMARY KEY (id_familia, codigo_material)
);

CREATE TABLE kirva_pcp.familia_composicao_produto (
    sequencial_produto numeric NOT NULL,
    id_grupo numeric NOT NULL,
    PRIMARY KEY (sequencial_produto, id_grupo)
);
CREATE INDEX familia_composicao_produto_ix1 ON kirva_pcp.familia_composicao_produto (id_grupo);

CREATE TABLE kirva_pcp.grupo_materia_prima (
    id_grupo numeric NOT NULL,
    sequencial_produto numeric NOT NULL,
    PRIMARY KEY (id_grupo, sequencial_produto)
);

-- Production programme (one per line, family and day) and its items.
CREATE TABLE kirva_pcp.tabela_pcp (
    id_tabela_pcp numeric PRIMARY KEY,
    codigo_empresa numeric,
    id_linha_producao numeric,
    id_familia numeric,
    data_programacao timestamp(0) without time zone,
    data_encerramento timestamp(0) without time zone,
    prioridade numeric,
    descricao varchar(100)
);
CREATE INDEX tabela_pcp_ix1 ON kirva_pcp.tabela_pcp (id_linha_producao, data_programacao);
CREATE INDEX tabela_pcp_ix2 ON kirva_pcp.tabela_pcp (data_programacao);

CREATE TABLE kirva_pcp.item_tabela_pcp (
    id_item_tabela_pcp numeric PRIMARY KEY,
    id_tabela_pcp numeric,
    sequencial_produto numeric,
    quantidade_produzir numeric,
    tipo_unidade_medida varchar(1),
    situacao varchar(1) DEFAULT 'A',
    quantidade_produzida numeric DEFAULT 0,
    tolerancia numeric,
    fator_rastreabilidade_desossa numeric,
    id_ordem_venda numeric
);
CREATE INDEX item_tabela_pcp_ix1 ON kirva_pcp.item_tabela_pcp (id_tabela_pcp, sequencial_produto);
CREATE INDEX item_tabela_pcp_ix2 ON kirva_pcp.item_tabela_pcp (sequencial_produto);

CREATE TABLE kirva_pcp.ordem_producao (
    id_ordem_producao numeric,
    id_tabela_pcp numeric,
    sequencial_produto numeric,
    quantidade numeric
);
CREATE INDEX ordem_producao_id ON kirva_pcp.ordem_producao (id_ordem_producao);
CREATE INDEX ordem_producao_ix1 ON kirva_pcp.ordem_producao (id_tabela_pcp);

-- Working periods of a production order: open period = started.
CREATE TABLE kirva_pcp.historico_horas_tabela_pcp (
    id_historico_horas_tabela_pcp numeric,
    id_tabela_pcp numeric,
    data_inicio timestamp(0) without time zone,
    data_fim timestamp(0) without time zone,
    usuario varchar(30)
);
CREATE INDEX historico_horas_tabela_pcp_id
    ON kirva_pcp.historico_horas_tabela_pcp (id_historico_horas_tabela_pcp);
CREATE INDEX historico_horas_tabela_pcp_ix1 ON kirva_pcp.historico_horas_tabela_pcp (id_tabela_pcp);

CREATE TABLE kirva_pcp.parametro_lote (
    id_parametro_lote numeric,
    codigo_empresa numeric,
    numero_lote numeric,
    data_lote timestamp(0) without time zone,
    descricao varchar(100)
);
CREATE INDEX parametro_lote_id ON kirva_pcp.parametro_lote (id_parametro_lote);
CREATE INDEX parametro_lote_ix1 ON kirva_pcp.parametro_lote (numero_lote);

-- Box-numbering parameters per company (the first row of a company counts).
CREATE TABLE kirva_pcp.parametro_numero_etiqueta (
    id_parametro_numero_etiqueta numeric,
    codigo_empresa numeric,
    formato_numero_caixa varchar(30),
    imprime_empresa numeric
);
CREATE INDEX parametro_numero_etiqueta_ix1 ON kirva_pcp.parametro_numero_etiqueta (codigo_empresa);

-- Scale and printer settings per company and workstation.
-- resolucao_impressora_zebra: '1' 203 dpi, '2' 300 dpi, '3' 600 dpi.
CREATE TABLE kirva_pcp.parametro_balanca (
    id_parametro_balanca numeric,
    codigo_empresa numeric,
    estacao varchar(60),
    resolucao_impressora_zebra varchar(1),
    descricao varchar(100)
);
CREATE INDEX parametro_balanca_id ON kirva_pcp.parametro_balanca (id_parametro_balanca);
CREATE INDEX parametro_balanca_ix1 ON kirva_pcp.parametro_balanca (codigo_empresa, estacao);

CREATE TABLE kirva_pcp.parametros (
    id_parametros numeric PRIMARY KEY,
    codigo_empresa numeric
);

CREATE TABLE kirva_pcp.parametros_produto_retorno (
    id_parametros numeric,
    sequencial_produto numeric,
    tipo_peca_retorno varchar(10)
);
CREATE INDEX parametros_produto_retorno_ix1 ON kirva_pcp.parametros_produto_retorno (sequencial_produto);

-- Pre-labels and their consumption by the automated line.
CREATE TABLE kirva_pcp.pre_etiqueta (
    id_pre_etiqueta numeric PRIMARY KEY,
    usuario_criacao varchar(30),
    data_criacao timestamp(0) without time zone,
    sequencial_produto numeric,
    id_familia_rendimento numeric,
    id_linha_producao numeric,
    pecas numeric,
    quantidade_pecas numeric,
    id_alfa varchar(30),
    id_tabela_pcp numeric,
    -- 1 once an automatic-production row with a lot entry names the pre-label
    -- (kept by the trigger of kirva_pcp.producao_automatica), else 0.
    consumida numeric NOT NULL DEFAULT 0
);
CREATE INDEX pre_etiqueta_ix1 ON kirva_pcp.pre_etiqueta (id_linha_producao, data_criacao);
-- The overview's pre-labels left over: a line's unconsumed ones by creation date,
-- without walking the line's consumed history.
-- It carries every column the overview reads, so the rows themselves are not visited.
CREATE INDEX pre_etiqueta_ix4 ON kirva_pcp.pre_etiqueta (id_linha_producao, data_criacao)
    INCLUDE (id_pre_etiqueta, sequencial_produto, id_familia_rendimento, id_tabela_pcp, consumida)
    WHERE consumida = 0;
CREATE INDEX pre_etiqueta_ix2 ON kirva_pcp.pre_etiqueta (sequencial_produto, id_familia_rendimento);
CREATE INDEX pre_etiqueta_ix3 ON kirva_pcp.pre_etiqueta (id_alfa);
-- The pre-labels of a product and line made on one day (the product screen's "Existentes").
CREATE INDEX pre_etiqueta_ix5 ON kirva_pcp.pre_etiqueta (sequencial_produto, id_linha_producao, oracle.trunc(data_criacao));

CREATE TABLE kirva_pcp.producao_automatica (
    id_producao_automatica numeric,
    id_linha_producao numeric,
    id_pre_etiqueta numeric,
    id_lote_entrada numeric,
    data_producao timestamp(0) without time zone,
    data_criacao timestamp(0) without time zone,
    usuario_criacao varchar(30),
    string_plc varchar(400),
    mensagem_erro varchar(4000),
    id_tabela_pcp numeric,
    origem_automatica numeric
);
CREATE INDEX producao_automatica_id ON kirva_pcp.producao_automatica (id_producao_automatica);
-- With the lot entry, so "is this pre-label consumed" is answered from the index alone.
CREATE INDEX producao_automatica_ix1 ON kirva_pcp.producao_automatica (id_pre_etiqueta, id_lote_entrada);
CREATE INDEX producao_automatica_ix2 ON kirva_pcp.producao_automatica (id_lote_entrada);

-- Label counts per piece size, per product and programming date.
CREATE TABLE kirva_pcp.produto_pecas (
    id_produto_pecas numeric PRIMARY KEY,
    sequencial_produto numeric,
    quantidade_pecas numeric,
    quantidade_etiquetas numeric,
    data_programacao timestamp(0) without time zone
);
CREATE INDEX produto_pecas_ix1 ON kirva_pcp.produto_pecas (sequencial_produto, data_programacao);

-- Production lot entries: one row per labelled box.
CREATE TABLE kirva_pcp.lote_entrada (
    id_lote_entrada numeric PRIMARY KEY,
    numero_caixa varchar(30),
    data_producao timestamp(0) without time zone,
    sequencial_produto numeric,
    peso numeric,
    tipo_movimento numeric,
    especie_movimento varchar(10),
    id_parametro_lote numeric,
    data_validade timestamp(0) without time zone,
    quantidade numeric,
    tipo_embalagem numeric,
    tara_total numeric,
    reimpressao numeric,
    producao numeric,
    reprocessamento numeric,
    tara_embalagem numeric,
    tara_caixa numeric,
    id_tabela_pcp numeric,
    id_idioma numeric,
    id_item_tabela_pcp numeric,
    data_impressa timestamp(0) without time zone,
    data_abate timestamp(0) without time zone,
    id_lote_anterior numeric,
    data_congelamento timestamp(0) without time zone,
    sexo varchar(10),
    codigo_sif varchar(20),
    id_local_producao numeric,
    id_linha_producao numeric,
    id_ordem_venda numeric,
    sequencial_pedido numeric,
    id_pallet numeric,
    nome_terminal varchar(60),
    peso_padrao_real numeric,
    id_processo numeric,
    agruparprocesso varchar(30),
    utiliza_processo_producao numeric,
    qtde_vara numeric,
    id_recipiente_industrial numeric,
    tara_total_vara numeric,
    peso_recipiente numeric,
    id_recepcao_origem numeric,
    id_rastreio_origem numeric,
    codigo_almoxarifado numeric,
    cancelado numeric DEFAULT 0,
    segunda_via numeric DEFAULT 0,
    id_item_recepcao_produto numeric,
    id_item_lote_devolucao numeric,
    data_criacao timestamp(0) without time zone DEFAULT localtimestamp(0)
);
CREATE INDEX lote_entrada_ix1 ON kirva_pcp.lote_entrada (numero_caixa);
CREATE INDEX lote_entrada_ix2 ON kirva_pcp.lote_entrada (id_tabela_pcp, sequencial_produto);
CREATE INDEX lote_entrada_ix3 ON kirva_pcp.lote_entrada (id_item_tabela_pcp);
CREATE INDEX lote_entrada_ix4 ON kirva_pcp.lote_entrada (sequencial_produto, data_producao);
CREATE INDEX lote_entrada_ix5 ON kirva_pcp.lote_entrada (id_rastreio_origem);
CREATE INDEX lote_entrada_ix6 ON kirva_pcp.lote_entrada (id_linha_producao, data_producao);

-- Lot entries deleted while a failed print was being undone, with the reason
-- (codigo_motivo holds the two-digit code that starts the reason text).
CREATE TABLE kirva_pcp.lote_entrada_cancelado (
    id_lote_entrada numeric,
    numero_caixa varchar(30),
    sequencial_produto numeric,
    peso numeric,
    id_linha_producao numeric,
    codigo_motivo varchar(2),
    motivo varchar(4000),
    data timestamp(0) without time zone,
    usuario varchar(30)
);
CREATE INDEX lote_entrada_cancelado_ix1 ON kirva_pcp.lote_entrada_cancelado (id_lote_entrada);
CREATE INDEX lote_entrada_cancelado_ix2 ON kirva_pcp.lote_entrada_cancelado (numero_caixa);
CREATE INDEX lote_entrada_cancelado_ix3 ON kirva_pcp.lote_entrada_cancelado (data);

CREATE TABLE kirva_pcp.lote_entrada_lote_abate (
    id_lote_entrada_lote_abate numeric,
    id_lote_entrada numeric,
    id_lote_abate numeric,
    quantidade_peca numeric
);
CREATE INDEX lote_entrada_lote_abate_id ON kirva_pcp.lote_entrada_lote_abate (id_lote_entrada_lote_abate);
CREATE UNIQUE INDEX lote_entrada_lote_abate_uk1 ON kirva_pcp.lote_entrada_lote_abate (id_lote_entrada, id_lote_abate);

CREATE TABLE kirva_pcp.etiqueta_interna (
    id_etiqueta_interna numeric PRIMARY KEY,
    id_lote_entrada numeric,
    sequencial_produto numeric,
    codigo_barras varchar(60),
    quantidade_etiquetas numeric,
    data_criacao timestamp(0) without time zone DEFAULT localtimestamp(0)
);
CREATE INDEX etiqueta_interna_ix1 ON kirva_pcp.etiqueta_interna (id_lote_entrada);

CREATE TABLE kirva_pcp.segunda_via (
    id_lote_entrada numeric,
    id_motivo_segunda_via numeric,
    estacao varchar(60),
    data_criacao timestamp(0) without time zone DEFAULT localtimestamp(0)
);
CREATE INDEX segunda_via_ix1 ON kirva_pcp.segunda_via (id_lote_entrada);

-- Movements on the lot current account (posted by pkg_conta_corrente_lote.incluir).
CREATE TABLE kirva_pcp.conta_corrente_lote (
    id_conta_corrente_lote numeric PRIMARY KEY,
    id_lote_entrada numeric,
    id_ordem_venda numeric,
    sequencial_pedido numeric,
    id_nota_fiscal numeric,
    id_item_nota_fiscal numeric,
    id_pallet numeric,
    sequencial_produto numeric,
    codigo_almoxarifado numeric,
    numero_caixa varchar(30),
    data_producao timestamp(0) without time zone,
    peso numeric,
    id_lote_entrada_origem numeric,
    tipo_movimento numeric,
    especie_movimento varchar(10),
    documento varchar(60),
    tipo_lancamento varchar(1),
    estorno numeric,
    data_criacao timestamp(0) without time zone,
    usuario_criacao varchar(30)
);
CREATE INDEX conta_corrente_lote_ix1 ON kirva_pcp.conta_corrente_lote (id_lote_entrada, data_criacao);

-- Shelves (sequencial_produto null: loose shelf) and their positions.
CREATE TABLE kirva_pcp.prateleira (
    id_prateleira numeric PRIMARY KEY,
    codigo_empresa numeric,
    numero_prateleira numeric,
    corredor varchar(10),
    sequencial_produto numeric,
    descricao varchar(100)
);
CREATE INDEX prateleira_ix1 ON kirva_pcp.prateleira (sequencial_produto, numero_prateleira);

CREATE TABLE kirva_pcp.item_prateleira (
    id_item_prateleira numeric PRIMARY KEY,
    id_prateleira numeric,
    ordem numeric,
    id_lote_entrada numeric
);
CREATE INDEX item_prateleira_ix1 ON kirva_pcp.item_prateleira (id_prateleira, ordem);
CREATE INDEX item_prateleira_ix2 ON kirva_pcp.item_prateleira (id_lote_entrada);

-- Traceable items of a goods receipt.
CREATE TABLE kirva_pcp.recepcao_item_rastreado (
    id_recepcao_item_rastreado numeric PRIMARY KEY,
    id_recepcao_produto numeric,
    sequencial_produto numeric,
    ignorar_recepcao numeric,
    sif varchar(20),
    tipo_documento varchar(20),
    numero_documento varchar(40),
    data_producao timestamp(0) without time zone,
    data_validade timestamp(0) without time zone,
    lote varchar(30)
);
CREATE INDEX recepcao_item_rastreado_ix1 ON kirva_pcp.recepcao_item_rastreado (id_recepcao_produto);

---------------------------------------------------------------------------
-- kirva_pec: slaughter and livestock
---------------------------------------------------------------------------

CREATE TABLE kirva_pec.ordem_compra_gado (
    id_ordem_compra_gado numeric PRIMARY KEY,
    codigo_empresa numeric,
    data_abate timestamp(0) without time zone
);
CREATE INDEX ordem_compra_gado_ix1 ON kirva_pec.ordem_compra_gado (data_abate, codigo_empresa);

CREATE TABLE kirva_pec.lote_abate (
    id_lote_abate numeric PRIMARY KEY,
    id_ordem_compra_gado numeric,
    codigo_empresa numeric,
    data_abate timestamp(0) without time zone
);
CREATE INDEX lote_abate_ix1 ON kirva_pec.lote_abate (id_ordem_compra_gado);

CREATE TABLE kirva_pec.carcaca_pesagem (
    id_carcaca_pesagem numeric PRIMARY KEY,
    id_lote_abate numeric,
    banda numeric,
    peso numeric
);
CREATE INDEX carcaca_pesagem_ix1 ON kirva_pec.carcaca_pesagem (id_lote_abate);

CREATE TABLE kirva_pec.registro_abate (
    id_registro_abate numeric,
    cracha varchar(20),
    data_abate timestamp(0) without time zone,
    codigo_empresa numeric,
    id_lote_abate numeric,
    id_carcaca_pesagem numeric,
    resultado_classificacao varchar(5),
    imprimiu numeric,
    segunda_via numeric,
    usuario_segunda_via varchar(30)
);
CREATE INDEX registro_abate_ix1 ON kirva_pec.registro_abate (data_abate, codigo_empresa);
CREATE INDEX registro_abate_ix2 ON kirva_pec.registro_abate (id_lote_abate);

CREATE TABLE kirva_pec.destino_abate (
    id_destino_abate numeric,
    descricao varchar(100),
    modelo_rastreabilidade varchar(1),
    mercado_interno numeric,
    tipo_destino varchar(1)
);
CREATE INDEX destino_abate_id ON kirva_pec.destino_abate (id_destino_abate);

CREATE TABLE kirva_pec.pesagem_desossa (
    id_pesagem_desossa numeric,
    id_ordem_producao numeric,
    sequencial_produto numeric,
    peso numeric,
    data_pesagem timestamp(0) without time zone
);
CREATE INDEX pesagem_desossa_ix1 ON kirva_pec.pesagem_desossa (id_ordem_producao);

CREATE TABLE kirva_pec.entrada_desossa_retorno (
    id_entrada_desossa_retorno numeric,
    id_ordem_producao numeric,
    sequencial_produto numeric,
    peso_retorno numeric,
    data_retorno timestamp(0) without time zone
);
CREATE INDEX entrada_desossa_retorno_ix1 ON kirva_pec.entrada_desossa_retorno (id_ordem_producao);

---------------------------------------------------------------------------
-- Sequences
---------------------------------------------------------------------------

CREATE SEQUENCE kirva_pcp.sq_pre_etiqueta;
CREATE SEQUENCE kirva_pcp.sq_produto_pecas;
CREATE SEQUENCE kirva_pcp.sq_lote_entrada;
CREATE SEQUENCE kirva_pcp.sq_lote_entrada_lote_abate;
CREATE SEQUENCE kirva_pcp.sq_numero_caixa;
CREATE SEQUENCE kirva_pcp.sq_producao_automatica;
CREATE SEQUENCE kirva_pcp.sq_conta_corrente_lote;
CREATE SEQUENCE kirva_pcp.sq_etiqueta_interna;
CREATE SEQUENCE kirva_pcp.sq_linha_producao;
CREATE SEQUENCE kirva_pcp.sq_familia;
CREATE SEQUENCE kirva_pcp.sq_grupo;
CREATE SEQUENCE kirva_pcp.sq_tabela_pcp;
CREATE SEQUENCE kirva_pcp.sq_item_tabela_pcp;
CREATE SEQUENCE kirva_pcp.sq_ordem_producao;
CREATE SEQUENCE kirva_pcp.sq_historico_horas_tabela_pcp;
CREATE SEQUENCE kirva_pcp.sq_parametro_lote;
CREATE SEQUENCE kirva_pcp.sq_parametro_balanca;
CREATE SEQUENCE kirva_pcp.sq_prateleira;
CREATE SEQUENCE kirva_pcp.sq_item_prateleira;
CREATE SEQUENCE kirva_ven.sq_produto;
CREATE SEQUENCE kirva_ven.sq_layout_exp;
CREATE SEQUENCE kirva_ven.sq_layout_exp_registro;
CREATE SEQUENCE kirva_ven.sq_layout_exp_campo;
