#include "printing/export/LabelFileWriter.h"

#include <fstream>
#include <vector>

#include "routines/Kirva.h"
#include "text/Text.h"

namespace kirva::printing {

namespace {

// The lines of one row, record by record.
std::vector<std::string> linhasDaLinha(const db::Query& formatacao, const std::vector<db::Value>& valores) {
    std::vector<std::string> linhas;
    std::string buffer;
    std::string anterior = chaveRegistro(formatacao.fieldLabel(0));
    for (std::size_t i = 0; i < valores.size(); ++i) {
        const std::string chave = chaveRegistro(formatacao.fieldLabel(i));
        if (chave == anterior) {
            buffer += valores[i].asString();
        } else {
            linhas.push_back(text::trimmedOfControls(buffer));
            buffer = valores[i].asString();
        }
        anterior = chave;
    }
    linhas.push_back(text::trimmedOfControls(buffer));
    return linhas;
}

}  // namespace

std::string chaveRegistro(const std::string& rotulo) { return rotulo.substr(0, rotulo.find('_')); }

void gravarArquivoEtiqueta(const db::Query& formatacao, const std::string& caminho,
                           const platform::CodePage& paginaCodigo) {
    std::ofstream arquivo(caminho, std::ios::binary | std::ios::trunc);
    if (!arquivo) throw routines::KirvaError("Não foi possível criar o arquivo de etiqueta " + caminho);
    for (const auto& valores : formatacao.rows())
        for (const std::string& linha : linhasDaLinha(formatacao, valores))
            arquivo << paginaCodigo.fromUtf8(linha) << "\r\n";
    if (!arquivo) throw routines::KirvaError("Não foi possível gravar o arquivo de etiqueta " + caminho);
}

std::string textoEnvioDireto(const db::Query& formatacao) {
    std::string texto;
    for (const auto& valores : formatacao.rows())
        for (std::size_t i = 0; i < valores.size(); ++i) {
            const bool unicode = formatacao.fieldLabel(i).find("UNICODE") != std::string::npos;
            texto += unicode ? routines::HexParaTexto(valores[i].asString()) : valores[i].asString();
        }
    return texto;
}

}  // namespace kirva::printing
