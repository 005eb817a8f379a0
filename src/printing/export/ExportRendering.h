#pragma once
// The export-style rendering of one label: the layout's records and fields
// become a formatting statement that wraps the label's data statement, and its
// rows become the label file, or, in direct-send mode, one text sent at once.
// The statements it opens live as long as the object.

#include <string>

#include "db/Query.h"
#include "platform/CodePage.h"
#include "printing/output/OutputChannels.h"

namespace kirva::printing {

class ExportRendering {
public:
    // Statements run on the database named by `alias` (the engine's).
    ExportRendering(const std::string& alias, double idLayoutExp);

    // Reads the field definitions, builds the formatting statement around
    // `sqlDados` (the text `dados` was opened from; `dados` gives the column
    // types) and opens it with a copy of the data statement's parameters.
    // Returns false when it yields no row. Failures throw.
    bool abrir(db::Query& dados, const std::string& sqlDados);

    // Set when a field carries hexadecimal UTF-16 text: the label is sent directly.
    bool impressaoDll() const { return impressaoDll_; }
    const std::string& sqlFormatacao() const { return sqlFormatacao_; }

    // File mode: writes the label file (see gravarArquivoEtiqueta).
    void gravarArquivo(const std::string& caminho, const platform::CodePage& paginaCodigo) const;
    // Direct-send mode: sends the text to the port; false when the send failed.
    // The failure's message is dropped: the label just counts as not printed;
    // only a printer that said it is not ready raises PrinterNotReadyError, so
    // the operator learns why.
    bool enviarDireto(const std::string& porta, OutputChannels& canais) const;

private:
    void lerCampos(double idLayoutExp);
    void montarFormatacao(const db::Query& dados, const std::string& sqlDados);
    void copiarParametros(db::Query& dados);

    db::Query campos_;
    db::Query formatacao_;
    std::string sqlFormatacao_;
    bool impressaoDll_ = false;
};

}  // namespace kirva::printing
