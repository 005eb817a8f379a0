// Pre-labels left over from yesterday and made today, some already consumed by
// the line (a lot entry and its automatic-production row), so the overview
// shows every counter.

#include <cstdio>
#include <string>

#include "db/Query.h"
#include "schema/DemoCatalog.h"
#include "schema/DemoPlantSteps.h"

namespace kirva::schema::demo {

namespace {

// One spec feeds both addPreLabel and consume, so a lot entry repeats the line, product and order
// table of the pre-label it came from.
struct PreLabelSpec {
    double line;
    const char* product;
    int family;
    // Also the base for the consumption times that addBatch works out.
    db::TDateTime created;
    double pieces = 0;  // 0: not a pieces-mode pre-label
    double table = 0;   // 0: no production order
    bool alphanumeric = false;
};

// The database function derives the text from the numeric id, so the id has to be drawn from its
// sequence first.
std::string alphanumericId(DemoWriter& w, double id) {
    db::Query q(w.connection());
    q.setSql(" select kirva_pcp.sequence_alphanumerico(:p_sequencia,7) sequencia from dual ");
    q.bindFloat("p_sequencia", id);
    q.open();
    return q.field("SEQUENCIA").asString();
}

// Returns the new id so that consume can link its automatic-production row to it. The at() lookups
// throw when the product or family was never recorded, so addProducts has to run earlier.
double addPreLabel(DemoWriter& w, DemoPlantIds& ids, const PreLabelSpec& s) {
    const double id = w.next("kirva_pcp.sq_pre_etiqueta");
    std::vector<Column> columns = {number("id_pre_etiqueta", id),
                                   text("usuario_criacao", w.user()),
                                   dateTime("data_criacao", s.created),
                                   number("sequencial_produto", ids.products.at(s.product)),
                                   number("id_familia_rendimento", ids.families.at(s.family)),
                                   number("id_linha_producao", s.line)};
    // Optional columns are left out of the insert instead of being written as 0, so a pre-label
    // without pieces or order has no such value in its row.
    if (s.pieces > 0) {
        columns.push_back(number("pecas", s.pieces));
        columns.push_back(number("quantidade_pecas", s.pieces));
    }
    if (s.table > 0) columns.push_back(number("id_tabela_pcp", s.table));
    if (s.alphanumeric) columns.push_back(text("id_alfa", alphanumericId(w, id)));
    w.insert("kirva_pcp.pre_etiqueta", columns);
    return id;
}

// The line packed the box of this pre-label: its lot entry and automatic-production row.
void consume(DemoWriter& w, DemoPlantIds& ids, const PreLabelSpec& s, double preLabelId,
             db::TDateTime quando) {
    // Starting at the first product keeps the pointer valid whatever the code. An unknown code
    // still fails below, because ids.products is filled from this same catalogue and at() throws.
    const DemoProduct* product = &demoProducts().front();
    for (const auto& p : demoProducts())
        if (std::string(p.code) == s.product) product = &p;
    // Drawn ahead of both inserts, because the automatic-production row has to name the lot entry.
    const double lotEntryId = w.next("kirva_pcp.sq_lote_entrada");
    char box[32];
    // Pads with zeros to at least eight digits: 42 becomes 00000042.
    std::snprintf(box, sizeof box, "%08.0f", w.next("kirva_pcp.sq_numero_caixa"));
    // The same weight goes into the lot entry and, multiplied by 1000, into the PLC string, so the
    // two rows agree.
    const double weight = product->netWeight + 0.35;
    std::vector<Column> columns = {number("id_lote_entrada", lotEntryId),
                                   text("numero_caixa", box),
                                   dateTime("data_producao", w.today()),
                                   number("sequencial_produto", ids.products.at(s.product)),
                                   number("peso", weight),
                                   number("tipo_movimento", 1),
                                   text("especie_movimento", "PRD"),
                                   dateTime("data_validade", w.daysFromToday(product->shelfLifeDays)),
                                   number("quantidade", s.pieces),
                                   number("tara_total", 0.9),
                                   number("tara_embalagem", 0.3),
                                   number("tara_caixa", 0.6),
                                   number("reimpressao", 0),
                                   number("producao", 1),
                                   number("reprocessamento", 0),
                                   dateTime("data_impressa", w.today()),
                                   number("id_linha_producao", s.line),
                                   text("nome_terminal", "ESTEIRA-AUTOMATICA"),
                                   number("utiliza_processo_producao", 0),
                                   text("codigo_sif", "1234")};
    if (s.table > 0) columns.push_back(number("id_tabela_pcp", s.table));
    w.insert("kirva_pcp.lote_entrada", columns);
    char plcText[64];
    // Each %% prints one percent sign as separator. Pre-label 41 with 10 pieces and a weight of
    // 15.35 gives 41%10%15350g.
    std::snprintf(plcText, sizeof plcText, "%.0f%%%02.0f%%%.0fg", preLabelId, s.pieces, weight * 1000);
    std::vector<Column> automatic = {
        number("id_producao_automatica", w.next("kirva_pcp.sq_producao_automatica")),
        number("id_linha_producao", s.line),
        number("id_pre_etiqueta", preLabelId),
        number("id_lote_entrada", lotEntryId),
        dateTime("data_producao", quando),
        dateTime("data_criacao", quando),
        text("usuario_criacao", w.user()),
        text("string_plc", plcText),
        text("mensagem_erro", "Gerado Lote Entrada (Saída de Produção)"),
        number("origem_automatica", 0)};
    if (s.table > 0) automatic.push_back(number("id_tabela_pcp", s.table));
    w.insert("kirva_pcp.producao_automatica", automatic);
}

// Makes count pre-labels; the first consumed ones are packed at once.
void addBatch(DemoWriter& w, DemoPlantIds& ids, const PreLabelSpec& s, int count, int consumed) {
    for (int i = 0; i < count; ++i) {
        const double id = addPreLabel(w, ids, s);
        // A day counts as 1.0, so 1/1440 is one minute: in a batch created at 7:30, the first two
        // boxes are consumed at 7:31 and 7:32.
        if (i < consumed) consume(w, ids, s, id, db::TDateTime{s.created.days + (i + 1) / 1440.0});
    }
}

}  // namespace

// Needs the lines, the products and pigOrder from earlier steps. Were pigOrder still 0, the table
// test would silently drop the order link instead of failing.
void addPreLabels(DemoWriter& w, DemoPlantIds& ids) {
    // Yesterday at 15:00, since 15/24 is the fraction of the day that has passed.
    const db::TDateTime yesterday{w.daysFromToday(-1).days + 15.0 / 24};
    addBatch(w, ids, {ids.piecesLine, "1001", 10, yesterday, 10}, 3, 0);
    addBatch(w, ids, {ids.piecesLine, "1002", 10, yesterday, 8}, 2, 0);
    addBatch(w, ids, {ids.piecesLine, "1001", 10, w.todayAt(7, 30), 10}, 4, 2);
    // Pieces is 0 here, so the pre-labels carry an order and an alphanumeric id but no piece
    // columns; one of the three is consumed at 8:01.
    addBatch(w, ids, {ids.ordersLine, "3001", 30, w.todayAt(8, 0), 0, ids.pigOrder, true}, 3, 1);
    addBatch(w, ids, {ids.exportLine, "1009", 10, yesterday}, 2, 0);
}

}  // namespace kirva::schema::demo
