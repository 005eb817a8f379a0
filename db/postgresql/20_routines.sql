-- Database-side routines of the kirva schemas for PostgreSQL.
-- A package routine schema.package.routine is the function schema.package__routine;
-- a package variable schema.package.var is the custom setting "schema.package__var".
-- Procedures are functions returning void, so the library calls them with SELECT.
-- Numeric arguments are double precision: that type accepts integer, numeric,
-- double and untyped arguments alike without an explicit cast.

---------------------------------------------------------------------------
-- kirva.pkg_kirva: session company and the user's restrictions
---------------------------------------------------------------------------

CREATE FUNCTION kirva.pkg_kirva__set_empresa(p_empresa double precision) RETURNS void
LANGUAGE sql AS $$
    SELECT set_config('kirva.pkg_kirva__empresa', coalesce(p_empresa::text, ''), false);
$$;

-- The session's company; 1 until a company is set.
CREATE FUNCTION kirva.pkg_kirva__get_empresa() RETURNS numeric
LANGUAGE sql STABLE AS $$
    SELECT coalesce(nullif(current_setting('kirva.pkg_kirva__empresa', true), '')::numeric, 1);
$$;

CREATE FUNCTION kirva.pkg_kirva__get_no_insert() RETURNS numeric
LANGUAGE sql STABLE AS $$
    SELECT r.no_insert FROM kirva.usuario_restricao r WHERE upper(trim(r.usuario)) = kirva.kirva_user();
$$;

CREATE FUNCTION kirva.pkg_kirva__get_no_update() RETURNS numeric
LANGUAGE sql STABLE AS $$
    SELECT r.no_update FROM kirva.usuario_restricao r WHERE upper(trim(r.usuario)) = kirva.kirva_user();
$$;

CREATE FUNCTION kirva.pkg_kirva__get_no_delete() RETURNS numeric
LANGUAGE sql STABLE AS $$
    SELECT r.no_delete FROM kirva.usuario_restricao r WHERE upper(trim(r.usuario)) = kirva.kirva_user();
$$;

-- The server's date and number formats are fixed by the data layer; nothing to set.
CREATE FUNCTION kirva.set_nls_parameters() RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
    NULL;
END;
$$;

---------------------------------------------------------------------------
-- kirva.pkg_erro: user texts for technical messages
---------------------------------------------------------------------------

CREATE FUNCTION kirva.pkg_erro__mensagem_erro(p_mensagem text) RETURNS text
LANGUAGE plpgsql STABLE AS $$
DECLARE
    v_texto text;
BEGIN
    SELECT t.mensagem INTO v_texto
      FROM kirva.texto_erro t
     WHERE upper(coalesce(p_mensagem, '')) LIKE upper(t.padrao)
     ORDER BY t.prioridade, t.id_texto_erro
     LIMIT 1;
    IF v_texto IS NULL THEN
        v_texto := 'Ocorreu um erro inesperado.';
        IF coalesce(btrim(p_mensagem), '') <> '' THEN
            v_texto := v_texto || chr(10) || p_mensagem;
        END IF;
    END IF;
    RETURN v_texto;
END;
$$;

---------------------------------------------------------------------------
-- kirva_fis.pkg_inconsistencia_contabil: accounting inconsistencies
---------------------------------------------------------------------------

-- Stores the inconsistencies this session found so its report can list them
-- (both views hold this session's rows only).
CREATE FUNCTION kirva_fis.pkg_inconsistencia_contabil__grava_inconsistencia() RETURNS void
LANGUAGE sql AS $$
    INSERT INTO kirva_fis.inconsistencia_contabilizacao
           (codigo_empresa, data, chave, especie, documento, descricao_erro)
    SELECT codigo_empresa, data, chave, especie, documento, descricao_erro
      FROM kirva_fis.inconsistencia_contabil_pendente;
$$;

CREATE FUNCTION kirva_fis.pkg_inconsistencia_contabil__zera_inconsistencia() RETURNS void
LANGUAGE sql AS $$
    DELETE FROM kirva_fis.inconsistencia_contabil_pendente;
$$;

---------------------------------------------------------------------------
-- kirva_ven.pkg_layout_exp
---------------------------------------------------------------------------

-- PL/pgSQL, like the other routines a label runs: its statement's plan is kept
-- for the session (an SQL function's body is planned again at every call).
CREATE FUNCTION kirva_ven.pkg_layout_exp__setar_data_utilizacao(p_id_layout_exp double precision) RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
    UPDATE kirva_ven.layout_exp
       SET data_ultima_utilizacao = kirva.kirva_sysdate()
     WHERE id_layout_exp = p_id_layout_exp::numeric;
END;
$$;

---------------------------------------------------------------------------
-- kirva_pcp: alphanumeric ids, lot entries, lot current account, order state
---------------------------------------------------------------------------

-- The number in base 36 (digits 0-9, then A-Z), left-padded with zeros to p_tamanho.
CREATE FUNCTION kirva_pcp.sequence_alphanumerico(p_numero double precision, p_tamanho double precision)
RETURNS varchar
LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
    v_digitos constant text := '0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ';
    v_resto numeric := round(p_numero::numeric);
    v_texto text := '';
BEGIN
    IF v_resto IS NULL OR v_resto < 0 THEN
        RETURN NULL;
    END IF;
    LOOP
        v_texto := pg_catalog.substr(v_digitos, (v_resto % 36)::integer + 1, 1) || v_texto;
        v_resto := div(v_resto, 36);
        EXIT WHEN v_resto = 0;
    END LOOP;
    RETURN pg_catalog.lpad(v_texto, greatest(coalesce(p_tamanho, 0)::integer, length(v_texto)), '0');
END;
$$;

-- Numeric value of a package variable kept as a custom setting (0 when unset or not a number).
CREATE FUNCTION kirva.valor_numerico_setting(p_nome text) RETURNS numeric
LANGUAGE plpgsql STABLE AS $$
DECLARE
    v_texto text := btrim(coalesce(current_setting(p_nome, true), ''));
BEGIN
    IF v_texto ~ '^[+-]?([0-9]+([.][0-9]*)?|[.][0-9]+)([eE][+-]?[0-9]+)?$' THEN
        RETURN v_texto::double precision::numeric;
    END IF;
    RETURN 0;
END;
$$;

-- A lot entry deleted while a failed print is being undone is recorded with the reason.
CREATE FUNCTION kirva_pcp.lote_entrada_registra_cancelamento() RETURNS trigger
LANGUAGE plpgsql AS $$
DECLARE
    v_motivo text;
BEGIN
    IF kirva.valor_numerico_setting('kirva_pcp.pkg_lote_entrada__v_cancelando_impressao') = 1 THEN
        v_motivo := nullif(current_setting('kirva_pcp.pkg_lote_entrada__v_motivo_nao_impressao', true), '');
        INSERT INTO kirva_pcp.lote_entrada_cancelado
               (id_lote_entrada, numero_caixa, sequencial_produto, peso, id_linha_producao,
                codigo_motivo, motivo, data, usuario)
        VALUES (OLD.id_lote_entrada, OLD.numero_caixa, OLD.sequencial_produto, OLD.peso, OLD.id_linha_producao,
                CASE WHEN v_motivo ~ '^[0-9]{2}-' THEN pg_catalog.substr(v_motivo, 1, 2) END,
                v_motivo, kirva.kirva_sysdate(), kirva.kirva_user());
    END IF;
    RETURN OLD;
END;
$$;

CREATE TRIGGER lote_entrada_cancelamento
    AFTER DELETE ON kirva_pcp.lote_entrada
    FOR EACH ROW EXECUTE FUNCTION kirva_pcp.lote_entrada_registra_cancelamento();

-- kirva_pcp.pre_etiqueta.consumida follows the automatic-production rows of each pre-label.
CREATE FUNCTION kirva_pcp.pre_etiqueta_atualiza_consumo() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
    UPDATE kirva_pcp.pre_etiqueta e
       SET consumida = CASE WHEN EXISTS (SELECT 1 FROM kirva_pcp.producao_automatica p
                                          WHERE p.id_pre_etiqueta = e.id_pre_etiqueta
                                            AND p.id_lote_entrada IS NOT NULL) THEN 1 ELSE 0 END
     WHERE e.id_pre_etiqueta IN (CASE WHEN TG_OP <> 'INSERT' THEN OLD.id_pre_etiqueta END,
                                 CASE WHEN TG_OP <> 'DELETE' THEN NEW.id_pre_etiqueta END);
    RETURN NULL;
END;
$$;

CREATE TRIGGER producao_automatica_consumo
    AFTER INSERT OR DELETE OR UPDATE OF id_pre_etiqueta, id_lote_entrada ON kirva_pcp.producao_automatica
    FOR EACH ROW EXECUTE FUNCTION kirva_pcp.pre_etiqueta_atualiza_consumo();

-- Posts one movement on the lot current account; the arguments follow the
-- columns of kirva_pcp.conta_corrente_lote in order.
CREATE FUNCTION kirva_pcp.pkg_conta_corrente_lote__incluir(
    p_id_lote_entrada double precision,
    p_id_ordem_venda double precision,
    p_sequencial_pedido double precision,
    p_id_nota_fiscal double precision,
    p_id_item_nota_fiscal double precision,
    p_id_pallet double precision,
    p_sequencial_produto double precision,
    p_codigo_almoxarifado double precision,
    p_numero_caixa text,
    p_data_producao timestamp without time zone,
    p_peso double precision,
    p_id_lote_entrada_origem double precision,
    p_tipo_movimento double precision,
    p_especie_movimento text,
    p_documento text,
    p_tipo_lancamento text,
    p_estorno double precision)
RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
    INSERT INTO kirva_pcp.conta_corrente_lote
           (id_conta_corrente_lote, id_lote_entrada, id_ordem_venda, sequencial_pedido, id_nota_fiscal,
            id_item_nota_fiscal, id_pallet, sequencial_produto, codigo_almoxarifado, numero_caixa,
            data_producao, peso, id_lote_entrada_origem, tipo_movimento, especie_movimento, documento,
            tipo_lancamento, estorno, data_criacao, usuario_criacao)
    VALUES (nextval('kirva_pcp.sq_conta_corrente_lote'), p_id_lote_entrada, p_id_ordem_venda, p_sequencial_pedido,
            p_id_nota_fiscal, p_id_item_nota_fiscal, p_id_pallet, p_sequencial_produto, p_codigo_almoxarifado,
            p_numero_caixa, p_data_producao, p_peso, p_id_lote_entrada_origem, p_tipo_movimento,
            p_especie_movimento, p_documento, p_tipo_lancamento, p_estorno, kirva.kirva_sysdate(),
            kirva.kirva_user());
END;
$$;

-- State of a production order: 'Encerrada' once closed, 'Iniciada' while a
-- working period is open, 'Pausada' when every period is closed, else 'Não Iniciada'.
-- PL/pgSQL keeps the plans of its queries for the session; an SQL function
-- with subqueries is planned again in every statement that calls it, which
-- cost more than the rest of the statement (every label runs it).
CREATE FUNCTION kirva_pcp.pkg_historico_horas_tabela_pcp__situacao_tabela_pcp(p_id_tabela_pcp double precision)
RETURNS varchar
LANGUAGE plpgsql STABLE AS $$
DECLARE
    v_id numeric := p_id_tabela_pcp::numeric;
BEGIN
    IF EXISTS (SELECT 1 FROM kirva_pcp.tabela_pcp t
                WHERE t.id_tabela_pcp = v_id AND t.data_encerramento IS NOT NULL) THEN
        RETURN 'Encerrada';
    ELSIF EXISTS (SELECT 1 FROM kirva_pcp.historico_horas_tabela_pcp h
                   WHERE h.id_tabela_pcp = v_id AND h.data_inicio IS NOT NULL AND h.data_fim IS NULL) THEN
        RETURN 'Iniciada';
    ELSIF EXISTS (SELECT 1 FROM kirva_pcp.historico_horas_tabela_pcp h WHERE h.id_tabela_pcp = v_id) THEN
        RETURN 'Pausada';
    END IF;
    RETURN 'Não Iniciada';
END;
$$;
