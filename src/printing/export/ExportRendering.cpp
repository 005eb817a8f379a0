/*
 * Turns an export layout into one SQL statement wrapped around the label's data statement, so the
 * database does the formatting and the result rows are ready to write or send. The constructor
 * only prepares the field query; open runs it, builds the statement from its rows, copies the
 * parameters and opens the result. writeFile and sendDirect both read the rows of formatting_, so
 * open comes first, and directSend_ is settled while the fields are walked.
 */
#include "printing/export/ExportRendering.h"

#include "printing/export/LabelFileWriter.h"
#include "printing/export/MontarCampoExportacao.h"
#include "printing/output/PrinterPortError.h"
#include "routines/Kirva.h"
#include "text/Text.h"

namespace kirva::printing {

namespace {

// Sorting by record and then by field puts the fields of one record in adjacent columns, which the
// label file needs to join them into one line.
const char* const kFieldsSql =
    "select r.ordem ordem_registro, l.ID_LAYOUT_EXP_CAMPO, l.ID_LAYOUT_EXP_REGISTRO, l.ORDEM, l.TIPO,\n"
    "       l.FORMATO, l.TAMANHO, l.CONTEUDO, l.NOME, l.ELIMINA_ESPACO_VAZIO, r.FIXO\n"
    "  from KIRVA_VEN.LAYOUT_EXP_CAMPO l, kirva_ven.layout_exp_registro r\n"
    " where l.id_layout_exp_registro = r.id_layout_exp_registro\n"
    "   and r.id_layout_exp = :id_layout_exp\n"
    " order by r.ordem, l.ordem";

}  // namespace

ExportRendering::ExportRendering(const std::string& alias, double layoutId)
    : fields_(alias), formatting_(alias) {
    readFields(layoutId);
}

void ExportRendering::readFields(double layoutId) {
    fields_.setSql(kFieldsSql);
    fields_.bindFloat("id_layout_exp", layoutId);
}

bool ExportRendering::open(db::Query& data, const std::string& dataSql) {
    fields_.open();
    buildFormatting(data, dataSql);
    formatting_.setSql(formattingSql_);
    // Needs the parameters of the text just set, and must fill them before the statement opens.
    copyParameters(data);
    formatting_.open();
    return !formatting_.eof();
}

void ExportRendering::buildFormatting(const db::Query& data, const std::string& dataSql) {
    formattingSql_.clear();
    for (fields_.first(); !fields_.eof(); fields_.next())
        montarCampoExportacao(fields_, data, formattingSql_, directSend_);
    // Empty when the layout has no fields or none gave an expression; one NULL column per data row
    // still lets open tell whether the data has rows.
    if (formattingSql_.empty())
        formattingSql_ = "SELECT NULL LINHA FROM (" + dataSql + ")";
    else
        formattingSql_ += "   FROM (" + dataSql + ")";
}

// The formatting statement holds the data statement's text, so it names the same parameters.
void ExportRendering::copyParameters(db::Query& data) {
    for (db::Parameter& target : formatting_.params())
        for (const db::Parameter& source : data.params())
            if (text::equalsIgnoringCase(target.name, source.name)) {
                target.type = source.type;
                target.value = source.value;
                target.bound = source.bound;
                break;
            }
}

void ExportRendering::writeFile(const std::string& path, const platform::CodePage& codePage) const {
    writeLabelFile(formatting_, path, codePage);
}

bool ExportRendering::sendDirect(const std::string& port, OutputChannels& channels) const {
    try {
        channels.enviarTextoImpressora(directSendText(formatting_), port);
        return true;
    } catch (const PrinterNotReadyError&) {
        // Handled ahead of the general case below, which reports a failure as false.
        throw;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace kirva::printing
