#include "printing/export/ExportRendering.h"

#include "printing/export/LabelFileWriter.h"
#include "printing/export/MontarCampoExportacao.h"
#include "printing/output/PrinterPortError.h"
#include "routines/Kirva.h"
#include "text/Text.h"

namespace kirva::printing {

namespace {

const char* const kSqlCampos =
    "select r.ordem ordem_registro, l.ID_LAYOUT_EXP_CAMPO, l.ID_LAYOUT_EXP_REGISTRO, l.ORDEM, l.TIPO,\n"
    "       l.FORMATO, l.TAMANHO, l.CONTEUDO, l.NOME, l.ELIMINA_ESPACO_VAZIO, r.FIXO\n"
    "  from KIRVA_VEN.LAYOUT_EXP_CAMPO l, kirva_ven.layout_exp_registro r\n"
    " where l.id_layout_exp_registro = r.id_layout_exp_registro\n"
    "   and r.id_layout_exp = :id_layout_exp\n"
    " order by r.ordem, l.ordem";

}  // namespace

ExportRendering::ExportRendering(const std::string& alias, double idLayoutExp)
    : campos_(alias), formatacao_(alias) {
    lerCampos(idLayoutExp);
}

void ExportRendering::lerCampos(double idLayoutExp) {
    campos_.setSql(kSqlCampos);
    campos_.bindFloat("id_layout_exp", idLayoutExp);
}

bool ExportRendering::abrir(db::Query& dados, const std::string& sqlDados) {
    campos_.open();
    montarFormatacao(dados, sqlDados);
    formatacao_.setSql(sqlFormatacao_);
    copiarParametros(dados);
    formatacao_.open();
    return !formatacao_.eof();
}

void ExportRendering::montarFormatacao(const db::Query& dados, const std::string& sqlDados) {
    sqlFormatacao_.clear();
    for (campos_.first(); !campos_.eof(); campos_.next())
        montarCampoExportacao(campos_, dados, sqlFormatacao_, impressaoDll_);
    if (sqlFormatacao_.empty())
        sqlFormatacao_ = "SELECT NULL LINHA FROM (" + sqlDados + ")";
    else
        sqlFormatacao_ += "   FROM (" + sqlDados + ")";
}

// The formatting statement holds the data statement's text, so it names the same parameters.
void ExportRendering::copiarParametros(db::Query& dados) {
    for (db::Parameter& destino : formatacao_.params())
        for (const db::Parameter& origem : dados.params())
            if (text::equalsIgnoringCase(destino.name, origem.name)) {
                destino.type = origem.type;
                destino.value = origem.value;
                destino.bound = origem.bound;
                break;
            }
}

void ExportRendering::gravarArquivo(const std::string& caminho,
                                    const platform::CodePage& paginaCodigo) const {
    gravarArquivoEtiqueta(formatacao_, caminho, paginaCodigo);
}

bool ExportRendering::enviarDireto(const std::string& porta, OutputChannels& canais) const {
    try {
        canais.enviarTextoImpressora(textoEnvioDireto(formatacao_), porta);
        return true;
    } catch (const PrinterNotReadyError&) {
        throw;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace kirva::printing
