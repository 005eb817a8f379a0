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
std::vector<std::string> nomesDoSqlLayout(const std::string& alias, const std::string& sqlLayout) {
    db::Query preparo(alias);
    preparo.setSql(sqlLayout);
    std::vector<std::string> nomes;
    for (const db::Parameter& p : preparo.params()) nomes.push_back(p.name);
    return nomes;
}

// One text entry per row of the request's extra parameters (columns PARAMETRO,
// VALOR). Read by position, so the requester's current row and its scroll
// events stay untouched.
void acrescentarAdicionais(printing::TParametrosEtiquetaList& lista, const db::Dataset* adicionais) {
    if (!adicionais || !adicionais->active()) return;
    const int parametro = adicionais->fieldIndex("PARAMETRO");
    const int valor = adicionais->fieldIndex("VALOR");
    if (parametro < 0 || valor < 0)
        throw db::DbError(db::ErrorCategory::NoData, "Q_ParametrosAdicionais sem PARAMETRO/VALOR");
    for (std::size_t linha = 0; linha < adicionais->recordCount(); ++linha)
        lista.Add(adicionais->valueAt(linha, static_cast<std::size_t>(parametro)).asString(),
                  db::Value(adicionais->valueAt(linha, static_cast<std::size_t>(valor)).asString()),
                  printing::DataTypeCode::string);
}

}  // namespace

printing::TParametrosEtiquetaList templateParameterList(const std::string& alias,
                                                        const std::string& sqlLayout,
                                                        const TEtiqueta& etiqueta,
                                                        std::int32_t quantidadeEtiquetasInternas) {
    printing::TParametrosEtiquetaList lista;
    for (auto& p : parametrosEmbutidos(CaminhoLayout::Modelo, nomesDoSqlLayout(alias, sqlLayout), etiqueta,
                                       quantidadeEtiquetasInternas))
        lista.Add(p.nome, p.valor, p.tipoDados);
    acrescentarAdicionais(lista, etiqueta.Q_ParametrosAdicionais.get());
    return lista;
}

bool LabelPrintJob::imprimirModelo(const CabecalhoLayout& layout, double numero) {
    const TEtiqueta& etiqueta = host_.etiqueta();
    const printing::TParametrosEtiquetaList lista = templateParameterList(
        host_.dataBaseNameThread(), layout.sql, etiqueta, host_.quantidadeEtiquetasInternas());
    printing::ZplProgress progress;
    try {
        return printing::imprimirEtiquetaZPL(lista, etiqueta.portaImpressora, etiqueta.sqlFixaImpressao, "",
                                             numero, services_.channels, &progress);
    } catch (const printing::PrinterNotReadyError& e) {
        // The printer said why it takes nothing: the operator reads it in the
        // screens' language, the record keeps the system's own words.
        host_.mostrarMensagem(e.what(), mensagens::kFonteAviso, true);
        if (progress.sent > 0) host_.labelPartlyOut();  // an earlier row of it is out
        host_.cancelarImpressao(mensagens::kMotivoFalhaLayout + e.reason());
        return false;
    } catch (const std::exception& e) {
        host_.mostrarMensagem(e.what(), mensagens::kFonteAviso, true);
        // Every label went out and what failed came after it (the layout's use
        // stamp): the box has its label, so the label is printed.
        if (progress.rows > 0 && progress.sent == progress.rows) return true;
        // Part of it went out: the records stay and the failure is reported.
        if (progress.sent > 0) host_.labelPartlyOut();
        // Nothing went out: the label's records go, with the reason, as on the export-style path.
        host_.cancelarImpressao(mensagens::kMotivoFalhaLayout + std::string(e.what()));
        return false;
    }
}

}  // namespace kirva::engine
