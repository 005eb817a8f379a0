/*
 * Looks up the printer resolution of the current station and loads a label layout, its statement
 * plus the one template that fits a resolution code. Each lookup opens its own query on the shared
 * alias, and nothing is kept between calls, so a change in the tables is seen by the next call. A
 * layout that cannot be used ends in a KirvaError naming it.
 */
#include "printing/labels/LayoutEtiqueta.h"

#include <algorithm>

#include "db/Query.h"
#include "routines/Kirva.h"
#include "text/Text.h"

namespace kirva::printing {

namespace {

const char* const kAlias = "Data_Base";

// `dpi` serves the message only; the caller has already picked the column.
void exigirModelo(const std::string& modelo, const char* dpi, const std::string& numero) {
    if (text::isBlank(modelo))
        throw routines::KirvaError("O campo Código ZPL " + std::string(dpi) + " do Layout Etiqueta (" +
                                   numero + ") está vazio. Por favor verifique.");
}

}  // namespace

std::string numeroLayout(double idLayout) { return db::Value::formatNumber(idLayout); }

std::string resolucaoImpressoraEstacao() {
    const int empresa = routines::EmpresaAtual();
    // A fresh query for each candidate name; the loop stops at the first one that has a row, so
    // the order of the names sets their priority.
    for (const std::string& estacao : routines::nomesEstacao(routines::NomeEstacao())) {
        db::Query q(kAlias);
        q.addLine("select RESOLUCAO_IMPRESSORA_ZEBRA from kirva_pcp.parametro_balanca");
        q.addLine(" where codigo_empresa = :codigo_empresa and estacao = :estacao");
        q.bindInteger("codigo_empresa", empresa);
        q.bindString("estacao", estacao);
        q.open();
        if (!q.eof()) return q.field("RESOLUCAO_IMPRESSORA_ZEBRA").asString();
    }
    // Reached when no name has a row: the station then prints with the 203 dpi template.
    return "1";
}

LayoutEtiqueta lerLayoutEtiqueta(double idLayout, const std::string& resolucao) {
    const std::string numero = numeroLayout(idLayout);
    db::Query q(kAlias);
    // All three templates come in one read, and the choice among them is made below.
    q.addLine("select SQL, LAYOUT_ETIQUETA, LAYOUT_ETIQUETA_300dpi, LAYOUT_ETIQUETA_600dpi");
    q.addLine("  from KIRVA_VEN.LAYOUT_EXP");
    q.addLine(" where ID_LAYOUT_EXP = :ID_LAYOUT_EXP and NOVO_LAYOUT = 1");
    // Bound as a float because the layout number travels as a double.
    q.bindFloat("ID_LAYOUT_EXP", idLayout);
    q.open();
    if (q.eof())
        throw routines::KirvaError("Layout Etiqueta (" + numero + ") não localizado. Por favor verifique.");

    LayoutEtiqueta layout;
    layout.sql = q.field("SQL").asString();
    if (text::isBlank(layout.sql))
        throw routines::KirvaError("O campo Comando SQL do Layout Etiqueta (" + numero +
                                   ") está vazio. Por favor verifique.");
    // The codes are compared as exact text: "2" takes the 300 dpi column, while " 2" or "300"
    // matches no branch and leaves `modelo` empty without an error.
    if (resolucao == "1") {
        layout.modelo = q.field("LAYOUT_ETIQUETA").asString();
        exigirModelo(layout.modelo, "203 dpi", numero);
    } else if (resolucao == "2") {
        layout.modelo = q.field("LAYOUT_ETIQUETA_300dpi").asString();
        exigirModelo(layout.modelo, "300 dpi", numero);
    } else if (resolucao == "3") {
        layout.modelo = q.field("LAYOUT_ETIQUETA_600dpi").asString();
        exigirModelo(layout.modelo, "600 dpi", numero);
    }
    return layout;
}

}  // namespace kirva::printing
