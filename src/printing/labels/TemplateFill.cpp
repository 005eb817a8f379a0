#include "printing/labels/TemplateFill.h"

#include <algorithm>

#include "routines/Kirva.h"

namespace kirva::printing {

namespace {

bool somenteAscii(std::string_view texto) {
    return std::all_of(texto.begin(), texto.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

char minuscula(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string minusculas(std::string texto) {
    for (char& c : texto) c = minuscula(c);
    return texto;
}

// Fills every occurrence of one placeholder form when it is present with its
// exact case; the value is worked out only then.
template <class Valor>
void preencherForma(TextoMarcado& texto, const std::string& exato, const std::string& minusculo, bool ascii,
                    const Valor& valor) {
    if (ascii) {
        if (texto.procurar(exato, minusculo)) texto.substituirAchados(exato.size(), valor());
    } else if (texto.contemExato(exato)) {
        texto.substituirComUnicode(exato, valor());
    }
}

}  // namespace

TemplateFill::TemplateFill(std::string_view modelo, const std::vector<std::string>& rotulos)
    : modelo_(modelo) {
    marcadores_.reserve(rotulos.size());
    for (const std::string& rotulo : rotulos) {
        std::string simples = "<<" + rotulo + ">>";
        std::string unicode = "<<UNICODE " + rotulo + ">>";
        marcadores_.push_back(
            {{simples, minusculas(simples)}, {unicode, minusculas(unicode)}, somenteAscii(rotulo)});
    }
}

std::string TemplateFill::preencher(const std::vector<db::Value>& linha) const {
    TextoMarcado texto(modelo_);
    const std::size_t colunas = std::min(marcadores_.size(), linha.size());
    for (std::size_t i = 0; i < colunas; ++i) {
        const Marcadores& m = marcadores_[i];
        const db::Value& valor = linha[i];
        preencherForma(texto, m.simples.exato, m.simples.minusculo, m.ascii,
                       [&] { return valor.asString(); });
        preencherForma(texto, m.unicode.exato, m.unicode.minusculo, m.ascii,
                       [&] { return routines::HexParaTexto(valor.asString()); });
    }
    return texto.liberar();
}

}  // namespace kirva::printing
