/*
 * Seeds a valid production order and runs label requests through TesteiraValidation, comparing
 * what it refuses with what a test expects. Test data is added on top of the base database by
 * small insert helpers, and dates come from the database server's clock. `check` ties the parts
 * together: for each case it builds a fresh valid request, applies the case's change, hides a
 * table if asked, validates and compares. Hidden tables are renamed for the lifetime of a handle,
 * which is how a failing statement is provoked.
 */
#include "ValidationFixture.h"

#include <algorithm>
#include <mutex>

#include "db/Swallowed.h"
#include "engine/validation/TesteiraValidation.h"

namespace kirva::engine::test {

// The base SetUp may skip the test, but that only returns from the base function, hence the
// IsSkipped test before any statement runs. The order row goes in before its item.
void ValidationTest::SetUp() {
    EngineDatabaseTest::SetUp();
    if (IsSkipped()) return;
    exec("update kirva_pcp.linha_producao set tipo_processo = 'D' where id_linha_producao = 10");
    exec("update kirva_ven.produto set id_grupo = 7 where sequencial_produto = 100");
    db::Query order = query(
        "insert into kirva_pcp.tabela_pcp (id_tabela_pcp, codigo_empresa, id_linha_producao, "
        "data_programacao) "
        "values (50, 1, 10, :hoje)");
    order.bindDateTime("hoje", serverTime().datePart());
    order.execute();
    addOrderItem(kItem, 100, "A");
    exec(
        "insert into kirva_pcp.parametro_lote (id_parametro_lote, codigo_empresa, numero_lote) values (1, 1, "
        "2603)");
}

db::TDateTime ValidationTest::serverTime() { return scalar("select sysdate from dual").asDateTime(); }

TEtiqueta ValidationTest::validRequest() {
    TEtiqueta e = request();
    // The clock is read once so that both dates share one base. TDateTime counts in days, so
    // adding 30 puts the expiry 30 days after production.
    const db::TDateTime now = serverTime();
    e.validaTesteira = true;
    e.idTabelaPcp = db::Value(kOrder);
    e.idItemTabelaPcp = db::Value(kItem);
    e.numeroLote = kLot;
    e.dataProducao = now;
    e.dataValidade = db::TDateTime{now.days + 30};
    return e;
}

// Collects refusals in the order they are reported, silent ones included. `at` fixes the moment of
// validation, and without it the server's time is used. An exception from the validation reaches
// the caller.
Outcome ValidationTest::validate(const TEtiqueta& e, std::optional<db::TDateTime> at) {
    Outcome outcome;
    validation::TesteiraValidation validation(
        e, "data_base", [&](const validation::Rejection& r) { outcome.rejections.push_back(r); });
    outcome.valid = validation.run(at ? *at : serverTime());
    return outcome;
}

// Silent refusals are left out of the comparison, so one shows up as an invalid outcome with an
// empty message list. Text, font size and order must all match.
void ValidationTest::expect(const Outcome& outcome, const Expected& expected) {
    EXPECT_EQ(outcome.valid, expected.valid);
    std::vector<std::pair<std::string, int>> shown;
    for (const auto& r : outcome.rejections)
        if (r.shown) shown.emplace_back(r.text, r.fontSize);
    EXPECT_EQ(shown, expected.messages);
}

void ValidationTest::check(const std::vector<CheckCase>& cases, std::optional<db::TDateTime> at) {
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(c.name);
        TEtiqueta e = validRequest();
        if (c.change) c.change(e);
        // Hidden only after the request is built, so that just the validation meets the missing
        // table. The handle restores the name at the end of the iteration, before the next case.
        const auto hidden = hide(c.hiddenTable);
        std::vector<db::SwallowedError> swallowed;
        std::mutex mutex;
        const db::SwallowedSink previous = db::setSwallowedSink([&](const db::SwallowedError& report) {
            std::lock_guard<std::mutex> guard(mutex);
            swallowed.push_back(report);
        });
        expect(validate(e, at), c.expected);
        // The sink refers to this iteration's vector and mutex, so the previous one is put back
        // before they go out of scope.
        db::setSwallowedSink(previous);
        // A check that goes on without its statement says which one failed.
        if (c.hiddenTable.empty()) continue;
        const bool reported = std::any_of(swallowed.begin(), swallowed.end(),
                                          [](const auto& r) { return !r.statement.empty(); });
        EXPECT_TRUE(reported) << "no swallowed error reported";
    }
}

void ValidationTest::addOrderItem(double item, double produto, const std::string& situacao, double produzida,
                                  double order) {
    db::Query q = query(
        "insert into kirva_pcp.item_tabela_pcp (id_item_tabela_pcp, id_tabela_pcp, sequencial_produto, "
        "situacao, "
        "quantidade_produzida) values (:item, :tabela, :produto, :situacao, :produzida)");
    q.bindFloat("item", item).bindFloat("tabela", order).bindFloat("produto", produto);
    q.bindString("situacao", situacao).bindFloat("produzida", produzida);
    q.execute();
}

// The extra texts are spliced into the SQL, so each must begin with a comma and both must list the
// same number of entries, such as ", id_rastreio_origem" with ", 1". Ids come from a counter, so
// repeated calls do not collide.
void ValidationTest::addLotEntry(double produto, double peso, double pecas, double order, double item,
                                 const std::string& extraColumns, const std::string& extraValues) {
    db::Query q = query(
        "insert into kirva_pcp.lote_entrada (id_lote_entrada, sequencial_produto, peso, quantidade, "
        "id_tabela_pcp, "
        "id_item_tabela_pcp" +
        extraColumns + ") values (:id, :produto, :peso, :pecas, :tabela, :item" + extraValues + ")");
    q.bindFloat("id", ++nextLotEntry_).bindFloat("produto", produto).bindFloat("peso", peso);
    q.bindFloat("pecas", pecas).bindFloat("tabela", order).bindFloat("item", item);
    q.execute();
}

// Records a start one hour ago (1/24 of a day) and no end, which leaves the order running. The
// order number doubles as the row's id, so call it once per order.
void ValidationTest::startOrder(double order) {
    db::Query q = query(
        "insert into kirva_pcp.historico_horas_tabela_pcp (id_historico_horas_tabela_pcp, id_tabela_pcp, "
        "data_inicio) values (:tabela, :tabela, :inicio)");
    q.bindFloat("tabela", order).bindDateTime("inicio", db::TDateTime{serverTime().days - 1.0 / 24});
    q.execute();
}

// Renames the table on construction and back on destruction. It keeps a reference to the test,
// whose connection must still be open when the handle goes.
ValidationTest::HiddenTable::HiddenTable(ValidationTest& test, std::string schema, std::string table)
    : test_(test), schema_(std::move(schema)), table_(std::move(table)) {
    rename(table_, table_ + "_oculta");
}

ValidationTest::HiddenTable::~HiddenTable() { rename(table_ + "_oculta", table_); }

void ValidationTest::HiddenTable::rename(const std::string& from, const std::string& to) {
    // SQLite tables carry the schema in their name, as in kirva_pcp__grupo, so the new name needs
    // the prefix too. The other branch qualifies only the old name, and the table stays in its
    // schema.
    if (test_.backend() == db::Backend::Sqlite)
        test_.connection->executeScript("ALTER TABLE " + schema_ + "__" + from + " RENAME TO " + schema_ +
                                        "__" + to);
    else
        test_.connection->executeScript("ALTER TABLE " + schema_ + "." + from + " RENAME TO " + to);
}

// An empty name gives a null handle, so `check` can call this for every case. Otherwise the name
// is split at the first dot into schema and table.
std::unique_ptr<ValidationTest::HiddenTable> ValidationTest::hide(const std::string& qualifiedName) {
    if (qualifiedName.empty()) return nullptr;
    const auto dot = qualifiedName.find('.');
    return std::make_unique<HiddenTable>(*this, qualifiedName.substr(0, dot), qualifiedName.substr(dot + 1));
}

}  // namespace kirva::engine::test
