#include "printing/export/MontarCampoExportacao.h"

#include "printing/export/ExportField.h"
#include "routines/Kirva.h"

namespace kirva::printing {

namespace {

// The column's class, matched by its label exactly as the statement reports it:
// the expression names it as a quoted identifier, which is case-sensitive.
db::ColumnClass classOfColumn(const db::Query& data, const std::string& label) {
    for (std::size_t i = 0; i < data.fieldCount(); ++i)
        if (data.fieldLabel(i) == label) return data.columnClass(i);
    throw routines::KirvaError("Campo " + label + " não encontrado no comando SQL do layout de exportação");
}

}  // namespace

void montarCampoExportacao(const db::Query& fields, const db::Query& data, std::string& formattingSql,
                           bool& directSend) {
    const ExportField field{fields.field("TIPO").asString(),
                            fields.field("CONTEUDO").asString(),
                            fields.field("FORMATO").asString(),
                            fields.field("TAMANHO"),
                            fields.field("ORDEM_REGISTRO"),
                            fields.field("FIXO").asInteger() == 1,
                            fields.field("ELIMINA_ESPACO_VAZIO").asDouble() == 1};
    appendExportField(
        field, [&](const std::string& label) { return classOfColumn(data, label); }, formattingSql,
        directSend);
}

}  // namespace kirva::printing
