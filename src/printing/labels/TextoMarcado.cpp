/*
 * Searches and replaces placeholders through an index of the "<<" positions instead of scanning
 * the text. procurar() leaves the accepted positions in achados_; substituirAchados() uses them to
 * build the next text and its index side by side in separate buffers, then swaps these in. The
 * positions in inicios_ and the indexes in unicode_ stay ascending throughout, which the binary
 * searches and the forward cursors depend on.
 */
#include "printing/labels/TextoMarcado.h"

#include <QString>
#include <algorithm>
#include <cstring>

#include "printing/labels/FoldedKey.h"

namespace kirva::printing {

namespace {

// A key reaches this far past the "<<" it belongs to.
constexpr std::size_t kAlcanceChave = 2 + 8;

// `a` folded equals `minusculo`, which is folded already.
bool iguaisAoDobrado(const char* a, std::string_view minusculo) {
    // Reads as many bytes of `a` as the pattern has, so the caller must check the length left
    // first.
    for (std::size_t i = 0; i < minusculo.size(); ++i)
        if (text::lowerAscii(a[i]) != minusculo[i]) return false;
    return true;
}

// The key of the text after the "<<" at `inicio`.
std::uint64_t chaveApos(std::string_view texto, std::size_t inicio) {
    return foldedKey(texto.substr(std::min(inicio + 2, texto.size())));
}

// The part of a key that a pattern of `tamanho` bytes decides: its bytes past the "<<".
std::uint64_t mascara(std::size_t tamanho) {
    unsigned char bytes[8] = {};
    // For "<<ab>>", 6 bytes long, the first four mask bytes are 0xFF and the other four 0, so text
    // after the placeholder has no say; from 10 bytes up all eight count.
    for (std::size_t i = 0; i + 2 < tamanho && i < 8; ++i) bytes[i] = 0xFF;
    std::uint64_t palavra;
    std::memcpy(&palavra, bytes, sizeof palavra);
    return palavra;
}

// Every Unicode placeholder has this key, whatever its label: they get a list of their own.
const std::uint64_t kChaveUnicode = foldedKey("unicode ");

}  // namespace

TextoMarcado::TextoMarcado(std::string_view modelo) : texto_(modelo) { indexar(); }

void TextoMarcado::indexar() {
    inicios_.clear();
    const char* inicio = texto_.data();
    const char* fim = inicio + texto_.size();
    // '<' is rare in label text outside placeholders: let memchr skip to it.
    for (const char* c = inicio; c + 1 < fim; ++c) {
        // The search leaves out the last byte, so c[1] can always be read. After a hit c moves on
        // by one only, so "<<<" gives two positions.
        c = static_cast<const char*>(std::memchr(c, '<', static_cast<std::size_t>(fim - c - 1)));
        if (!c) break;
        if (c[1] != '<') continue;
        const auto posicao = static_cast<std::size_t>(c - inicio);
        inicios_.push_back({posicao, chaveApos(texto_, posicao)});
    }
    indexarUnicode();
}

void TextoMarcado::indexarUnicode() {
    unicode_.clear();
    for (std::size_t i = 0; i < inicios_.size(); ++i)
        if (inicios_[i].chave == kChaveUnicode) unicode_.push_back(i);
}

inline void TextoMarcado::examinar(const Inicio& inicio, std::string_view exato, std::string_view minusculo,
                                   bool& comCaixaExata) {
    const std::size_t p = inicio.posicao;
    const std::size_t n = exato.size();
    if (texto_.size() - p < n || !iguaisAoDobrado(texto_.data() + p, minusculo)) return;
    // Judged before the overlap test below, so an exact-case match counts even where it overlaps
    // an occurrence already taken.
    comCaixaExata = comCaixaExata || std::memcmp(texto_.data() + p, exato.data(), n) == 0;
    if (achados_.empty() || p >= achados_.back() + n) achados_.push_back(p);
}

bool TextoMarcado::procurar(std::string_view exato, std::string_view minusculo) {
    achados_.clear();
    bool comCaixaExata = false;
    const std::uint64_t procurada = chaveApos(minusculo, 0);
    const std::uint64_t decide = mascara(exato.size());
    // The entries in unicode_ are just those that would pass the masked compare below for such a
    // pattern, so the shorter list finds the same occurrences.
    if (procurada == kChaveUnicode && decide == ~std::uint64_t{0}) {
        for (std::size_t i : unicode_) examinar(inicios_[i], exato, minusculo, comCaixaExata);
    } else {
        for (const Inicio& inicio : inicios_)
            if ((inicio.chave & decide) == procurada) examinar(inicio, exato, minusculo, comCaixaExata);
    }
    return comCaixaExata;
}

void TextoMarcado::substituirAchados(std::size_t tamanho, std::string_view valor) {
    novo_.clear();
    novo_.reserve(texto_.size() + achados_.size() * valor.size());
    novos_.clear();
    novos_.reserve(inicios_.size() + 8);
    novosUnicode_.clear();
    pendentes_.clear();
    proximo_ = proximoUnicode_ = 0;
    // Kept segments and the value alternate. In "N: <<A>>!" the occurrence at 3 is 5 bytes long,
    // so with the value "12" the pieces "N: ", "12" and "!" make "N: 12!".
    std::size_t segmento = 0;
    for (std::size_t achado : achados_) {
        anexarSegmento(segmento, achado);
        anexarValor(valor);
        segmento = achado + tamanho;
    }
    anexarSegmento(segmento, texto_.size());
    texto_.swap(novo_);
    inicios_.swap(novos_);
    unicode_.swap(novosUnicode_);
    const std::size_t levados = unicode_.size();
    // These keys reach into bytes that were not yet appended when the entry was made, so they are
    // read from the finished text.
    for (std::size_t i : pendentes_) {
        inicios_[i].chave = chaveApos(texto_, inicios_[i].posicao);
        if (inicios_[i].chave == kChaveUnicode) unicode_.push_back(i);
    }
    // The entries just added may have lower indexes than the carried ones before them;
    // levarUnicode() needs ascending order.
    if (unicode_.size() > levados) std::sort(unicode_.begin(), unicode_.end());
}

void TextoMarcado::novoInicio(std::size_t posicao) {
    pendentes_.push_back(novos_.size());
    novos_.push_back({posicao, 0});
}

// A "<<" may straddle the join of two pieces.
void TextoMarcado::anexarJuncao(std::string_view peca) {
    const std::size_t juncao = novo_.size();
    novo_.append(peca);
    // The callers record the "<<" inside the piece afterwards; entering this pair first keeps
    // novos_ ascending.
    if (juncao > 0 && !peca.empty() && novo_[juncao - 1] == '<' && novo_[juncao] == '<')
        novoInicio(juncao - 1);
}

// Copies texto_[inicio, fim) and, as one block, the "<<" lying wholly inside
// it; their keys stay unless they reach past the segment.
void TextoMarcado::anexarSegmento(std::size_t inicio, std::size_t fim) {
    const std::size_t destino = novo_.size();
    anexarJuncao(std::string_view(texto_).substr(inicio, fim - inicio));
    const auto antes = [](const Inicio& i, std::size_t limite) { return i.posicao < limite; };
    const auto comeco = inicios_.begin();
    // Segments come left to right, so the search resumes where the last one ended; entries inside
    // the replaced occurrence fall between two segments and are dropped.
    const auto de =
        std::lower_bound(comeco + static_cast<std::ptrdiff_t>(proximo_), inicios_.end(), inicio, antes);
    // Both bytes of the "<<" inside the segment.
    const auto ate = std::lower_bound(de, inicios_.end(), fim > 0 ? fim - 1 : 0, antes);
    const std::size_t primeiro = novos_.size();
    novos_.insert(novos_.end(), de, ate);
    for (std::size_t i = primeiro; i < novos_.size(); ++i)
        novos_[i].posicao = novos_[i].posicao - inicio + destino;
    // True when the "<<" and its eight key bytes have all been copied, which leaves the key
    // unchanged: for a "<<" at 40, novo_ must hold at least 50 bytes.
    const auto dentro = [&](std::size_t i) { return novos_[i].posicao + kAlcanceChave <= novo_.size(); };
    for (std::size_t i = novos_.size(); i > primeiro && !dentro(i - 1); --i) pendentes_.push_back(i - 1);
    levarUnicode(static_cast<std::size_t>(de - comeco), static_cast<std::size_t>(ate - comeco), primeiro,
                 dentro);
    proximo_ = static_cast<std::size_t>(ate - comeco);
}

// The Unicode entries among inicios_[de, ate), now at novos_[primeiro...];
// those whose key is worked out again are looked at once it is.
template <class Dentro>
void TextoMarcado::levarUnicode(std::size_t de, std::size_t ate, std::size_t primeiro, const Dentro& dentro) {
    while (proximoUnicode_ < unicode_.size() && unicode_[proximoUnicode_] < de) ++proximoUnicode_;
    for (; proximoUnicode_ < unicode_.size() && unicode_[proximoUnicode_] < ate; ++proximoUnicode_) {
        const std::size_t novo = unicode_[proximoUnicode_] - de + primeiro;
        if (dentro(novo)) novosUnicode_.push_back(novo);
    }
}

// The "<<" a value brings are indexed as well, so a later search can find placeholders that came
// with it.
void TextoMarcado::anexarValor(std::string_view valor) {
    const std::size_t destino = novo_.size();
    anexarJuncao(valor);
    for (std::size_t i = 0; i + 1 < valor.size(); ++i)
        if (valor[i] == '<' && valor[i + 1] == '<') novoInicio(destino + i);
}

// Looks only at indexed positions, so `padrao` has to start with "<<".
bool TextoMarcado::contemExato(std::string_view padrao) const {
    for (const Inicio& inicio : inicios_)
        if (texto_.size() - inicio.posicao >= padrao.size() &&
            std::memcmp(texto_.data() + inicio.posicao, padrao.data(), padrao.size()) == 0)
            return true;
    return false;
}

void TextoMarcado::substituirComUnicode(std::string_view padrao, std::string_view valor) {
    QString texto = QString::fromStdString(texto_);
    texto.replace(QString::fromUtf8(padrao.data(), static_cast<qsizetype>(padrao.size())),
                  QString::fromUtf8(valor.data(), static_cast<qsizetype>(valor.size())), Qt::CaseInsensitive);
    texto_ = texto.toStdString();
    // Unicode case folding can match text whose byte length differs from the pattern's, so the
    // index is rebuilt rather than shifted. achados_ is not updated: procurar() must run again
    // before substituirAchados().
    indexar();
}

}  // namespace kirva::printing
