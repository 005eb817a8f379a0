#include "printing/export/MontarCampoExportacao.h"

#include "printing/export/ExportField.h"
#include "routines/Kirva.h"

namespace kirva::printing {

namespace {

// The column's class, matched by its label exactly as the statement reports it:
// the expression names it as a quoted identifier, which is case-sensitive.
db::ColumnClass classeDaColuna(const db::Query& dados, const std::string& nome) {
    for (std::size_t i = 0; i < dados.fieldCount(); ++i)
        if (dados.fieldLabel(i) == nome) return dados.columnClass(i);
    throw routines::KirvaError("Campo " + nome + " não encontrado no comando SQL do layout de exportação");
}

}  // namespace

void montarCampoExportacao(const db::Query& campos, const db::Query& dados, std::string& sqlFormatacao,
                           bool& impressaoDll) {
    const ExportField campo{campos.field("TIPO").asString(),
                            campos.field("CONTEUDO").asString(),
                            campos.field("FORMATO").asString(),
                            campos.field("TAMANHO"),
                            campos.field("ORDEM_REGISTRO"),
                            campos.field("FIXO").asInteger() == 1,
                            campos.field("ELIMINA_ESPACO_VAZIO").asDouble() == 1};
    appendExportField(
        campo, [&](const std::string& nome) { return classeDaColuna(dados, nome); }, sqlFormatacao,
        impressaoDll);
}

}  // namespace kirva::printing
