#include "printing/labels/ModeloTokenizado.h"

#include <algorithm>
#include <cstring>

#include "printing/labels/FoldedKey.h"
#include "routines/Kirva.h"

namespace kirva::printing {

namespace {

// Where the text of a placeholder starting at `de` ends: the first "<" or ">".
std::size_t fimDoCorpo(std::string_view texto, std::size_t de) {
    while (de < texto.size() && texto[de] != '<' && texto[de] != '>') ++de;
    return de;
}

bool rotuloSimples(std::string_view rotulo) {
    return std::none_of(rotulo.begin(), rotulo.end(),
                        [](char c) { return c == '<' || c == '>' || static_cast<unsigned char>(c) >= 0x80; });
}

bool semMenor(std::string_view texto) { return texto.find('<') == std::string_view::npos; }

}  // namespace

std::optional<ModeloTokenizado> ModeloTokenizado::preparar(std::string_view modelo,
                                                           const std::vector<std::string>& rotulos) {
    if (!std::all_of(rotulos.begin(), rotulos.end(), [](const std::string& r) { return rotuloSimples(r); }))
        return std::nullopt;
    ModeloTokenizado plano;
    plano.modelo_.assign(modelo);
    plano.colunas_ = rotulos.size();
    if (!plano.tokenizar()) return std::nullopt;
    plano.decidir(rotulos);
    return plano;
}

// Finds the placeholders; false when some "<<" does not start a well-formed
// one. A lone "<" or ">" elsewhere (ZPL writes ">;" in bar codes) is plain text:
// it cannot join anything while no value brings a "<".
bool ModeloTokenizado::tokenizar() {
    const char* texto = modelo_.data();
    const std::size_t tamanho = modelo_.size();
    for (std::size_t p = 0; p < tamanho;) {
        const void* achado = std::memchr(texto + p, '<', tamanho - p);
        if (!achado) break;
        const auto inicio = static_cast<std::size_t>(static_cast<const char*>(achado) - texto);
        if (inicio + 1 >= tamanho || texto[inicio + 1] != '<') {
            p = inicio + 1;
            continue;
        }
        const std::size_t fecha = fimDoCorpo(modelo_, inicio + 2);
        if (fecha + 1 >= tamanho || texto[fecha] != '>' || texto[fecha + 1] != '>') return false;
        const std::string_view corpo(texto + inicio + 2, fecha - inicio - 2);
        marcadores_.push_back({inicio, fecha + 2, foldedKey(corpo)});
        p = fecha + 2;
    }
    return true;
}

std::string_view ModeloTokenizado::corpo(const Marcador& m) const {
    return std::string_view(modelo_).substr(m.inicio + 2, m.fim - m.inicio - 4);
}

// Column by column, plain form then Unicode form: a form present with its
// exact case takes every placeholder equal to it ignoring case that no earlier
// form took. Placeholders equal ignoring case are always taken together.
void ModeloTokenizado::decidir(const std::vector<std::string>& rotulos) {
    std::string unicode;
    std::vector<Marcador*> iguais;
    for (std::size_t i = 0; i < rotulos.size(); ++i) {
        decidirForma(rotulos[i], static_cast<int>(i), false, iguais);
        unicode.assign("UNICODE ").append(rotulos[i]);
        decidirForma(unicode, static_cast<int>(i), true, iguais);
    }
}

void ModeloTokenizado::decidirForma(std::string_view procurado, int coluna, bool unicode,
                                    std::vector<Marcador*>& iguais) {
    const std::uint64_t chave = foldedKey(procurado);
    bool presente = false;
    iguais.clear();
    for (Marcador& m : marcadores_) {
        if (m.chave != chave || m.coluna >= 0) continue;
        const std::string_view texto = corpo(m);
        if (!text::equalsIgnoringCase(texto, procurado)) continue;
        iguais.push_back(&m);
        presente = presente || texto == procurado;
    }
    if (!presente) return;
    for (Marcador* m : iguais) {
        m->coluna = coluna;
        m->unicode = unicode;
    }
}

std::optional<std::string> ModeloTokenizado::preencher(const std::vector<db::Value>& linha) const {
    // Each value as text (and decoded), worked out once and only when used.
    std::vector<std::optional<std::string>> textos(2 * colunas_);
    std::string saida;
    saida.reserve(modelo_.size() + modelo_.size() / 2);
    std::size_t copiado = 0;
    for (const Marcador& m : marcadores_) {
        if (m.coluna < 0 || static_cast<std::size_t>(m.coluna) >= linha.size()) continue;
        auto& texto = textos[2 * static_cast<std::size_t>(m.coluna) + (m.unicode ? 1 : 0)];
        if (!texto) {
            const std::string valor = linha[static_cast<std::size_t>(m.coluna)].asString();
            texto = m.unicode ? routines::HexParaTexto(valor) : valor;
            if (!semMenor(*texto)) return std::nullopt;
        }
        saida.append(modelo_, copiado, m.inicio - copiado).append(*texto);
        copiado = m.fim;
    }
    saida.append(modelo_, copiado, std::string::npos);
    return saida;
}

}  // namespace kirva::printing
