// Generation and printing of product pre-labels: each pre-label is recorded
// (and committed, every statement commits by itself) before its request goes
// to the engine, so a label never prints without its row, and a failure in the
// middle leaves exactly the pre-labels made before it.

#include <cstdio>

#include "db/Query.h"
#include "engine/TGeraEtiquetaTesteira.h"
#include "prelabel/core/ProductPreLabels.h"
#include "prelabel/core/ProductStatements.h"
#include "routines/Kirva.h"
#include "text/Text.h"

namespace kirva::prelabel {

namespace {

// "%.0f" writes a whole id without decimals or an exponent: 1234567 becomes "1234567", where
// std::to_string would give "1234567.000000".
std::string digits(double id) {
    char text[32];
    std::snprintf(text, sizeof text, "%.0f", id);
    return text;
}

}  // namespace

// Walks the list with the table's own cursor, because enviarImpressao and the methods under it
// read the current row. A refusal returns at once with the cursor still on the refused product;
// products before it are already recorded and handed over. A closed list counts as success.
bool ProductPreLabels::sendChecked() {
    if (!MainTable.active()) return true;
    MainTable.first();
    while (!MainTable.eof()) {
        if (MainTable.value("SEL").asDouble() == 1 && !enviarImpressao()) return false;
        MainTable.next();
    }
    MainTable.post();
    return true;
}

// Checks the layout once, then records and hands over one label at a time, so each request carries
// its own id. The count comes from the pieces rows in pieces mode and from GERAR otherwise.
bool ProductPreLabels::enviarImpressao() {
    db::Query layout(alias_);
    layout.setSql(statements::layout());
    const db::Value layoutId = context_.currentLine().idLayoutPreEtqProduto;
    // A null id is still bound: "= null" matches no row, so a line without a layout ends in the
    // same warning as a missing one, with empty brackets.
    if (layoutId.isNull())
        layout.bindNull("id_layout_exp", db::ParamType::Float);
    else
        layout.bindFloat("id_layout_exp", layoutId.asDouble());
    layout.open();
    if (layout.eof() || layout.field("ATIVO").asDouble() == 0) {
        const std::string id = layout.eof() ? std::string() : layout.field("ID_LAYOUT_EXP").asString();
        if (warn)
            warn("Layout (" + id +
                 ") encontra-se Inativo! Alterar o layout no Produto Origem para prosseguir com a copia!");
        return false;
    }
    const engine::TEtiqueta base = baseRequest(layout.field("ID_LAYOUT_EXP"), layout.field("ID_IDIOMA"));
    // Rows of 2 labels with 10 pieces and 3 labels with 5 pieces give five requests, and IMPRESSAS
    // becomes 5.
    if (piecesMode()) {
        double sum = 0;
        if (Q_QtdePecas.active()) {
            Q_QtdePecas.first();
            // The loop must move the dataset itself: gerarEtiqueta takes the pieces to record from
            // the current row through currentPieces.
            while (!Q_QtdePecas.eof()) {
                const double labels = Q_QtdePecas.value("QUANTIDADE_ETIQUETAS").asDouble();
                const double pieces = Q_QtdePecas.value("QUANTIDADE_PECAS").asDouble();
                for (long long i = 0; i < static_cast<long long>(labels); ++i)
                    handOverRequest(base, gerarEtiqueta(), pieces);
                sum += labels;
                Q_QtdePecas.next();
            }
        }
        MainTable.setValue("IMPRESSAS", sum);
        return true;
    }
    const long long n = MainTable.value("GERAR").asInteger();
    // IMPRESSAS is raised after each label, so if the third of three throws, it stays at 2. A
    // GERAR of 0 or less sends nothing and leaves IMPRESSAS as it was.
    for (long long i = 1; i <= n; ++i) {
        handOverRequest(base, gerarEtiqueta(), 0);
        MainTable.setValue("IMPRESSAS", static_cast<double>(i));
    }
    return true;
}

// The fields every request of this product shares; the rest stay zero, false or empty.
engine::TEtiqueta ProductPreLabels::baseRequest(const db::Value& layoutId,
                                                const db::Value& languageId) const {
    engine::TEtiqueta e;
    e.imprimeTesteira = true;
    e.geraLoteEntrada = false;
    e.validaTesteira = false;
    e.atualizaPrateleira = false;
    e.usaSpoolImpressora = false;
    e.portaImpressora = text::trimmed(context_.printerPort());
    e.idLayoutImpressao = layoutId.asDouble();
    // A missing language stays null instead of turning into the number 0.
    e.idIdioma = languageId.isNull() ? db::Value::null() : db::Value(languageId.asDouble());
    e.codigoEmpresa = static_cast<double>(routines::EmpresaAtual());
    e.qtdEtiquetas = 1;
    if (orderMode()) e.idTabelaPcp = orderKey.asDouble();
    return e;
}

// Takes the request by value, so the number and pieces set here do not touch the caller's base,
// which serves the next label too.
void ProductPreLabels::handOverRequest(engine::TEtiqueta request, double id, double pieces) {
    request.numeroCaixa = digits(id);
    request.qtdPC = piecesMode() ? static_cast<std::int32_t>(pieces) : 0;
    if (handOver)
        handOver(request);
    else
        engine::TGeraEtiquetaTesteira::CriarEtq(request, false, engineServices);
}

// If recording throws, no id is returned, and the call that would hand the label over is never
// made.
double ProductPreLabels::gerarEtiqueta() {
    const double id = routines::ProximoSequencial("kirva_pcp.sq_pre_etiqueta");
    recordPreLabel(id);
    return id;
}

// The preview calls this too, with its own id inside a transaction, so it must neither draw a
// sequence number nor commit.
void ProductPreLabels::recordPreLabel(double id) {
    std::string alphanumeric;
    if (alphanumericMode()) {
        db::Query q(alias_);
        q.setSql(statements::alphanumericId());
        q.bindFloat("p_sequencia", id);
        q.open();
        if (!q.eof()) alphanumeric = q.field("SEQUENCIA").asString();
    }
    db::Query insert(alias_);
    insert.setSql(statements::insertPreLabel());
    insert.bindFloat("seq", id);
    insert.bindFloat("id_linha_producao", lineId_);
    insert.bindFloat("id_familia_rendimento", MainTable.value("ID_FAMILIA").asDouble());
    insert.bindFloat("sequencial_produto", MainTable.value("SEQUENCIAL_PRODUTO").asDouble());
    if (orderMode())
        insert.bindFloat("id_tabela_pcp", orderKey.asDouble());
    else
        insert.bindNull("id_tabela_pcp", db::ParamType::Float);
    // Both pieces columns get the same value, or both null when there is no pieces row.
    if (const db::Value pieces = currentPieces(); !pieces.isNull()) {
        insert.bindFloat("pecas", pieces.asDouble());
        insert.bindFloat("quantidade_pecas", pieces.asDouble());
    } else {
        insert.bindNull("pecas", db::ParamType::Float);
        insert.bindNull("quantidade_pecas", db::ParamType::Float);
    }
    if (alphanumericMode() && !alphanumeric.empty())
        insert.bindString("id_alfa", alphanumeric);
    else
        insert.bindNull("id_alfa", db::ParamType::String);
    insert.execute();
}

// Null means that no pieces row applies, which differs from a row holding 0 pieces: that one is
// recorded as 0.
db::Value ProductPreLabels::currentPieces() const {
    if (!piecesMode() || !Q_QtdePecas.active() || Q_QtdePecas.isEmpty()) return db::Value::null();
    return db::Value(Q_QtdePecas.value("QUANTIDADE_PECAS").asDouble());
}

}  // namespace kirva::prelabel
