/*
 * Reads from the database the two things a template print depends on: the resolution set for the
 * workstation, and the layout's statement with the matching template. The resolution is a short
 * text code that the caller passes from the first lookup to the second, or supplies itself.
 * Problems in the layout are raised as operator messages that carry its number.
 */
#include "printing/labels/LabelLayout.h"

#include <algorithm>

#include "db/Query.h"
#include "routines/Kirva.h"
#include "text/Text.h"

namespace kirva::printing {

namespace {

const char* const kAlias = "Data_Base";

// Whitespace alone counts as empty, so a blank template is stopped here and not printed as a blank
// label.
void requireTemplate(const std::string& templateText, const char* dpi, const std::string& number) {
    if (text::isBlank(templateText))
        throw routines::KirvaError("O campo Código ZPL " + std::string(dpi) + " do Layout Etiqueta (" +
                                   number + ") está vazio. Por favor verifique.");
}

}  // namespace

std::string layoutNumberText(double idLayout) { return db::Value::formatNumber(idLayout); }

std::string workstationPrinterResolution() {
    const int company = routines::EmpresaAtual();
    // One station may go by several names; they are tried in order and the first row found
    // decides, whatever its value.
    for (const std::string& station : routines::stationNames(routines::NomeEstacao())) {
        db::Query q(kAlias);
        q.addLine("select RESOLUCAO_IMPRESSORA_ZEBRA from kirva_pcp.parametro_balanca");
        q.addLine(" where codigo_empresa = :codigo_empresa and estacao = :estacao");
        q.bindInteger("codigo_empresa", company);
        q.bindString("estacao", station);
        q.open();
        if (!q.eof()) return q.field("RESOLUCAO_IMPRESSORA_ZEBRA").asString();
    }
    return "1";
}

LabelLayout readLabelLayout(double idLayout, const std::string& resolution) {
    const std::string number = layoutNumberText(idLayout);
    db::Query q(kAlias);
    q.addLine("select SQL, LAYOUT_ETIQUETA, LAYOUT_ETIQUETA_300dpi, LAYOUT_ETIQUETA_600dpi");
    q.addLine("  from KIRVA_VEN.LAYOUT_EXP");
    // A layout whose NOVO_LAYOUT is not 1 is reported as not found, just like a missing number.
    q.addLine(" where ID_LAYOUT_EXP = :ID_LAYOUT_EXP and NOVO_LAYOUT = 1");
    q.bindFloat("ID_LAYOUT_EXP", idLayout);
    q.open();
    if (q.eof())
        throw routines::KirvaError("Layout Etiqueta (" + number + ") não localizado. Por favor verifique.");

    LabelLayout layout;
    layout.sql = q.field("SQL").asString();
    // Checked before the template, so a layout lacking both is reported for its statement.
    if (text::isBlank(layout.sql))
        throw routines::KirvaError("O campo Comando SQL do Layout Etiqueta (" + number +
                                   ") está vazio. Por favor verifique.");
    // Only the chosen template has to be filled: a layout with just the 203 dpi one passes for "1"
    // and throws for "2".
    if (resolution == "1") {
        layout.templateText = q.field("LAYOUT_ETIQUETA").asString();
        requireTemplate(layout.templateText, "203 dpi", number);
    } else if (resolution == "2") {
        layout.templateText = q.field("LAYOUT_ETIQUETA_300dpi").asString();
        requireTemplate(layout.templateText, "300 dpi", number);
    } else if (resolution == "3") {
        layout.templateText = q.field("LAYOUT_ETIQUETA_600dpi").asString();
        requireTemplate(layout.templateText, "600 dpi", number);
    }
    return layout;
}

}  // namespace kirva::printing
