/*
 * Drives the product list, the production orders and the pieces rows of the selected product.
 * Scrolling the product list loads that product's pieces through a hook, and saving or deleting a
 * piece applies it to the database and sums the labels back into the product row's GERAR. The
 * date, the order key and the line id are members read whenever a list is opened, so they must be
 * set before the call. vAtualiza switches the scroll hook off while the lists are being closed.
 */
#include "prelabel/core/ProductPreLabels.h"

#include <charconv>

#include "db/DbError.h"
#include "db/Query.h"
#include "prelabel/core/ProductStatements.h"
#include "routines/Kirva.h"
#include "text/Text.h"

namespace kirva::prelabel {

ProductPreLabels::ProductPreLabels(PreLabelContext& context, const std::string& databaseAlias)
    : ProductPreLabels(context, std::make_unique<db::Dataset>(databaseAlias), databaseAlias) {}

ProductPreLabels::ProductPreLabels(PreLabelContext& context, db::Dataset& mainTable,
                                   const std::string& databaseAlias)
    : ProductPreLabels(context, std::unique_ptr<db::Dataset>(), databaseAlias, &mainTable) {}

// Both public constructors end here. MainTable is a reference to the caller's dataset or to the
// owned one, so ownMainTable_ has to be initialised first, and a caller's dataset must outlive
// this object.
ProductPreLabels::ProductPreLabels(PreLabelContext& context, std::unique_ptr<db::Dataset> own,
                                   const std::string& databaseAlias, db::Dataset* mainTable)
    : ownMainTable_(std::move(own)),
      MainTable(mainTable ? *mainTable : *ownMainTable_),
      Q_OP(databaseAlias),
      Q_QtdePecas(databaseAlias),
      context_(context),
      alias_(databaseAlias) {
    MainTable.query().setSql(statements::productList());
    MainTable.setCachedUpdates(true);  // SEL, GERAR and IMPRESSAS edits stay on the screen
    MainTable.afterScroll = [this](db::Dataset&) { carregarPecas(); };
    Q_OP.query().setSql(statements::productionOrders());
    setUpPieces();
}

void ProductPreLabels::setUpPieces() {
    Q_QtdePecas.query().setSql(statements::pieces());
    Q_QtdePecas.setCachedUpdates(true);
    Q_QtdePecas.setApplyStatements(
        {statements::piecesInsert(), statements::piecesUpdate(), statements::piecesDelete()});
    // A new piece belongs to the product the main list stands on at that moment.
    Q_QtdePecas.onNewRecord = [this](db::Dataset& d) {
        d.setValue("SEQUENCIAL_PRODUTO", MainTable.value("SEQUENCIAL_PRODUTO"));
        d.setValue("DATA_PROGRAMACAO", programmingDate.datePart());
        d.setValue("QUANTIDADE_PECAS", 0.0);
    };
    // Every save takes a fresh id; an edited row is found by its old one.
    Q_QtdePecas.beforePost = [](db::Dataset& d) {
        d.setValue("ID_PRODUTO_PECAS", routines::ProximoSequencial("KIRVA_PCP.SQ_PRODUTO_PECAS"));
    };
    // Written at once: a failure leaves the change in the cache and reaches the error dialog.
    const auto applyNow = [this](db::Dataset& d) {
        // The total is taken only after the update succeeded; an exception here skips it.
        d.applyUpdates();
        totalizarEtiquetas();
    };
    Q_QtdePecas.afterPost = applyNow;
    Q_QtdePecas.afterDelete = applyNow;
}

// The modes are asked of the context on every call, so choosing another line takes effect without
// rebuilding this object.
bool ProductPreLabels::piecesMode() const { return context_.currentLine().preEtiquetaQtdProdutos; }
bool ProductPreLabels::orderMode() const { return context_.currentLine().preEtiquetaIdTabelaPcp; }
bool ProductPreLabels::alphanumericMode() const { return context_.currentLine().preEtiquetaIdAlfanumerico; }

void ProductPreLabels::openOrders() {
    Q_OP.close();
    Q_OP.query().bindDate("DATA", programmingDate.datePart());
    Q_OP.open();
    Q_OP.first();
    // The first order of the day becomes the key; with no orders it is 0.
    orderKey = Q_OP.isEmpty() ? db::Value(0.0) : db::Value(Q_OP.value("ID_TABELA_PCP").asDouble());
}

void ProductPreLabels::atualizarProdutos(double margin) {
    MainTable.close();
    db::Query& q = MainTable.query();
    q.bindFloat("margem", margin);
    q.bindFloat("id_linha_producao", lineId_);
    q.bindDateTime("data_programacao", programmingDate);
    // Outside order mode the key is sent as 0, whatever orderKey still holds.
    q.bindFloat("id_tabela_pcp", orderMode() ? orderKey.asDouble() : 0.0);
    MainTable.open();  // runs carregarPecas for the first product
    // This needs the loaded rows, and its exception leaves before the pieces are reopened and
    // totalled.
    refuseZeroWeight();
    if (piecesMode()) {
        openPieces();
        totalizarEtiquetas();
    }
}

// Oracle and PostgreSQL refuse the list when a weighed product weighs 0; SQLite
// divides by zero into NULL, which would show an empty suggestion as if all
// were well. Give the same refusal there.
void ProductPreLabels::refuseZeroWeight() {
    if (MainTable.query().connection().backend() != db::Backend::Sqlite) return;
    for (std::size_t row = 0; row < MainTable.recordCount(); ++row) {
        const auto at = [&](const char* field) {
            return MainTable.valueAt(row, static_cast<std::size_t>(MainTable.fieldIndex(field)));
        };
        if (at("UNIDADE").asString() == "KG" && at("PESO_MEDIO").asDouble() == 0) {
            // Closed before throwing, so the rows with the empty suggestion do not stay in the
            // list.
            MainTable.close();
            throw db::DbError(db::ErrorCategory::Other, "division by zero", MainTable.query().sql());
        }
    }
}

void ProductPreLabels::openPieces() {
    Q_QtdePecas.close();
    // The pieces are already closed here, so without a current product they stay closed instead of
    // showing the previous product's rows.
    if (!MainTable.active() || MainTable.isEmpty()) return;
    db::Query& q = Q_QtdePecas.query();
    q.bindFloat("sequencial_produto", MainTable.value("SEQUENCIAL_PRODUTO").asDouble());
    q.bindDate("data_programacao", programmingDate.datePart());
    Q_QtdePecas.open();
}

// Runs on every scroll of the product list and does nothing outside pieces mode or while vAtualiza
// is off.
void ProductPreLabels::carregarPecas() {
    if (!vAtualiza || !MainTable.active() || MainTable.isEmpty() || !piecesMode()) return;
    const double product = MainTable.value("SEQUENCIAL_PRODUTO").asDouble();
    if (product < 1) return;
    openPieces();
    // These statements go straight to the database on a query of their own, past the cached
    // updates of Q_QtdePecas.
    const auto run = [&](const std::string& sql) {
        db::Query q(alias_);
        q.setSql(sql);
        q.bindFloat("sequencial_produto", product);
        q.bindDate("data_programacao", programmingDate.datePart());
        q.execute();
    };
    if (Q_QtdePecas.isEmpty()) {
        run(statements::copyPiecesForward());
        // The open dataset does not see rows added by another query, so it is read again.
        openPieces();
    }
    run(statements::resetOtherDates());
}

// Adds up QUANTIDADE_ETIQUETAS over the loaded pieces: rows of 2, 3 and 5 put 10 into GERAR. The
// edit stays in the main list's cache.
void ProductPreLabels::totalizarEtiquetas() {
    if (!piecesMode() || !MainTable.active() || MainTable.isEmpty() || !Q_QtdePecas.active() ||
        Q_QtdePecas.isEmpty())
        return;
    // The row position is kept and put back at the end, so totalling does not move the user's
    // selection.
    const std::size_t remembered = Q_QtdePecas.recNo();
    double sum = 0;
    const int column = Q_QtdePecas.fieldIndex("QUANTIDADE_ETIQUETAS");
    for (std::size_t row = 0; row < Q_QtdePecas.recordCount(); ++row)
        sum += Q_QtdePecas.valueAt(row, static_cast<std::size_t>(column)).asDouble();
    MainTable.edit();
    MainTable.setValue("GERAR", sum);
    MainTable.post();
    Q_QtdePecas.moveTo(remembered);
}

void ProductPreLabels::closeLists() {
    vAtualiza = false;
    // The destructor turns the flag on again even when a close throws; otherwise scrolling would
    // stop loading pieces for good.
    struct Restore {
        bool& flag;
        ~Restore() { flag = true; }
    } restore{vAtualiza};
    MainTable.close();
    Q_QtdePecas.close();
}

// Accepts a comma or a point as the decimal sign: "12,5" gives 12.5. Thousands separators are
// refused, since "1.234,5" becomes "1.234.5" and parsing stops at the second point.
double marginFromText(const std::string& text) {
    std::string t = text::trimmed(text, " \t");
    for (char& c : t)
        if (c == ',') c = '.';
    double value = 0;
    const char* end = t.data() + t.size();
    const auto result = std::from_chars(t.data(), end, value);
    if (t.empty() || result.ec != std::errc() || result.ptr != end)
        throw routines::KirvaError("'" + text + "' não é um valor numérico válido");
    return value;
}

}  // namespace kirva::prelabel
