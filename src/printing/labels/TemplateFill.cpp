#include "printing/labels/TemplateFill.h"

#include <QString>
#include <algorithm>
#include <cstring>

#include "routines/Kirva.h"

namespace kirva::printing {

namespace {

bool somenteAscii(std::string_view texto) {
    return std::all_of(texto.begin(), texto.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

char minuscula(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool iguaisIgnorandoCaixa(const char* a, std::string_view b) {
    for (std::size_t i = 0; i < b.size(); ++i)
        if (minuscula(a[i]) != minuscula(b[i])) return false;
    return true;
}

// First position at or after `de` where the ASCII pattern matches ignoring case.
std::size_t acharIgnorandoCaixa(std::string_view texto, std::string_view padrao, std::size_t de) {
    if (padrao.size() > texto.size()) return std::string_view::npos;
    const std::size_t ultimo = texto.size() - padrao.size();
    const char primeiro = minuscula(padrao[0]);
    const bool primeiroFixo = primeiro == padrao[0] && !(primeiro >= 'a' && primeiro <= 'z');
    for (std::size_t i = de; i <= ultimo; ++i) {
        if (primeiroFixo) {
            // Placeholders start with "<": let memchr skip to the next candidate.
            const void* achado = std::memchr(texto.data() + i, primeiro, ultimo - i + 1);
            if (!achado) return std::string_view::npos;
            i = static_cast<std::size_t>(static_cast<const char*>(achado) - texto.data());
        } else if (minuscula(texto[i]) != primeiro) {
            continue;
        }
        if (iguaisIgnorandoCaixa(texto.data() + i, padrao)) return i;
    }
    return std::string_view::npos;
}

// Labels outside ASCII (quoted aliases with accents) fold case through Unicode.
void substituirUnicodeIgnorandoCaixa(std::string& texto, std::string_view padrao, std::string_view valor) {
    QString qtexto = QString::fromUtf8(texto.data(), static_cast<qsizetype>(texto.size()));
    qtexto.replace(QString::fromUtf8(padrao.data(), static_cast<qsizetype>(padrao.size())),
                   QString::fromUtf8(valor.data(), static_cast<qsizetype>(valor.size())),
                   Qt::CaseInsensitive);
    texto = qtexto.toStdString();
}

void substituir(std::string& texto, std::string_view padrao, bool ascii, std::string_view valor,
                std::string& buffer) {
    if (ascii)
        substituirIgnorandoCaixa(texto, padrao, valor, buffer);
    else
        substituirUnicodeIgnorandoCaixa(texto, padrao, valor);
}

}  // namespace

void substituirIgnorandoCaixa(std::string& texto, std::string_view padrao, std::string_view valor,
                              std::string& buffer) {
    if (padrao.empty()) return;
    std::size_t achado = acharIgnorandoCaixa(texto, padrao, 0);
    if (achado == std::string::npos) return;
    buffer.clear();
    std::size_t copiado = 0;
    while (achado != std::string::npos) {
        buffer.append(texto, copiado, achado - copiado);
        buffer.append(valor);
        copiado = achado + padrao.size();
        achado = acharIgnorandoCaixa(texto, padrao, copiado);
    }
    buffer.append(texto, copiado, std::string::npos);
    texto.swap(buffer);
}

TemplateFill::TemplateFill(const std::vector<std::string>& rotulos) {
    marcadores_.reserve(rotulos.size());
    for (const std::string& rotulo : rotulos)
        marcadores_.push_back({"<<" + rotulo + ">>", "<<UNICODE " + rotulo + ">>", somenteAscii(rotulo)});
}

std::string TemplateFill::preencher(std::string_view modelo, const std::vector<db::Value>& linha) const {
    std::string texto(modelo);
    std::string buffer;
    const std::size_t colunas = std::min(marcadores_.size(), linha.size());
    for (std::size_t i = 0; i < colunas; ++i) {
        const Marcadores& m = marcadores_[i];
        // The presence test is case-sensitive; the replacement that follows is not.
        if (texto.find(m.simples) != std::string::npos)
            substituir(texto, m.simples, m.ascii, linha[i].asString(), buffer);
        if (texto.find(m.unicode) != std::string::npos)
            substituir(texto, m.unicode, m.ascii, routines::HexParaTexto(linha[i].asString()), buffer);
    }
    return texto;
}

}  // namespace kirva::printing
