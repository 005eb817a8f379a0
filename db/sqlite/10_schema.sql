-- Kirva tables, views, indexes, triggers and sequences for SQLite.
-- A schema-qualified name schema.object is the table schema__object here.
-- Numbers are NUMBER (numeric affinity); dates are DATE columns holding the text
-- 'YYYY-MM-DD HH:MM:SS', as an Oracle DATE carries the time of day to the second.
-- No foreign keys: a test or an import fills the columns it needs in any order.
-- Primary keys only where every writer supplies the key; other ids are indexed.
-- kirva_user(), kirva_sysdate() and kirva_package_variable() are registered on
-- every connection by the data layer.

---------------------------------------------------------------------------
-- kirva: session-level objects
---------------------------------------------------------------------------

-- kirva__kirva_session (the parameters the host leaves for the library) and
-- kirva__clausula_in (scratch rows of list screens) are temporary tables the
-- data layer makes on every connection, private to it.

-- Companies each database user may work with (behind kirva__empresas_permitidas).
CREATE TABLE kirva__usuario_empresa (
    usuario TEXT NOT NULL,
    codigo_empresa NUMBER NOT NULL,
    PRIMARY KEY (usuario, codigo_empresa)
);
CREATE VIEW kirva__empresas_permitidas AS
    SELECT ue.codigo_empresa FROM kirva__usuario_empresa ue WHERE upper(trim(ue.usuario)) = kirva_user();

-- Insert, update and delete restrictions per database user (1 = forbidden).
CREATE TABLE kirva__usuario_restricao (
    usuario TEXT PRIMARY KEY,
    no_insert NUMBER,
    no_update NUMBER,
    no_delete NUMBER
);

-- User texts for technical error messages: the first pattern (LIKE, without
-- regard to case) in order of prioridade decides the text.
CREATE TABLE kirva__texto_erro (
    id_texto_erro NUMBER PRIMARY KEY,
    prioridade NUMBER NOT NULL DEFAULT 100,
    padrao TEXT NOT NULL,
    mensagem TEXT NOT NULL
);

---------------------------------------------------------------------------
-- kirva_fis: companies and accounting
---------------------------------------------------------------------------

CREATE TABLE kirva_fis__empresa (
    codigo_empresa NUMBER PRIMARY KEY,
    razao_social TEXT,
    nome_fantasia TEXT,
    cnpj TEXT,
    sif TEXT,
    cidade TEXT,
    uf TEXT,
    logotipo BLOB,
    ativa NUMBER DEFAULT 1
);

-- kirva_fis__inconsistencia_contabilizacao (the inconsistencies of this
-- session's report) and kirva_fis__inconsistencia_contabil_pendente (found but
-- not stored yet) are temporary tables of each connection, like the session rows.

---------------------------------------------------------------------------
-- kirva_mat: materials and warehouses
---------------------------------------------------------------------------

CREATE TABLE kirva_mat__almoxarifado (
    codigo_almoxarifado NUMBER PRIMARY KEY,
    codigo_empresa NUMBER,
    descricao TEXT
);

CREATE TABLE kirva_mat__parametro_materiais (
    codigo_empresa NUMBER PRIMARY KEY,
    dias_futuros_estoque NUMBER
);

CREATE TABLE kirva_mat__material (
    codigo_material NUMBER PRIMARY KEY,
    descricao TEXT,
    codigo_almoxarifado NUMBER,
    unidade TEXT
);

---------------------------------------------------------------------------
-- kirva_ven: products, layouts, sales
---------------------------------------------------------------------------

CREATE TABLE kirva_ven__produto (
    sequencial_produto NUMBER PRIMARY KEY,
    codigo_produto TEXT,
    descricao TEXT,
    codigo_empresa NUMBER,
    codigo_unidade_medida TEXT,
    peso_liquido NUMBER,
    peso_bruto NUMBER,
    codigo_almoxarifado NUMBER,
    codigo_material NUMBER,
    id_grupo NUMBER,
    tipo_peca TEXT,
    gtin TEXT,
    dias_validade NUMBER,
    temperatura TEXT,
    ativo NUMBER DEFAULT 1
);
CREATE INDEX kirva_ven__produto_ix1 ON kirva_ven__produto (codigo_produto);
CREATE INDEX kirva_ven__produto_ix2 ON kirva_ven__produto (id_grupo);

-- Product descriptions per label language.
CREATE TABLE kirva_ven__produto_pcp (
    sequencial_produto NUMBER NOT NULL,
    id_idioma NUMBER NOT NULL,
    descricao TEXT,
    PRIMARY KEY (sequencial_produto, id_idioma)
);

-- Label layouts: templates (novo_layout = 1) or export-style records and fields.
CREATE TABLE kirva_ven__layout_exp (
    id_layout_exp NUMBER PRIMARY KEY,
    descricao TEXT,
    prefixo TEXT,
    extensao TEXT,
    tipo TEXT,
    id_idioma NUMBER,
    sql TEXT,
    ativo NUMBER DEFAULT 1,
    novo_layout NUMBER,
    layout_etiqueta TEXT,
    layout_etiqueta_300dpi TEXT,
    layout_etiqueta_600dpi TEXT,
    data_ultima_utilizacao DATE
);

CREATE TABLE kirva_ven__layout_exp_registro (
    id_layout_exp_registro NUMBER PRIMARY KEY,
    id_layout_exp NUMBER,
    ordem NUMBER,
    fixo NUMBER,
    descricao TEXT
);
CREATE INDEX kirva_ven__layout_exp_registro_ix1 ON kirva_ven__layout_exp_registro (id_layout_exp, ordem);

CREATE TABLE kirva_ven__layout_exp_campo (
    id_layout_exp_campo NUMBER,
    id_layout_exp_registro NUMBER,
    ordem NUMBER,
    tipo TEXT,
    formato TEXT,
    tamanho NUMBER,
    conteudo TEXT,
    nome TEXT,
    elimina_espaco_vazio NUMBER
);
CREATE INDEX kirva_ven__layout_exp_campo_id ON kirva_ven__layout_exp_campo (id_layout_exp_campo);
CREATE INDEX kirva_ven__layout_exp_campo_ix1 ON kirva_ven__layout_exp_campo (id_layout_exp_registro, ordem);

CREATE TABLE kirva_ven__ordem_venda (
    id_ordem_venda NUMBER PRIMARY KEY,
    codigo_empresa NUMBER,
    codigo_cliente NUMBER,
    id_destino_abate NUMBER,
    data_emissao DATE
);

CREATE TABLE kirva_ven__recepcao_produto (
    id_recepcao_produto NUMBER PRIMARY KEY,
    codigo_empresa NUMBER,
    data_recepcao DATE,
    tipo_certificado TEXT,
    numero_certificado TEXT
);

---------------------------------------------------------------------------
-- kirva_pcp: production lines, programming, pre-labels, lot entries, shelves
---------------------------------------------------------------------------

CREATE TABLE kirva_pcp__linha_producao (
    id_linha_producao NUMBER PRIMARY KEY,
    codigo_empresa NUMBER,
    descricao TEXT,
    codigo_almoxarifado_producao NUMBER,
    fornecedor_esteira_automat TEXT,
    utiliza_esteira_automatizada NUMBER,
    informar_qtde_pecas NUMBER,
    id_layout_pre_etq_produto NUMBER,
    id_layout_pre_etq_quantidade NUMBER,
    utiliza_pre_etq_quantidade NUMBER,
    pre_etiqueta_qtd_produtos NUMBER,
    pre_etiqueta_idalfanumerico NUMBER,
    pre_etiqueta_id_tabela_pcp NUMBER,
    codigo_fabrica TEXT,
    tipo_processo TEXT,
    ativa NUMBER DEFAULT 1
);
CREATE INDEX kirva_pcp__linha_producao_ix1 ON kirva_pcp__linha_producao (codigo_empresa);

CREATE TABLE kirva_pcp__usuario_linha_producao (
    usuario TEXT NOT NULL,
    id_linha_producao NUMBER NOT NULL,
    PRIMARY KEY (usuario, id_linha_producao)
);
CREATE INDEX kirva_pcp__usuario_linha_producao_ix1 ON kirva_pcp__usuario_linha_producao (id_linha_producao);

CREATE TABLE kirva_pcp__familia (
    id_familia NUMBER PRIMARY KEY,
    codigo_familia NUMBER,
    descricao TEXT,
    codigo_empresa NUMBER
);

CREATE TABLE kirva_pcp__grupo (
    id_grupo NUMBER PRIMARY KEY,
    id_familia NUMBER,
    descricao TEXT
);
CREATE INDEX kirva_pcp__grupo_ix1 ON kirva_pcp__grupo (id_familia);

CREATE TABLE kirva_pcp__familia_materia_prima (
    id_familia NUMBER NOT NULL,
    codigo_material NUMBER NOT NULL,
    PRIMARY KEY (id_familia, codigo_material)
);

CREATE TABLE kirva_pcp__familia_composicao_produto (
    sequencial_produto NUMBER NOT NULL,
    id_grupo NUMBER NOT NULL,
    PRIMARY KEY (sequencial_produto, id_grupo)
);
CREATE INDEX kirva_pcp__familia_composicao_produto_ix1 ON kirva_pcp__familia_composicao_produto (id_grupo);

CREATE TABLE kirva_pcp__grupo_materia_prima (
    id_grupo NUMBER NOT NULL,
    sequencial_produto NUMBER NOT NULL,
    PRIMARY KEY (id_grupo, sequencial_produto)
);

-- Production programme (one per line, family and day) and its items.
CREATE TABLE kirva_pcp__tabela_pcp (
    id_tabela_pcp NUMBER PRIMARY KEY,
    codigo_empresa NUMBER,
    id_linha_producao NUMBER,
    id_familia NUMBER,
    data_programacao DATE,
    data_encerramento DATE,
    prioridade NUMBER,
    descricao TEXT
);
CREATE INDEX kirva_pcp__tabela_pcp_ix1 ON kirva_pcp__tabela_pcp (id_linha_producao, data_programacao);
CREATE INDEX kirva_pcp__tabela_pcp_ix2 ON kirva_pcp__tabela_pcp (data_programacao);

CREATE TABLE kirva_pcp__item_tabela_pcp (
    id_item_tabela_pcp NUMBER PRIMARY KEY,
    id_tabela_pcp NUMBER,
    sequencial_produto NUMBER,
    quantidade_produzir NUMBER,
    tipo_unidade_medida TEXT,
    situacao TEXT DEFAULT 'A',
    quantidade_produzida NUMBER DEFAULT 0,
    tolerancia NUMBER,
    fator_rastreabilidade_desossa NUMBER,
    id_ordem_venda NUMBER
);
CREATE INDEX kirva_pcp__item_tabela_pcp_ix1 ON kirva_pcp__item_tabela_pcp (id_tabela_pcp, sequencial_produto);
CREATE INDEX kirva_pcp__item_tabela_pcp_ix2 ON kirva_pcp__item_tabela_pcp (sequencial_produto);

CREATE TABLE kirva_pcp__ordem_producao (
    id_ordem_producao NUMBER,
    id_tabela_pcp NUMBER,
    sequencial_produto NUMBER,
    quantidade NUMBER
);
CREATE INDEX kirva_pcp__ordem_producao_id ON kirva_pcp__ordem_producao (id_ordem_producao);
CREATE INDEX kirva_pcp__ordem_producao_ix1 ON kirva_pcp__ordem_producao (id_tabela_pcp);

-- Working periods of a production order: open period = started.
CREATE TABLE kirva_pcp__historico_horas_tabela_pcp (
    id_historico_horas_tabela_pcp NUMBER,
    id_tabela_pcp NUMBER,
    data_inicio DATE,
    data_fim DATE,
    usuario TEXT
);
CREATE INDEX kirva_pcp__historico_horas_tabela_pcp_id ON kirva_pcp__historico_horas_tabela_pcp (id_historico_horas_tabela_pcp);
CREATE INDEX kirva_pcp__historico_horas_tabela_pcp_ix1 ON kirva_pcp__historico_horas_tabela_pcp (id_tabela_pcp);

CREATE TABLE kirva_pcp__parametro_lote (
    id_parametro_lote NUMBER,
    codigo_empresa NUMBER,
    numero_lote NUMBER,
    data_lote DATE,
    descricao TEXT
);
CREATE INDEX kirva_pcp__parametro_lote_id ON kirva_pcp__parametro_lote (id_parametro_lote);
CREATE INDEX kirva_pcp__parametro_lote_ix1 ON kirva_pcp__parametro_lote (numero_lote);

-- Box-numbering parameters per company (the first row of a company counts).
CREATE TABLE kirva_pcp__parametro_numero_etiqueta (
    id_parametro_numero_etiqueta NUMBER,
    codigo_empresa NUMBER,
    formato_numero_caixa TEXT,
    imprime_empresa NUMBER
);
CREATE INDEX kirva_pcp__parametro_numero_etiqueta_ix1 ON kirva_pcp__parametro_numero_etiqueta (codigo_empresa);

-- Scale and printer settings per company and workstation.
-- resolucao_impressora_zebra: '1' 203 dpi, '2' 300 dpi, '3' 600 dpi.
CREATE TABLE kirva_pcp__parametro_balanca (
    id_parametro_balanca NUMBER,
    codigo_empresa NUMBER,
    estacao TEXT,
    resolucao_impressora_zebra TEXT,
    descricao TEXT
);
CREATE INDEX kirva_pcp__parametro_balanca_id ON kirva_pcp__parametro_balanca (id_parametro_balanca);
CREATE INDEX kirva_pcp__parametro_balanca_ix1 ON kirva_pcp__parametro_balanca (codigo_empresa, estacao);

CREATE TABLE kirva_pcp__parametros (
    id_parametros NUMBER PRIMARY KEY,
    codigo_empresa NUMBER
);

CREATE TABLE kirva_pcp__parametros_produto_retorno (
    id_parametros NUMBER,
    sequencial_produto NUMBER,
    tipo_peca_retorno TEXT
);
CREATE INDEX kirva_pcp__parametros_produto_retorno_ix1 ON kirva_pcp__parametros_produto_retorno (sequencial_produto);

-- Pre-labels and their consumption by the automated line.
CREATE TABLE kirva_pcp__pre_etiqueta (
    id_pre_etiqueta NUMBER PRIMARY KEY,
    usuario_criacao TEXT,
    data_criacao DATE,
    sequencial_produto NUMBER,
    id_familia_rendimento NUMBER,
    id_linha_producao NUMBER,
    pecas NUMBER,
    quantidade_pecas NUMBER,
    id_alfa TEXT,
    id_tabela_pcp NUMBER,
    -- 1 once an automatic-production row with a lot entry names the pre-label
    -- (kept by the triggers of kirva_pcp__producao_automatica), else 0.
    consumida NUMBER NOT NULL DEFAULT 0
);
CREATE INDEX kirva_pcp__pre_etiqueta_ix1 ON kirva_pcp__pre_etiqueta (id_linha_producao, data_criacao);
CREATE INDEX kirva_pcp__pre_etiqueta_ix2 ON kirva_pcp__pre_etiqueta (sequencial_produto, id_familia_rendimento);
CREATE INDEX kirva_pcp__pre_etiqueta_ix3 ON kirva_pcp__pre_etiqueta (id_alfa);
-- The pre-labels of a product and line made on one day (the product screen's "Existentes").
CREATE INDEX kirva_pcp__pre_etiqueta_ix5 ON kirva_pcp__pre_etiqueta (sequencial_produto, id_linha_producao, trunc(data_criacao));
-- The overview's pre-labels left over: a line's unconsumed ones by creation date,
-- without walking the line's consumed history.
-- It carries every column the overview reads, so the rows themselves are not visited.
CREATE INDEX kirva_pcp__pre_etiqueta_ix4 ON kirva_pcp__pre_etiqueta
    (id_linha_producao, data_criacao, id_pre_etiqueta, sequencial_produto, id_familia_rendimento, id_tabela_pcp,
     consumida)
    WHERE consumida = 0;

CREATE TABLE kirva_pcp__producao_automatica (
    id_producao_automatica NUMBER,
    id_linha_producao NUMBER,
    id_pre_etiqueta NUMBER,
    id_lote_entrada NUMBER,
    data_producao DATE,
    data_criacao DATE,
    usuario_criacao TEXT,
    string_plc TEXT,
    mensagem_erro TEXT,
    id_tabela_pcp NUMBER,
    origem_automatica NUMBER
);
CREATE INDEX kirva_pcp__producao_automatica_id ON kirva_pcp__producao_automatica (id_producao_automatica);
-- With the lot entry, so "is this pre-label consumed" is answered from the index alone.
CREATE INDEX kirva_pcp__producao_automatica_ix1 ON kirva_pcp__producao_automatica (id_pre_etiqueta, id_lote_entrada);
CREATE INDEX kirva_pcp__producao_automatica_ix2 ON kirva_pcp__producao_automatica (id_lote_entrada);

-- kirva_pcp__pre_etiqueta.consumida follows the automatic-production rows of each pre-label.
CREATE TRIGGER kirva_pcp__producao_automatica_consumo_ins
    AFTER INSERT ON kirva_pcp__producao_automatica WHEN new.id_pre_etiqueta IS NOT NULL
BEGIN
    UPDATE kirva_pcp__pre_etiqueta
       SET consumida = CASE WHEN EXISTS (SELECT 1 FROM kirva_pcp__producao_automatica p
                                          WHERE p.id_pre_etiqueta = new.id_pre_etiqueta
                                            AND p.id_lote_entrada IS NOT NULL) THEN 1 ELSE 0 END
     WHERE id_pre_etiqueta = new.id_pre_etiqueta;
END;
CREATE TRIGGER kirva_pcp__producao_automatica_consumo_upd
    AFTER UPDATE OF id_pre_etiqueta, id_lote_entrada ON kirva_pcp__producao_automatica
BEGIN
    UPDATE kirva_pcp__pre_etiqueta
       SET consumida = CASE WHEN EXISTS (SELECT 1 FROM kirva_pcp__producao_automatica p
                                          WHERE p.id_pre_etiqueta = kirva_pcp__pre_etiqueta.id_pre_etiqueta
                                            AND p.id_lote_entrada IS NOT NULL) THEN 1 ELSE 0 END
     WHERE id_pre_etiqueta IN (old.id_pre_etiqueta, new.id_pre_etiqueta);
END;
CREATE TRIGGER kirva_pcp__producao_automatica_consumo_del
    AFTER DELETE ON kirva_pcp__producao_automatica WHEN old.id_pre_etiqueta IS NOT NULL
BEGIN
    UPDATE kirva_pcp__pre_etiqueta
       SET consumida = CASE WHEN EXISTS (SELECT 1 FROM kirva_pcp__producao_automatica p
                                          WHERE p.id_pre_etiqueta = old.id_pre_etiqueta
                                            AND p.id_lote_entrada IS NOT NULL) THEN 1 ELSE 0 END
     WHERE id_pre_etiqueta = old.id_pre_etiqueta;
END;

-- Label counts per piece size, per product and programming date.
CREATE TABLE kirva_pcp__produto_pecas (
    id_produto_pecas NUMBER PRIMARY KEY,
    sequencial_produto NUMBER,
    quantidade_pecas NUMBER,
    quantidade_etiquetas NUMBER,
    data_programacao DATE
);
CREATE INDEX kirva_pcp__produto_pecas_ix1 ON kirva_pcp__produto_pecas (sequencial_produto, data_programacao);

-- Production lot entries: one row per labelled box.
CREATE TABLE kirva_pcp__lote_entrada (
    id_lote_entrada NUMBER PRIMARY KEY,
    numero_caixa TEXT,
    data_producao DATE,
    sequencial_produto NUMBER,
    peso NUMBER,
    tipo_movimento NUMBER,
    especie_movimento TEXT,
    id_parametro_lote NUMBER,
    data_validade DATE,
    quantidade NUMBER,
    tipo_embalagem NUMBER,
    tara_total NUMBER,
    reimpressao NUMBER,
    producao NUMBER,
    reprocessamento NUMBER,
    tara_embalagem NUMBER,
    tara_caixa NUMBER,
    id_tabela_pcp NUMBER,
    id_idioma NUMBER,
    id_item_tabela_pcp NUMBER,
    data_impressa DATE,
    data_abate DATE,
    id_lote_anterior NUMBER,
    data_congelamento DATE,
    sexo TEXT,
    codigo_sif TEXT,
    id_local_producao NUMBER,
    id_linha_producao NUMBER,
    id_ordem_venda NUMBER,
    sequencial_pedido NUMBER,
    id_pallet NUMBER,
    nome_terminal TEXT,
    peso_padrao_real NUMBER,
    id_processo NUMBER,
    agruparprocesso TEXT,
    utiliza_processo_producao NUMBER,
    qtde_vara NUMBER,
    id_recipiente_industrial NUMBER,
    tara_total_vara NUMBER,
    peso_recipiente NUMBER,
    id_recepcao_origem NUMBER,
    id_rastreio_origem NUMBER,
    codigo_almoxarifado NUMBER,
    cancelado NUMBER DEFAULT 0,
    segunda_via NUMBER DEFAULT 0,
    id_item_recepcao_produto NUMBER,
    id_item_lote_devolucao NUMBER,
    data_criacao DATE DEFAULT (datetime('now', 'localtime'))
);
CREATE INDEX kirva_pcp__lote_entrada_ix1 ON kirva_pcp__lote_entrada (numero_caixa);
CREATE INDEX kirva_pcp__lote_entrada_ix2 ON kirva_pcp__lote_entrada (id_tabela_pcp, sequencial_produto);
CREATE INDEX kirva_pcp__lote_entrada_ix3 ON kirva_pcp__lote_entrada (id_item_tabela_pcp);
CREATE INDEX kirva_pcp__lote_entrada_ix4 ON kirva_pcp__lote_entrada (sequencial_produto, data_producao);
CREATE INDEX kirva_pcp__lote_entrada_ix5 ON kirva_pcp__lote_entrada (id_rastreio_origem);
CREATE INDEX kirva_pcp__lote_entrada_ix6 ON kirva_pcp__lote_entrada (id_linha_producao, data_producao);

-- Lot entries deleted while a failed print was being undone, with the reason
-- (codigo_motivo holds the two-digit code that starts the reason text).
CREATE TABLE kirva_pcp__lote_entrada_cancelado (
    id_lote_entrada NUMBER,
    numero_caixa TEXT,
    sequencial_produto NUMBER,
    peso NUMBER,
    id_linha_producao NUMBER,
    codigo_motivo TEXT,
    motivo TEXT,
    data DATE,
    usuario TEXT
);
CREATE INDEX kirva_pcp__lote_entrada_cancelado_ix1 ON kirva_pcp__lote_entrada_cancelado (id_lote_entrada);
CREATE INDEX kirva_pcp__lote_entrada_cancelado_ix2 ON kirva_pcp__lote_entrada_cancelado (numero_caixa);
CREATE INDEX kirva_pcp__lote_entrada_cancelado_ix3 ON kirva_pcp__lote_entrada_cancelado (data);

-- A lot entry deleted while a failed print is being undone (package variable
-- kirva_pcp.pkg_lote_entrada.v_cancelando_impressao = 1) is recorded with the reason.
CREATE TRIGGER kirva_pcp__lote_entrada_cancelamento
    AFTER DELETE ON kirva_pcp__lote_entrada
    WHEN CAST(coalesce(kirva_package_variable('kirva_pcp.pkg_lote_entrada.v_cancelando_impressao'), 0) AS REAL) = 1
BEGIN
    INSERT INTO kirva_pcp__lote_entrada_cancelado
           (id_lote_entrada, numero_caixa, sequencial_produto, peso, id_linha_producao,
            codigo_motivo, motivo, data, usuario)
    SELECT old.id_lote_entrada, old.numero_caixa, old.sequencial_produto, old.peso, old.id_linha_producao,
           CASE WHEN m.motivo GLOB '[0-9][0-9]-*' THEN substr(m.motivo, 1, 2) END,
           m.motivo, kirva_sysdate(), kirva_user()
      FROM (SELECT nullif(CAST(kirva_package_variable('kirva_pcp.pkg_lote_entrada.v_motivo_nao_impressao') AS TEXT), '')
                   AS motivo) m;
END;

CREATE TABLE kirva_pcp__lote_entrada_lote_abate (
    id_lote_entrada_lote_abate NUMBER,
    id_lote_entrada NUMBER,
    id_lote_abate NUMBER,
    quantidade_peca NUMBER
);
CREATE INDEX kirva_pcp__lote_entrada_lote_abate_id ON kirva_pcp__lote_entrada_lote_abate (id_lote_entrada_lote_abate);
CREATE UNIQUE INDEX kirva_pcp__lote_entrada_lote_abate_uk1 ON kirva_pcp__lote_entrada_lote_abate (id_lote_entrada, id_lote_abate);

CREATE TABLE kirva_pcp__etiqueta_interna (
    id_etiqueta_interna NUMBER PRIMARY KEY,
    id_lote_entrada NUMBER,
    sequencial_produto NUMBER,
    codigo_barras TEXT,
    quantidade_etiquetas NUMBER,
    data_criacao DATE DEFAULT (datetime('now', 'localtime'))
);
CREATE INDEX kirva_pcp__etiqueta_interna_ix1 ON kirva_pcp__etiqueta_interna (id_lote_entrada);

CREATE TABLE kirva_pcp__segunda_via (
    id_lote_entrada NUMBER,
    id_motivo_segunda_via NUMBER,
    estacao TEXT,
    data_criacao DATE DEFAULT (datetime('now', 'localtime'))
);
CREATE INDEX kirva_pcp__segunda_via_ix1 ON kirva_pcp__segunda_via (id_lote_entrada);

-- Movements on the lot current account (posted by pkg_conta_corrente_lote.incluir).
CREATE TABLE kirva_pcp__conta_corrente_lote (
    id_conta_corrente_lote NUMBER PRIMARY KEY,
    id_lote_entrada NUMBER,
    id_ordem_venda NUMBER,
    sequencial_pedido NUMBER,
    id_nota_fiscal NUMBER,
    id_item_nota_fiscal NUMBER,
    id_pallet NUMBER,
    sequencial_produto NUMBER,
    codigo_almoxarifado NUMBER,
    numero_caixa TEXT,
    data_producao DATE,
    peso NUMBER,
    id_lote_entrada_origem NUMBER,
    tipo_movimento NUMBER,
    especie_movimento TEXT,
    documento TEXT,
    tipo_lancamento TEXT,
    estorno NUMBER,
    data_criacao DATE,
    usuario_criacao TEXT
);
CREATE INDEX kirva_pcp__conta_corrente_lote_ix1 ON kirva_pcp__conta_corrente_lote (id_lote_entrada, data_criacao);

-- Shelves (sequencial_produto null: loose shelf) and their positions.
CREATE TABLE kirva_pcp__prateleira (
    id_prateleira NUMBER PRIMARY KEY,
    codigo_empresa NUMBER,
    numero_prateleira NUMBER,
    corredor TEXT,
    sequencial_produto NUMBER,
    descricao TEXT
);
CREATE INDEX kirva_pcp__prateleira_ix1 ON kirva_pcp__prateleira (sequencial_produto, numero_prateleira);

CREATE TABLE kirva_pcp__item_prateleira (
    id_item_prateleira NUMBER PRIMARY KEY,
    id_prateleira NUMBER,
    ordem NUMBER,
    id_lote_entrada NUMBER
);
CREATE INDEX kirva_pcp__item_prateleira_ix1 ON kirva_pcp__item_prateleira (id_prateleira, ordem);
CREATE INDEX kirva_pcp__item_prateleira_ix2 ON kirva_pcp__item_prateleira (id_lote_entrada);

-- Traceable items of a goods receipt.
CREATE TABLE kirva_pcp__recepcao_item_rastreado (
    id_recepcao_item_rastreado NUMBER PRIMARY KEY,
    id_recepcao_produto NUMBER,
    sequencial_produto NUMBER,
    ignorar_recepcao NUMBER,
    sif TEXT,
    tipo_documento TEXT,
    numero_documento TEXT,
    data_producao DATE,
    data_validade DATE,
    lote TEXT
);
CREATE INDEX kirva_pcp__recepcao_item_rastreado_ix1 ON kirva_pcp__recepcao_item_rastreado (id_recepcao_produto);

---------------------------------------------------------------------------
-- kirva_pec: slaughter and livestock
---------------------------------------------------------------------------

CREATE TABLE kirva_pec__ordem_compra_gado (
    id_ordem_compra_gado NUMBER PRIMARY KEY,
    codigo_empresa NUMBER,
    data_abate DATE
);
CREATE INDEX kirva_pec__ordem_compra_gado_ix1 ON kirva_pec__ordem_compra_gado (data_abate, codigo_empresa);

CREATE TABLE kirva_pec__lote_abate (
    id_lote_abate NUMBER PRIMARY KEY,
    id_ordem_compra_gado NUMBER,
    codigo_empresa NUMBER,
    data_abate DATE
);
CREATE INDEX kirva_pec__lote_abate_ix1 ON kirva_pec__lote_abate (id_ordem_compra_gado);

CREATE TABLE kirva_pec__carcaca_pesagem (
    id_carcaca_pesagem NUMBER PRIMARY KEY,
    id_lote_abate NUMBER,
    banda NUMBER,
    peso NUMBER
);
CREATE INDEX kirva_pec__carcaca_pesagem_ix1 ON kirva_pec__carcaca_pesagem (id_lote_abate);

CREATE TABLE kirva_pec__registro_abate (
    id_registro_abate NUMBER,
    cracha TEXT,
    data_abate DATE,
    codigo_empresa NUMBER,
    id_lote_abate NUMBER,
    id_carcaca_pesagem NUMBER,
    resultado_classificacao TEXT,
    imprimiu NUMBER,
    segunda_via NUMBER,
    usuario_segunda_via TEXT
);
CREATE INDEX kirva_pec__registro_abate_ix1 ON kirva_pec__registro_abate (data_abate, codigo_empresa);
CREATE INDEX kirva_pec__registro_abate_ix2 ON kirva_pec__registro_abate (id_lote_abate);

CREATE TABLE kirva_pec__destino_abate (
    id_destino_abate NUMBER,
    descricao TEXT,
    modelo_rastreabilidade TEXT,
    mercado_interno NUMBER,
    tipo_destino TEXT
);
CREATE INDEX kirva_pec__destino_abate_id ON kirva_pec__destino_abate (id_destino_abate);

CREATE TABLE kirva_pec__pesagem_desossa (
    id_pesagem_desossa NUMBER,
    id_ordem_producao NUMBER,
    sequencial_produto NUMBER,
    peso NUMBER,
    data_pesagem DATE
);
CREATE INDEX kirva_pec__pesagem_desossa_ix1 ON kirva_pec__pesagem_desossa (id_ordem_producao);

CREATE TABLE kirva_pec__entrada_desossa_retorno (
    id_entrada_desossa_retorno NUMBER,
    id_ordem_producao NUMBER,
    sequencial_produto NUMBER,
    peso_retorno NUMBER,
    data_retorno DATE
);
CREATE INDEX kirva_pec__entrada_desossa_retorno_ix1 ON kirva_pec__entrada_desossa_retorno (id_ordem_producao);

---------------------------------------------------------------------------
-- Sequences: rows read and advanced by kirva_nextval('schema__sequence')
---------------------------------------------------------------------------

CREATE TABLE kirva_sequence (
    name TEXT PRIMARY KEY,
    last_value INTEGER NOT NULL DEFAULT 0,
    increment_by INTEGER NOT NULL DEFAULT 1
);

INSERT INTO kirva_sequence (name) VALUES
    ('kirva_pcp__sq_pre_etiqueta'),
    ('kirva_pcp__sq_produto_pecas'),
    ('kirva_pcp__sq_lote_entrada'),
    ('kirva_pcp__sq_lote_entrada_lote_abate'),
    ('kirva_pcp__sq_numero_caixa'),
    ('kirva_pcp__sq_producao_automatica'),
    ('kirva_pcp__sq_conta_corrente_lote'),
    ('kirva_pcp__sq_etiqueta_interna'),
    ('kirva_pcp__sq_linha_producao'),
    ('kirva_pcp__sq_familia'),
    ('kirva_pcp__sq_grupo'),
    ('kirva_pcp__sq_tabela_pcp'),
    ('kirva_pcp__sq_item_tabela_pcp'),
    ('kirva_pcp__sq_ordem_producao'),
    ('kirva_pcp__sq_historico_horas_tabela_pcp'),
    ('kirva_pcp__sq_parametro_lote'),
    ('kirva_pcp__sq_parametro_balanca'),
    ('kirva_pcp__sq_prateleira'),
    ('kirva_pcp__sq_item_prateleira'),
    ('kirva_ven__sq_produto'),
    ('kirva_ven__sq_layout_exp'),
    ('kirva_ven__sq_layout_exp_registro'),
    ('kirva_ven__sq_layout_exp_campo');
