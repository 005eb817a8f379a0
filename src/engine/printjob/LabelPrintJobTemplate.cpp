// The template path: the label parameters the layout's statement names, then
// the request's extra parameters, handed to the template printing routine.

#include "db/Dataset.h"
#include "db/DbError.h"
#include "engine/printjob/LabelParameters.h"
#include "engine/printjob/LabelPrintJob.h"
#include "engine/printjob/PrintJobMessages.h"
#include "printing/labels/EtiquetaZPL.h"
#include "printing/output/PrinterPortError.h"

namespace kirva::engine {

namespace {

// The parameter names of the layout's own statement (a replacement statement
// does not count), as the database layer finds them.
std::vector<std::string> layoutSqlNames(const std::string& alias, const std::string& layoutSql) {
    db::Query probe(alias);
    probe.setSql(layoutSql);
    std::vector<std::string> names;
    for (const db::Parameter& p : probe.params()) names.push_back(p.name);
    return names;
}

// One text entry per row of the request's extra parameters (columns PARAMETRO,
// VALOR). Read by position, so the requester's current row and its scroll
// events stay untouched.
void appendExtraParameters(printing::TParametrosEtiquetaList& list, const db::Dataset* extras) {
    if (!extras || !extras->active()) return;
    const int nameColumn = extras->fieldIndex("PARAMETRO");
    const int valueColumn = extras->fieldIndex("VALOR");
    if (nameColumn < 0 || valueColumn < 0)
        throw db::DbError(db::ErrorCategory::NoData, "Q_ParametrosAdicionais sem PARAMETRO/VALOR");
    for (std::size_t row = 0; row < extras->recordCount(); ++row)
        list.Add(extras->valueAt(row, static_cast<std::size_t>(nameColumn)).asString(),
                 db::Value(extras->valueAt(row, static_cast<std::size_t>(valueColumn)).asString()),
                 printing::DataTypeCode::string);
}

}  // namespace

printing::TParametrosEtiquetaList templateParameterList(const std::string& alias,
                                                        const std::string& layoutSql, const TEtiqueta& label,
                                                        std::int32_t quantidadeEtiquetasInternas) {
    printing::TParametrosEtiquetaList list;
    for (auto& p : builtInParameters(LayoutPath::Template, layoutSqlNames(alias, layoutSql), label,
                                     quantidadeEtiquetasInternas))
        list.Add(p.name, p.value, p.dataType);
    appendExtraParameters(list, label.Q_ParametrosAdicionais.get());
    return list;
}

bool LabelPrintJob::printTemplate(const LayoutHeader& layout, double layoutNumber) {
    const TEtiqueta& label = host_.etiqueta();
    const printing::TParametrosEtiquetaList list = templateParameterList(
        host_.dataBaseNameThread(), layout.sql, label, host_.quantidadeEtiquetasInternas());
    printing::ZplProgress progress;
    try {
        return printing::imprimirEtiquetaZPL(list, label.portaImpressora, label.sqlFixaImpressao, "",
                                             layoutNumber, services_.channels, &progress);
    } catch (const printing::PrinterNotReadyError& e) {
        // The printer said why it takes nothing: the operator reads it in the
        // screens' language, the record keeps the system's own words.
        host_.mostrarMensagem(e.what(), messages::kWarningFont, true);
        if (progress.sent > 0) host_.labelPartlyOut();  // an earlier row of it is out
        host_.cancelarImpressao(messages::kReasonLayoutFailure + e.reason());
        return false;
    } catch (const std::exception& e) {
        host_.mostrarMensagem(e.what(), messages::kWarningFont, true);
        // Every label went out and what failed came after it (the layout's use
        // stamp): the box has its label, so the label is printed.
        if (progress.rows > 0 && progress.sent == progress.rows) return true;
        // Part of it went out: the records stay and the failure is reported.
        if (progress.sent > 0) host_.labelPartlyOut();
        // Nothing went out: the label's records go, with the reason, as on the export-style path.
        host_.cancelarImpressao(messages::kReasonLayoutFailure + std::string(e.what()));
        return false;
    }
}

}  // namespace kirva::engine
