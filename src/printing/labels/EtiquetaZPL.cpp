/*
 * Runs a layout's data statement with the caller's parameters and turns each row into label text,
 * which the print routine then sends to a port. fillLabelTemplate does all the reading, binding
 * and filling and returns the complete list; sending starts only after that, so an error in the
 * layout, a parameter or the data leaves the printer untouched. While sending, each label goes
 * out, is counted and is stamped before the next one.
 */
#include "printing/labels/EtiquetaZPL.h"

#include <optional>

#include "db/DbError.h"
#include "db/Query.h"
#include "printing/labels/LabelLayout.h"
#include "printing/labels/TemplateFill.h"
#include "routines/Kirva.h"

namespace kirva::printing {

namespace {

const char* const kAlias = "Data_Base";

// A code outside these four gives nullopt, which bindParameter turns into the operator's message.
std::optional<db::ParamType> paramTypeOf(std::uint8_t dataType) {
    switch (dataType) {
        case DataTypeCode::string:
            return db::ParamType::String;
        case DataTypeCode::integer:
            return db::ParamType::Integer;
        case DataTypeCode::floating:
            return db::ParamType::Float;
        case DataTypeCode::dateTime:
            return db::ParamType::DateTime;
        default:
            return std::nullopt;
    }
}

// The names are copied out, so the binding loop does not walk the query's own parameter list while
// it binds.
std::vector<std::string> statementParameterNames(db::Query& q) {
    std::vector<std::string> names;
    for (const db::Parameter& p : q.params()) names.push_back(p.name);
    return names;
}

// Every parameter of the statement must have an entry before anything is bound.
void requireKnownParameters(const std::vector<std::string>& names, const TParametrosEtiquetaList& parameters,
                            double idLayout) {
    // Driven by the statement: entries the statement does not name are ignored, and the first name
    // without an entry ends the print.
    for (const std::string& name : names)
        if (!parameters.GetParam(name))
            throw routines::KirvaError("Parâmetro (" + name + ") informado no SQL do Layout de Etiqueta (" +
                                       layoutNumberText(idLayout) + ") não previsto na Rotina de Impressão");
}

void bindParameter(db::Query& q, const std::string& name, const TParametrosEtiqueta& entry) {
    const auto type = paramTypeOf(entry.tipoDados);
    try {
        // Thrown inside the try on purpose: an unknown type and a failed bind end in the same
        // message with name, value and type.
        if (!type) throw db::DbError(db::ErrorCategory::Parameter, "unknown data type");
        q.bind(name, *type, entry.valor);
    } catch (const db::DbError&) {
        throw routines::KirvaError("Atenção Problemas no parâmetro " + name + " com valor " +
                                   entry.valor.asString() + " e tipo de dados " +
                                   std::to_string(entry.tipoDados));
    }
}

// The statement text must be set before this call and the query opened after it.
void prepareData(db::Query& data, const TParametrosEtiquetaList& parameters, double idLayout) {
    const std::vector<std::string> names = statementParameterNames(data);
    requireKnownParameters(names, parameters, idLayout);
    // GetParam can be dereferenced here because the check above has thrown for a name without an
    // entry.
    for (const std::string& name : names) bindParameter(data, name, *parameters.GetParam(name));
}

// The order counts: filling pairs label i with value i of a row.
std::vector<std::string> columnLabels(const db::Query& q) {
    std::vector<std::string> labels;
    for (std::size_t i = 0; i < q.fieldCount(); ++i) labels.push_back(q.fieldLabel(i));
    return labels;
}

}  // namespace

bool imprimirEtiquetaZPL(const TParametrosEtiquetaList& parameters, const std::string& port,
                         const std::string& replacementSql, const std::string& resolution, double idLayout) {
    return imprimirEtiquetaZPL(parameters, port, replacementSql, resolution, idLayout,
                               OutputChannels::system());
}

std::vector<std::string> fillLabelTemplate(const TParametrosEtiquetaList& parameters,
                                           const std::string& replacementSql, const std::string& resolution,
                                           double idLayout) {
    const std::string resolutionUsed = resolution.empty() ? workstationPrinterResolution() : resolution;
    const LabelLayout layout = readLabelLayout(idLayout, resolutionUsed);

    db::Query data(kAlias);
    // The layout is read even when a replacement is given, so it must still exist and hold a
    // statement of its own.
    data.setSql(replacementSql.empty() ? layout.sql : replacementSql);
    prepareData(data, parameters, idLayout);
    data.open();

    // One filler serves all rows, so the template is prepared once.
    const TemplateFill filler(layout.templateText, columnLabels(data));
    std::vector<std::string> labels;
    for (const std::vector<db::Value>& row : data.rows()) labels.push_back(filler.fill(row));
    return labels;
}

bool imprimirEtiquetaZPL(const TParametrosEtiquetaList& parameters, const std::string& port,
                         const std::string& replacementSql, const std::string& resolution, double idLayout,
                         OutputChannels& channels, ZplProgress* progress) {
    const std::vector<std::string> labels =
        fillLabelTemplate(parameters, replacementSql, resolution, idLayout);
    ZplProgress ignored;
    // Without a caller's counter a local one takes the counts, and the loop needs no null test.
    ZplProgress& done = progress != nullptr ? *progress : ignored;
    done.rows = labels.size();
    for (const std::string& label : labels) {
        channels.enviarTextoImpressora(label, port);
        // Counted before the stamp: if stamping the second of three labels throws, `rows` is 3 and
        // `sent` is 2, since that label is already out.
        ++done.sent;
        routines::RegistraUsoLayout(kAlias, idLayout);
    }
    // A statement without rows also ends here, with nothing sent.
    return true;
}

}  // namespace kirva::printing
