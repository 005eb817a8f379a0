// Lot entry recording: the stock record of one labelled box, with the
// reprocessing of the entry it replaces, the links of internal labels and the
// automatic-production row.

#include "db/Query.h"
#include "engine/NumberMask.h"
#include "engine/TGeraEtiquetaTesteira.h"
#include "engine/run/RecordingFailure.h"
#include "routines/Kirva.h"

namespace kirva::engine {

namespace {

// The placeholders are matched by name with the binds in bindLotEntry, so a column added here
// needs its bind there. trunc drops the time of day from the production, expiry and printed dates;
// the slaughter and freezing dates have no trunc and are bound as Date instead.
const char* const kInsertLotEntry =
    "insert into kirva_pcp.lote_entrada\n"
    "  (id_lote_entrada, numero_caixa, data_producao, sequencial_produto, peso, tipo_movimento,\n"
    "   especie_movimento, id_parametro_lote, data_validade, quantidade, tipo_embalagem, tara_total,\n"
    "   reimpressao, producao, reprocessamento, tara_embalagem, tara_caixa, id_tabela_pcp, id_idioma,\n"
    "   id_item_tabela_pcp, data_impressa, data_abate, id_lote_anterior, data_congelamento, sexo,\n"
    "   codigo_sif, id_local_producao, id_linha_producao, id_ordem_venda, sequencial_pedido, id_pallet,\n"
    "   nome_terminal, peso_padrao_real, ID_PROCESSO, AGRUPARPROCESSO, UTILIZA_PROCESSO_PRODUCAO,\n"
    "   QTDE_VARA, ID_RECIPIENTE_INDUSTRIAL, TARA_TOTAL_VARA, PESO_RECIPIENTE, ID_RECEPCAO_ORIGEM,\n"
    "   ID_RASTREIO_ORIGEM)\n"
    "values\n"
    "  (:id_lote_entrada, :numero_caixa, trunc(:data_producao), :sequencial_produto, :peso, "
    ":tipo_movimento,\n"
    "   :especie_movimento, :id_parametro_lote, trunc(:data_validade), :quantidade, :tipo_embalagem, "
    ":tara_total,\n"
    "   :reimpressao, :producao, :reprocessamento, :tara_embalagem, :tara_caixa, :id_tabela_pcp, "
    ":id_idioma,\n"
    "   :id_item_tabela_pcp, trunc(:data_impressa ), :data_abate, :id_lote_anterior, :data_congelamento, "
    ":sexo,\n"
    "   :codigo_sif, :id_local_producao, :id_linha_producao, :id_ordem_venda, :sequencial_pedido, "
    ":id_pallet,\n"
    "   :nome_terminal, :peso_padrao_real, :ID_PROCESSO, :AGRUPARPROCESSO, :UTILIZA_PROCESSO_PRODUCAO,\n"
    "   :QTDE_VARA, :ID_RECIPIENTE_INDUSTRIAL, :TARA_TOTAL_VARA, :PESO_RECIPIENTE, :ID_RECEPCAO_ORIGEM,\n"
    "   :ID_RASTREIO_ORIGEM)";

// For fields where 0 means that there is no value: an idProcesso of 0 is stored as NULL, while 12
// is stored as 12.
db::Value zeroAsNull(double value) { return value == 0 ? db::Value::null() : db::Value(value); }

// The null test comes first so that asDouble is reached with a real value; a non-zero value is
// returned as it was held, without conversion.
db::Value emptyOrZeroAsNull(const db::Value& value) {
    if (value.isNull()) return db::Value::null();
    return value.asDouble() == 0 ? db::Value::null() : value;
}

// A nullable value bound with the type it holds.
void bindAsHeld(db::Query& q, const std::string& name, const db::Value& value) {
    // The parameter type follows the value, so a language id held as text is bound as a string and
    // one held as a number is bound as Float.
    switch (value.type()) {
        case db::ValueType::Integer:
        case db::ValueType::Double:
            q.bind(name, db::ParamType::Float, value);
            break;
        case db::ValueType::DateTime:
            q.bind(name, db::ParamType::DateTime, value);
            break;
        case db::ValueType::Text:
            q.bind(name, db::ParamType::String, value);
            break;
        default:
            // A value of none of the types above goes in as NULL, but the parameter still gets a
            // type.
            q.bindNull(name, db::ParamType::Float);
            break;
    }
}

// Everything but the new id, in the order of the statement.
void bindLotEntry(db::Query& q, const TEtiqueta& e) {
    using db::ParamType;
    // The new id is not among these binds: gerarLoteEntrada binds it first, because it comes from
    // the sequence and not from the label's request.
    q.bindString("numero_caixa", e.numeroCaixa);
    q.bindDateTime("data_producao", e.dataProducao);
    q.bindFloat("sequencial_produto", e.sequencialProduto);
    q.bindFloat("peso", static_cast<double>(e.pesoLiquido));
    q.bindFloat("tipo_movimento", e.tipoMovimento);
    q.bindString("especie_movimento", e.especieMovimento);
    q.bindFloat("id_parametro_lote", e.idParametroLote);
    q.bindDateTime("data_validade", e.dataValidade);
    q.bindInteger("quantidade", e.qtdPC);
    // A missing packaging type is stored as 0, unlike the nullable ids below, which are handed
    // over as they are.
    q.bindFloat("tipo_embalagem", e.tipoEmbalagem.isNull() ? 0.0 : e.tipoEmbalagem.asDouble());
    q.bindFloat("tara_total", static_cast<double>(e.tara));
    q.bindInteger("reimpressao", e.reimpressao);
    q.bindInteger("producao", e.producao);
    q.bindInteger("reprocessamento", e.reprocessamento);
    q.bindFloat("tara_embalagem", static_cast<double>(e.taraEmbalagem));
    q.bindFloat("tara_caixa", static_cast<double>(e.taraCaixa));
    q.bind("id_tabela_pcp", ParamType::Float, e.idTabelaPcp);
    bindAsHeld(q, "id_idioma", e.idIdioma);
    q.bind("id_item_tabela_pcp", ParamType::Float, e.idItemTabelaPcp);
    q.bindDateTime("data_impressa", e.dataImpressa);
    q.bind("data_abate", ParamType::Date, e.dataAbate);
    // The same id that reprocessPreviousEntry looks up, so the new row names the entry it
    // replaces.
    q.bind("id_lote_anterior", ParamType::Float, e.idLoteAnteriorRep);
    q.bind("data_congelamento", ParamType::Date, e.dataCongelamento);
    q.bind("sexo", ParamType::String, e.sexo);
    q.bindString("codigo_sif", e.codigoSif);
    q.bind("id_local_producao", ParamType::Float, e.idLocalProducao);
    q.bindFloat("id_linha_producao", static_cast<double>(e.idLinhaProducao));
    q.bind("id_ordem_venda", ParamType::Float, e.idOrdemVenda);
    q.bind("sequencial_pedido", ParamType::Float, e.sequencialPedido);
    q.bind("id_pallet", ParamType::Float, e.idPallet);
    q.bindString("nome_terminal", e.nomeTerminal);
    // Zero becomes NULL for this weight and for the process and container ids, whereas QTDE_VARA,
    // TARA_TOTAL_VARA and PESO_RECIPIENTE keep a zero as a number.
    q.bind("peso_padrao_real", ParamType::Float, zeroAsNull(e.pesoPadraoReal));
    q.bind("ID_PROCESSO", ParamType::Float, zeroAsNull(e.idProcesso));
    q.bindString("AGRUPARPROCESSO", e.agruparProcesso);
    q.bindFloat("UTILIZA_PROCESSO_PRODUCAO", e.utilizaProcessoProducao ? 1 : 0);
    q.bindFloat("QTDE_VARA", e.qtdeVara);
    q.bind("ID_RECIPIENTE_INDUSTRIAL", ParamType::Float, zeroAsNull(e.idRecipienteIndustrial));
    q.bindFloat("TARA_TOTAL_VARA", e.taraTotalVara);
    q.bindFloat("PESO_RECIPIENTE", e.pesoRecipiente);
    q.bind("ID_RECEPCAO_ORIGEM", ParamType::Float, emptyOrZeroAsNull(e.idRecepcaoOrigem));
    q.bind("ID_RASTREIO_ORIGEM", ParamType::Float, emptyOrZeroAsNull(e.idRastreioOrigem));
}

// The PLC text: reading % pieces (two digits at least) % net weight in grams g.
std::string plcText(const TEtiqueta& e) {
    // With 5 pieces and a net weight of 12.5, the pieces become "05" and the weight is multiplied
    // to 12500 before the "g" is added.
    return e.PreEtiquetasLeitura + "%" + formatNumberMask(e.PreEtiquetaQtdePecas, "00") + "%" +
           db::Value::formatNumber(static_cast<double>(e.pesoLiquido * 1000)) + "g";
}

}  // namespace

// Inserts the entry first and then the records that refer to it. It neither opens nor commits a
// transaction, so keeping the statements together is up to the caller. A label that did not pass
// validation returns without an error and without a new id.
void TGeraEtiquetaTesteira::gerarLoteEntrada() {
    if (!validouEtq) return;
    db::Query insert(dataBaseNameThread_);
    insert.setSql(kInsertLotEntry);
    try {
        const double id = routines::ProximoSequencial("kirva_pcp.sq_lote_entrada");
        // Kept on the label before the insert runs, since linkInternalLabels,
        // recordAutomaticProduction, alocarPrateleira and cancelarImpressao all find the entry
        // through it. If a later statement fails, the id stays set.
        etiqueta_.idLoteEntradaGerado = db::Value(id);
        insert.bindFloat("id_lote_entrada", id);
        bindLotEntry(insert, etiqueta_);
        insert.execute();
        // The flag must be exactly 1; with another value the earlier entry is left untouched, even
        // if its id is filled in.
        if (etiqueta_.reprocessamento == 1) reprocessPreviousEntry();
        linkInternalLabels();
        if (etiqueta_.geraProducaoAutomatica) recordAutomaticProduction();
    } catch (const EngineAbort&) {
        // Must stand before the general handler, so that an abort reaches the caller with its own
        // type and not as a recording failure.
        throw;
    } catch (const std::exception& error) {
        // The "05-" prefix marks a failure of the entry or its companion records, as "01-" marks
        // one of the shelf placement.
        throw RecordingFailure("05-", error.what());
    }
}

// The entry the label replaces is cancelled and its stock taken off the lot
// account once per run, however many labels the run makes; the movement this
// label posted is remembered so an undo removes that one and no other.
void TGeraEtiquetaTesteira::reprocessPreviousEntry() {
    // In a run of three labels the first does the work and the other two return here. If the first
    // is undone, cancelarImpressao clears the flag and the next label reprocesses the entry again.
    if (previousEntryReprocessed_) return;
    const std::string& alias = dataBaseNameThread_;
    const db::Value& previousEntryId = etiqueta_.idLoteAnteriorRep;
    db::Query previous(alias);
    // The joins are inner, so an entry whose product or material row is missing yields nothing.
    // The warehouse is the entry's own if it has one, otherwise the material's.
    previous.setSql(
        "select l.id_lote_entrada, l.sequencial_produto,\n"
        "       nvl(l.codigo_almoxarifado,m.codigo_almoxarifado) codigo_almoxarifado,\n"
        "       l.numero_caixa, l.data_producao, l.peso, l.tipo_movimento, l.especie_movimento\n"
        "  from kirva_pcp.lote_entrada l, kirva_ven.produto p, kirva_mat.material m\n"
        " where l.sequencial_produto = p.sequencial_produto\n"
        "   and p.codigo_material = m.codigo_material\n"
        "   and l.id_lote_entrada = :id_lote_entrada");
    previous.bind("id_lote_entrada", db::ParamType::Float, previousEntryId);
    previous.open();
    // Nothing has been changed and neither flag is set, so an undo has no entry to restore and the
    // next label of the run looks again.
    if (previous.eof()) return;

    // Both columns are set together, and restoreReprocessedEntry puts both back to 0; a change to
    // one statement needs the same change in the other.
    db::Query markPrevious(alias);
    markPrevious.setSql(
        "update kirva_pcp.lote_entrada set REPROCESSAMENTO = 1, CANCELADO = 1\n"
        " where id_lote_entrada = :id_lote_entrada");
    markPrevious.bind("id_lote_entrada", db::ParamType::Float, previousEntryId);
    markPrevious.execute();

    db::Query movementQuery(alias);
    movementQuery.setSql(
        "BEGIN kirva_pcp.pkg_conta_corrente_lote.incluir(:id_lote_entrada, null, null, null, null, null,\n"
        "  :sequencial_produto, :codigo_almoxarifado, :numero_caixa, :data_producao, :peso, "
        ":id_lote_entrada,\n"
        "  :tipo_movimento, :especie_movimento, null, 'S', 0); END;");
    // Bound once although the call uses the name twice. The values come from the row just read and
    // not from the label, because the movement concerns the old box with its own number, weight
    // and date.
    movementQuery.bind("id_lote_entrada", db::ParamType::Float, previous.field("id_lote_entrada"));
    movementQuery.bind("sequencial_produto", db::ParamType::Float, previous.field("sequencial_produto"));
    movementQuery.bind("codigo_almoxarifado", db::ParamType::Float, previous.field("codigo_almoxarifado"));
    movementQuery.bind("numero_caixa", db::ParamType::String, previous.field("numero_caixa"));
    movementQuery.bind("data_producao", db::ParamType::DateTime, previous.field("data_producao"));
    movementQuery.bind("peso", db::ParamType::Float, previous.field("peso"));
    movementQuery.bind("tipo_movimento", db::ParamType::Float, previous.field("tipo_movimento"));
    movementQuery.bind("especie_movimento", db::ParamType::String, previous.field("especie_movimento"));
    movementQuery.execute();

    // The movement just posted: the newest of the entry, inside this label's transaction.
    db::Query movement(alias);
    // An aggregate without grouping returns one row even when nothing matches, so an entry without
    // movements gives NULL here. The undo then restores the entry's columns and skips deleting a
    // movement.
    movement.setSql(
        "select max(id_conta_corrente_lote) id_conta_corrente_lote from kirva_pcp.conta_corrente_lote\n"
        " where id_lote_entrada = :id_lote_entrada");
    movement.bind("id_lote_entrada", db::ParamType::Float, previousEntryId);
    movement.open();
    reprocessedMovement_ = movement.eof() ? db::Value::null() : movement.field("id_conta_corrente_lote");
    // Set last, so an exception in a statement above leaves both flags as they were. This one
    // belongs to the current label and tells its undo to restore the entry; the next one holds for
    // the whole run.
    reprocessed_ = true;
    previousEntryReprocessed_ = true;
}

// Points each internal label listed in the dataset to the new entry, with one update per row. The
// entry must already be inserted, and its undo sets these links back to NULL.
void TGeraEtiquetaTesteira::linkInternalLabels() {
    // A label without internal labels, or with their dataset closed, has nothing to link, and this
    // is not an error.
    if (!etiqueta_.Q_EtiquetaInterna || !etiqueta_.Q_EtiquetaInterna->active()) return;
    db::Dataset& internalLabels = *etiqueta_.Q_EtiquetaInterna;
    // The dataset is shared with the rest of the label, so its cursor may stand anywhere; without
    // the rewind, rows before it would stay unlinked.
    internalLabels.first();
    while (!internalLabels.eof()) {
        db::Query link(dataBaseNameThread_);
        link.setSql(
            "BEGIN UPDATE KIRVA_PCP.ETIQUETA_INTERNA SET ID_LOTE_ENTRADA = :ID_LOTE_ENTRADA\n"
            " WHERE ID_ETIQUETA_INTERNA = :ID_ETIQUETA_INTERNA; END;");
        link.bind("ID_LOTE_ENTRADA", db::ParamType::Float, etiqueta_.idLoteEntradaGerado);
        link.bind("ID_ETIQUETA_INTERNA", db::ParamType::Float, internalLabels.value("ID"));
        link.execute();
        internalLabels.next();
    }
    // Closing and opening again leaves the dataset active after the updates. If it stayed closed,
    // the check at the top would make a later label skip its links.
    internalLabels.close();
    internalLabels.open();
}

// Writes the row that ties the pre-label and its PLC text to the new lot entry. It takes its own
// id from a separate sequence and runs after the entry is inserted.
void TGeraEtiquetaTesteira::recordAutomaticProduction() {
    db::Query sequencia(dataBaseNameThread_);
    sequencia.setSql("select kirva_pcp.sq_producao_automatica.nextval id_producao_automatica from dual");
    sequencia.open();
    const db::Value id = sequencia.field("id_producao_automatica");

    db::Query insert(dataBaseNameThread_);
    // The creation time and user are filled in by the database, so they follow its clock and the
    // session's login, not the workstation. The production date keeps its time of day here, while
    // the lot entry truncates it.
    insert.setSql(
        "insert into kirva_pcp.producao_automatica\n"
        "  (id_producao_automatica, id_linha_producao, id_pre_etiqueta, id_lote_entrada, data_producao,\n"
        "   data_criacao, usuario_criacao, string_plc, mensagem_erro, id_tabela_pcp, origem_automatica)\n"
        "values\n"
        "  (:id_producao_automatica, :id_linha_producao, :id_pre_etiqueta, :id_lote_entrada, "
        ":data_producao,\n"
        "   sysdate, user, :string_plc, :mensagem_erro, :id_tabela_pcp, 0)");
    insert.bind("id_producao_automatica", db::ParamType::Float, id);
    insert.bindFloat("id_linha_producao", static_cast<double>(etiqueta_.idLinhaProducao));
    insert.bindFloat("id_pre_etiqueta", etiqueta_.PreEtiquetaID);
    // deleteCompanions finds the row by this id when the label is undone, so the row must carry
    // the id of the entry just recorded.
    insert.bind("id_lote_entrada", db::ParamType::Float, etiqueta_.idLoteEntradaGerado);
    insert.bindDateTime("data_producao", etiqueta_.dataProducao);
    insert.bindString("string_plc", plcText(etiqueta_));
    // The message column receives a fixed note that the entry was generated; a failure does not
    // reach this insert, because it leaves gerarLoteEntrada as an exception.
    insert.bindString("mensagem_erro", "Gerado Lote Entrada (Saída de Produção)");
    insert.bind("id_tabela_pcp", db::ParamType::Float, etiqueta_.idTabelaPcp);
    insert.execute();
}

}  // namespace kirva::engine
