// What a supervisor needs to see label validation at work on the demo plant:
// - the pork order: loins traced to the half carcasses boned for it (two loins
//   per head, 25 heads, 48 loins already boxed: 2 left);
// - the beef programme's tenderloin item at its target (300 kg plus 5%, 300 kg
//   recorded): a 15 kg box still fits, a heavier one closes the item;
// - a pork programme nobody has started;
// - a traceable receipt of beef hindquarter with 40 kg left to produce;
// - return parameters: half carcasses may go back to stock against the boning
//   input of the pork order (1100 kg) less what has been returned (150 kg).

#include <cstdio>

#include "db/Query.h"
#include "schema/DemoPlantSteps.h"

namespace kirva::schema::demo {

namespace {

// Fixed ids instead of sequence values, so that the rows can refer to each other without a lookup.
// This relies on the tables being empty, as they are when the demo plant is installed.
constexpr double kReceipt = 1, kTracedItem = 1, kReturnParameters = 1;

// Returns the first column of the first row. Callers must ask for rows that earlier steps have
// written, and for just one match, since no ordering is applied.
double firstValue(DemoWriter& w, const std::string& sql, const std::vector<Column>& parameters) {
    db::Query q(w.connection());
    q.setSql(sql);
    for (const auto& p : parameters) q.bind(p.name, p.type, p.value);
    q.open();
    return q.field(std::size_t{0}).asDouble();
}

// Programme and product together identify one item, because no demo programme lists a product
// twice.
double orderItem(DemoWriter& w, DemoPlantIds& ids, double orderTable, const char* productCode) {
    return firstValue(w,
                      "select id_item_tabela_pcp from kirva_pcp.item_tabela_pcp "
                      "where id_tabela_pcp = :tabela and sequencial_produto = :produto",
                      {number("tabela", orderTable), number("produto", ids.products.at(productCode))});
}

// Gives a single id because each programme is written with exactly one production order.
double productionOrder(DemoWriter& w, double orderTable) {
    return firstValue(w,
                      "select id_ordem_producao from kirva_pcp.ordem_producao where id_tabela_pcp = :tabela",
                      {number("tabela", orderTable)});
}

// Rebuilds the code that addFamily gave the raw material's product: family 30 is found as 9030.
// The lookup is needed because ids.products holds only the catalogue products.
double rawMaterialProduct(DemoWriter& w, int familyCode) {
    return firstValue(w, "select sequencial_produto from kirva_ven.produto where codigo_produto = :codigo",
                      {text("codigo", std::to_string(9000 + familyCode))});
}

// A labelled box: the columns the balance checks read, plus what stock lists show.
void addBox(DemoWriter& w, double productId, double weight, double pieces, std::vector<Column> extra) {
    // Box numbers come from the same sequence as the boxes packed from pre-labels, so the two sets
    // do not overlap.
    char boxNumber[32];
    std::snprintf(boxNumber, sizeof boxNumber, "%08.0f", w.next("kirva_pcp.sq_numero_caixa"));
    std::vector<Column> columns = {number("id_lote_entrada", w.next("kirva_pcp.sq_lote_entrada")),
                                   text("numero_caixa", boxNumber),
                                   dateTime("data_producao", w.today()),
                                   dateTime("data_validade", w.daysFromToday(30)),
                                   number("sequencial_produto", productId),
                                   number("peso", weight),
                                   number("quantidade", pieces),
                                   number("tipo_movimento", 1),
                                   text("especie_movimento", "PRD"),
                                   number("producao", 1),
                                   text("nome_terminal", "BALANCA-300DPI"),
                                   text("codigo_sif", "1234")};
    // The extra columns tie the box to a programme, an item or a receipt. They must not repeat a
    // column listed above, since Oracle rejects an INSERT that names a column twice.
    columns.insert(columns.end(), extra.begin(), extra.end());
    w.insert("kirva_pcp.lote_entrada", columns);
}

// Weights cycle through five steps of 0.25: from 43.5 they run to 44.5 and average 44, so 25
// weighings make the 1100 kg that the returns are measured against. Ids count from 1, so one call
// per schema is the limit. Times start at 6:30, one minute apart.
void addBoningWeighings(DemoWriter& w, double productionOrderId, double productId, int count, double weight) {
    for (int i = 0; i < count; ++i)
        w.insert("kirva_pec.pesagem_desossa",
                 {number("id_pesagem_desossa", i + 1), number("id_ordem_producao", productionOrderId),
                  number("sequencial_produto", productId), number("peso", weight + (i % 5) * 0.25),
                  dateTime("data_pesagem", w.todayAt(6, 30 + i))});
}

// Sets up a balance in pieces: 25 half carcasses at a factor of 2 allow 50 loins, and 12 boxes of
// 4 use 48, which leaves 2.
void addTracedLoins(DemoWriter& w, DemoPlantIds& ids, double meiaCarcaca) {
    const double item = orderItem(w, ids, ids.pigOrder, "3001");
    // An update, because addProgramme has already written the item without a factor.
    w.execute(
        "update kirva_pcp.item_tabela_pcp set fator_rastreabilidade_desossa = 2 "
        "where id_item_tabela_pcp = :item",
        {number("item", item)});
    // Ties the half carcass to the pork group as its raw material, the same product that the
    // weighings below record.
    w.insert("kirva_pcp.grupo_materia_prima",
             {number("id_grupo", ids.groups.at(30)), number("sequencial_produto", meiaCarcaca)});
    addBoningWeighings(w, productionOrder(w, ids.pigOrder), meiaCarcaca, 25, 43.5);
    // Weights run from 17.6 to 18.7 and add up to 217.8 kg of the 900 kg ordered, so pieces run
    // out long before weight. The box already packed from a pre-label of this order has quantity 0
    // and leaves the count of 48 unchanged.
    for (int box = 0; box < 12; ++box)
        addBox(w, ids.products.at("3001"), 17.6 + box * 0.1, 4,
               {number("id_tabela_pcp", ids.pigOrder), number("id_item_tabela_pcp", item),
                number("id_linha_producao", ids.ordersLine)});
}

void addTenderloinsAtTarget(DemoWriter& w, DemoPlantIds& ids) {
    // addProgramme does not keep the id of the beef programme, so it is found through the
    // tenderloin, which only that programme lists.
    const double orderTable = firstValue(w,
                                         "select i.id_tabela_pcp from kirva_pcp.item_tabela_pcp i "
                                         "where i.sequencial_produto = :produto",
                                         {number("produto", ids.products.at("1004"))});
    const double item = orderItem(w, ids, orderTable, "1004");
    // 20 boxes of 15 kg make 300 kg. With the 5% tolerance the limit is 315 kg, so exactly one
    // more box of 15 kg fits; changing the count or the weight moves that edge.
    for (int box = 0; box < 20; ++box)
        addBox(w, ids.products.at("1004"), 15, 6,
               {number("id_tabela_pcp", orderTable), number("id_item_tabela_pcp", item),
                number("id_linha_producao", ids.piecesLine)});
}

// Writes the same header, item and order rows as a normal programme but no row in
// historico_horas_tabela_pcp. That missing start time is what makes it a programme nobody has
// started, so do not add one here.
void addProgrammeNotStarted(DemoWriter& w, DemoPlantIds& ids) {
    const double orderTable = w.next("kirva_pcp.sq_tabela_pcp");
    w.insert("kirva_pcp.tabela_pcp",
             {number("id_tabela_pcp", orderTable), number("codigo_empresa", ids.company),
              number("id_linha_producao", ids.ordersLine), number("id_familia", ids.families.at(30)),
              dateTime("data_programacao", w.today()), number("prioridade", 3),
              text("descricao", "Programação aguardando início")});
    w.insert("kirva_pcp.item_tabela_pcp",
             {number("id_item_tabela_pcp", w.next("kirva_pcp.sq_item_tabela_pcp")),
              number("id_tabela_pcp", orderTable), number("sequencial_produto", ids.products.at("3004")),
              number("quantidade_produzir", 400), text("tipo_unidade_medida", "P"), text("situacao", "A"),
              number("quantidade_produzida", 0), number("tolerancia", 5)});
    w.insert("kirva_pcp.ordem_producao",
             {number("id_ordem_producao", w.next("kirva_pcp.sq_ordem_producao")),
              number("id_tabela_pcp", orderTable), number("sequencial_produto", ids.products.at("3004")),
              number("quantidade", 400)});
}

// 500 kg received (20 boxes of 25 kg), 460 kg produced from it (23 boxes of 20 kg).
void addTraceableReceipt(DemoWriter& w, DemoPlantIds& ids) {
    // The raw material of family 10, found as product 9010.
    const double traseiro = rawMaterialProduct(w, 10);
    // The dates tell one story: produced three days ago, received two days ago, and valid for 30
    // days from production, which is 27 days from today.
    w.insert("kirva_ven.recepcao_produto",
             {number("id_recepcao_produto", kReceipt), number("codigo_empresa", ids.company),
              dateTime("data_recepcao", w.daysFromToday(-2)), text("tipo_certificado", "CSI"),
              text("numero_certificado", "CSI-2024-0042")});
    w.insert("kirva_pcp.recepcao_item_rastreado",
             {number("id_recepcao_item_rastreado", kTracedItem), number("id_recepcao_produto", kReceipt),
              number("sequencial_produto", traseiro), number("ignorar_recepcao", 0), text("sif", "4321"),
              dateTime("data_producao", w.daysFromToday(-3)), dateTime("data_validade", w.daysFromToday(27)),
              text("lote", "L-0042")});
    // The received boxes name the receipt item in id_item_recepcao_produto. The produced boxes
    // below lack that column and name the receipt as their origin instead, while both groups share
    // id_rastreio_origem.
    for (int box = 0; box < 20; ++box)
        addBox(w, traseiro, 25, 1,
               {number("id_item_recepcao_produto", kTracedItem), number("id_rastreio_origem", kTracedItem)});
    // Product 1002 is listed only in the beef programme of the pieces-mode line, so this finds
    // that programme.
    const double orderTable = firstValue(w,
                                         "select i.id_tabela_pcp from kirva_pcp.item_tabela_pcp i "
                                         "where i.sequencial_produto = :produto",
                                         {number("produto", ids.products.at("1002"))});
    // 23 boxes of 20 kg take 460 kg of the 500 kg received, which leaves the 40 kg still to
    // produce.
    for (int box = 0; box < 23; ++box)
        addBox(w, ids.products.at("1002"), 20, 1,
               {number("id_tabela_pcp", orderTable), number("id_rastreio_origem", kTracedItem),
                number("id_recepcao_origem", kReceipt), number("id_linha_producao", ids.piecesLine)});
}

// Half carcasses (piece type "MCS") go back against the pork order's boning input.
void addReturnParameters(DemoWriter& w, DemoPlantIds& ids, double meiaCarcaca) {
    // addFamily writes raw material products without a piece type, so it is set here to the same
    // MCS that the return parameter names.
    w.execute("update kirva_ven.produto set tipo_peca = 'MCS' where sequencial_produto = :produto",
              {number("produto", meiaCarcaca)});
    w.insert("kirva_pcp.parametros",
             {number("id_parametros", kReturnParameters), number("codigo_empresa", ids.company)});
    w.insert("kirva_pcp.parametros_produto_retorno",
             {number("id_parametros", kReturnParameters), number("sequencial_produto", meiaCarcaca),
              text("tipo_peca_retorno", "MCS")});
    // The returns must hang on the same production order as the boning weighings, or there would
    // be no input to set them against.
    const double productionOrderId = productionOrder(w, ids.pigOrder);
    // Three returns of 50 kg at 9:00, 9:15 and 9:30 make 150 kg, so 950 kg of the 1100 kg may
    // still go back.
    for (int i = 0; i < 3; ++i)
        w.insert("kirva_pec.entrada_desossa_retorno",
                 {number("id_entrada_desossa_retorno", i + 1), number("id_ordem_producao", productionOrderId),
                  number("sequencial_produto", meiaCarcaca), number("peso_retorno", 50),
                  dateTime("data_retorno", w.todayAt(9, 15 * i))});
}

}  // namespace

// Runs last because it builds on the products, lines and programmes of earlier steps. The cases
// share data: the weighings that addTracedLoins writes are also the input that limits the returns
// in addReturnParameters.
void addValidationCases(DemoWriter& w, DemoPlantIds& ids) {
    // Looked up once and handed to both cases, so weighings and returns concern the same product.
    const double meiaCarcaca = rawMaterialProduct(w, 30);
    addTracedLoins(w, ids, meiaCarcaca);
    addTenderloinsAtTarget(w, ids);
    addProgrammeNotStarted(w, ids);
    addTraceableReceipt(w, ids);
    addReturnParameters(w, ids, meiaCarcaca);
}

}  // namespace kirva::schema::demo
