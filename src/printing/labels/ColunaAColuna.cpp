/*
 * Builds one label per call by searching and replacing in a private copy of the marked template.
 * The constructor prepares the search patterns of every label once, and preencher, which leaves
 * the object unchanged, cuts views out of that store and hands them to preencherForma. Columns go
 * in label order, the plain form before the Unicode form, so text an earlier value brought in is
 * part of what later columns search.
 */
#include "printing/labels/ColunaAColuna.h"

#include <algorithm>

#include "printing/labels/FoldedKey.h"
#include "routines/Kirva.h"

namespace kirva::printing {

namespace {

bool somenteAscii(std::string_view texto) {
    return std::all_of(texto.begin(), texto.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Fills every occurrence of one placeholder form when it is present with its
// exact case; the value is worked out only then.
template <class Valor>
void preencherForma(TextoMarcado& texto, std::string_view exato, std::string_view minusculo, bool ascii,
                    const Valor& valor) {
    // A label outside ASCII ignores `minusculo`: its folded pattern is built but not used.
    if (ascii) {
        if (texto.procurar(exato, minusculo)) texto.substituirAchados(exato.size(), valor());
    } else if (texto.contemExato(exato)) {
        texto.substituirComUnicode(exato, valor());
    }
}

}  // namespace

ColunaAColuna::ColunaAColuna(std::string_view modelo, const std::vector<std::string>& rotulos)
    : modelo_(modelo) {
    // For "PESO" this adds 4 * 8 + 16 = 48 bytes: two patterns of 8 and two of 16.
    std::size_t tamanho = 0;
    for (const std::string& rotulo : rotulos) tamanho += 4 * (rotulo.size() + 4) + 2 * kUnicode;
    padroes_.reserve(tamanho);
    marcadores_.reserve(rotulos.size());
    for (const std::string& rotulo : rotulos) {
        marcadores_.push_back({padroes_.size(), rotulo.size() + 4, somenteAscii(rotulo)});
        for (const char* prefixo : {"<<", "<<UNICODE "}) {
            const std::size_t exato = padroes_.size();
            padroes_.append(prefixo).append(rotulo).append(">>");
            const std::size_t minusculo = padroes_.size();
            // The copy alone is folded; the exact pattern before it must keep its case for the
            // exact-case test.
            padroes_.append(padroes_, exato, minusculo - exato);
            for (std::size_t i = minusculo; i < padroes_.size(); ++i)
                padroes_[i] = text::lowerAscii(padroes_[i]);
        }
    }
}

std::string ColunaAColuna::preencher(const std::vector<db::Value>& linha) const {
    TextoMarcado texto(modelo_);
    // Labels beyond the row's values keep their placeholders, and surplus values are ignored.
    const std::size_t colunas = std::min(marcadores_.size(), linha.size());
    for (std::size_t i = 0; i < colunas; ++i) {
        const Marcadores& m = marcadores_[i];
        const std::string_view simples(padroes_.data() + m.inicio, m.simples);
        // With "PESO" first in the store, the patterns start at 0, 8, 16 and 32.
        const std::string_view unicode(simples.data() + 2 * m.simples, m.simples + kUnicode);
        const db::Value& valor = linha[i];
        preencherForma(texto, simples, {simples.data() + m.simples, m.simples}, m.ascii,
                       [&] { return valor.asString(); });
        preencherForma(texto, unicode, {unicode.data() + unicode.size(), unicode.size()}, m.ascii,
                       [&] { return routines::HexParaTexto(valor.asString()); });
    }
    return texto.liberar();
}

}  // namespace kirva::printing
