// Today's production programme with its orders, the pieces tables of the
// pieces-mode line, and the shelves.

#include <vector>

#include "schema/DemoCatalog.h"
#include "schema/DemoPlantSteps.h"

namespace kirva::schema::demo {

namespace {

// The quantity has no unit of its own: addProgrammeOf takes it from the product's catalogue unit.
struct ItemSpec {
    const char* product;
    double quantity;  // kg for weighed products, boxes for fixed boxes
};

// Items must hold at least one entry, because the production order is built from items.front(),
// which is undefined on an empty vector.
struct ProgrammeSpec {
    double line;
    int family;
    int priority;
    std::vector<ItemSpec> items;
};

// Falls back to the first product for an unknown code instead of throwing. In addProgrammeOf such
// a code still fails at ids.products.at, which knows only catalogue codes.
const DemoProduct& productByCode(const std::string& code) {
    for (const auto& p : demoProducts())
        if (code == p.code) return p;
    return demoProducts().front();
}

// Writes a complete, already started programme: its header, one row per item, one production order
// and a start time of 6:00. Returns the programme id, which callers keep only if later steps need
// it.
double addProgrammeOf(DemoWriter& w, DemoPlantIds& ids, const ProgrammeSpec& s) {
    // Drawn first because the items, the order and the start record all carry it.
    const double orderTable = w.next("kirva_pcp.sq_tabela_pcp");
    w.insert("kirva_pcp.tabela_pcp",
             {number("id_tabela_pcp", orderTable), number("codigo_empresa", ids.company),
              number("id_linha_producao", s.line), number("id_familia", ids.families.at(s.family)),
              dateTime("data_programacao", w.today()), number("prioridade", s.priority),
              text("descricao", "Programação do dia")});
    for (const auto& item : s.items) {
        // Decides how the quantity is to be read: a product in KG gets type P and a quantity in
        // kg, any other unit gets type C and a number of boxes.
        const bool weighed = std::string(productByCode(item.product).unit) == "KG";
        w.insert(
            "kirva_pcp.item_tabela_pcp",
            {number("id_item_tabela_pcp", w.next("kirva_pcp.sq_item_tabela_pcp")),
             number("id_tabela_pcp", orderTable), number("sequencial_produto", ids.products.at(item.product)),
             number("quantidade_produzir", item.quantity), text("tipo_unidade_medida", weighed ? "P" : "C"),
             text("situacao", "A"), number("quantidade_produzida", 0), number("tolerancia", 5)});
    }
    // One order per programme: the product lists join the programme to its order.
    w.insert("kirva_pcp.ordem_producao",
             {number("id_ordem_producao", w.next("kirva_pcp.sq_ordem_producao")),
              number("id_tabela_pcp", orderTable),
              number("sequencial_produto", ids.products.at(s.items.front().product)),
              number("quantidade", s.items.front().quantity)});
    // Started at the beginning of the shift: labels of the order are accepted.
    w.insert("kirva_pcp.historico_horas_tabela_pcp",
             {number("id_historico_horas_tabela_pcp", w.next("kirva_pcp.sq_historico_horas_tabela_pcp")),
              number("id_tabela_pcp", orderTable), dateTime("data_inicio", w.todayAt(6, 0)),
              text("usuario", w.user())});
    return orderTable;
}

void addPiecesRow(DemoWriter& w, DemoPlantIds& ids, const char* productCode, double pieces, double labels,
                  db::TDateTime day) {
    w.insert("kirva_pcp.produto_pecas",
             {number("id_produto_pecas", w.next("kirva_pcp.sq_produto_pecas")),
              number("sequencial_produto", ids.products.at(productCode)), number("quantidade_pecas", pieces),
              number("quantidade_etiquetas", labels), dateTime("data_programacao", day)});
}

// A null productCode makes a loose shelf, whose row has no product column; otherwise the code must
// already be in ids.products.
void addShelf(DemoWriter& w, DemoPlantIds& ids, const char* aisle, int shelfNumber, const char* productCode) {
    const double shelfId = w.next("kirva_pcp.sq_prateleira");
    std::vector<Column> columns = {
        number("id_prateleira", shelfId), number("codigo_empresa", ids.company),
        number("numero_prateleira", shelfNumber), text("corredor", aisle),
        text("descricao", std::string("Corredor ") + aisle + ", prateleira " + std::to_string(shelfNumber))};
    if (productCode) columns.push_back(number("sequencial_produto", ids.products.at(productCode)));
    w.insert("kirva_pcp.prateleira", columns);
    // Positions are numbered from 1, so each shelf has places 1 to 5 and the four demo shelves
    // have 20 in all.
    for (int position = 1; position <= 5; ++position)
        w.insert("kirva_pcp.item_prateleira",
                 {number("id_item_prateleira", w.next("kirva_pcp.sq_item_prateleira")),
                  number("id_prateleira", shelfId), number("ordem", position)});
}

}  // namespace

// Priorities count from 1 within each line, not over the whole plant. The lines and products must
// have been added before.
void addProgramme(DemoWriter& w, DemoPlantIds& ids) {
    // Products 1002 and 1004 appear in no other programme. The validation steps find this
    // programme by searching for either product alone, so listing one of them elsewhere would make
    // that search ambiguous.
    addProgrammeOf(w, ids,
                   {ids.piecesLine,
                    10,
                    1,
                    {{"1001", 950}, {"1002", 1200}, {"1003", 800}, {"1004", 300}, {"1005", 400}}});
    addProgrammeOf(w, ids, {ids.piecesLine, 20, 2, {{"2001", 1500}, {"2004", 450}, {"2007", 60}}});
    // The only programme id that is kept: the order-mode pre-labels, the traced loins and the
    // returns all hang on it. Product 3001 comes first, so the production order names it with 900
    // kg.
    ids.pigOrder =
        addProgrammeOf(w, ids, {ids.ordersLine, 30, 1, {{"3001", 900}, {"3002", 1100}, {"3007", 80}}});
    addProgrammeOf(w, ids, {ids.ordersLine, 30, 2, {{"3003", 600}, {"3006", 240}}});
    addProgrammeOf(w, ids, {ids.quantityLine, 40, 1, {{"4001", 800}, {"4002", 360}, {"4006", 50}}});
    addProgrammeOf(w, ids, {ids.exportLine, 10, 1, {{"1006", 700}, {"1007", 1400}, {"1009", 500}}});

    // Piece sizes of the pieces-mode line: yesterday's sizes are copied forward
    // when a product is first opened today; Picanha already has today's counts.
    const db::TDateTime yesterday = w.daysFromToday(-1);
    // Yesterday's rows carry sizes with a label count of 0; only today's rows have labels to make.
    addPiecesRow(w, ids, "1001", 10, 0, yesterday);
    addPiecesRow(w, ids, "1001", 12, 0, yesterday);
    addPiecesRow(w, ids, "1002", 8, 0, yesterday);
    addPiecesRow(w, ids, "1002", 9, 0, yesterday);
    addPiecesRow(w, ids, "2001", 6, 0, yesterday);
    // Today repeats both of yesterday's sizes for 1001, with 2 and 3 labels. Products 1002 and
    // 2001 get no rows for today, which leaves them to show the copying forward.
    addPiecesRow(w, ids, "1001", 10, 2, w.today());
    addPiecesRow(w, ids, "1001", 12, 3, w.today());
}

void addShelves(DemoWriter& w, DemoPlantIds& ids) {
    // Aisle A holds two shelves for the same product, aisle B two without one, so both kinds can
    // be seen.
    addShelf(w, ids, "A", 1, "1001");
    addShelf(w, ids, "A", 2, "1001");
    addShelf(w, ids, "B", 1, nullptr);
    addShelf(w, ids, "B", 2, nullptr);
}

}  // namespace kirva::schema::demo
