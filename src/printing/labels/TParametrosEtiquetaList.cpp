#include "printing/labels/TParametrosEtiquetaList.h"

#include <stdexcept>

#include "text/UnicodeText.h"

namespace kirva::printing {

std::size_t TParametrosEtiquetaList::Add(std::unique_ptr<TParametrosEtiqueta> entrada) {
    if (!entrada) throw std::invalid_argument("TParametrosEtiquetaList::Add: no entry");
    entradas_.push_back(std::move(entrada));
    return entradas_.size() - 1;
}

std::size_t TParametrosEtiquetaList::Add(std::string nome, db::Value valor, std::uint8_t tipoDados) {
    return Add(std::make_unique<TParametrosEtiqueta>(
        TParametrosEtiqueta{std::move(nome), std::move(valor), tipoDados}));
}

TParametrosEtiqueta& TParametrosEtiquetaList::Get(std::size_t indice) { return *entradas_.at(indice); }

const TParametrosEtiqueta& TParametrosEtiquetaList::Get(std::size_t indice) const {
    return *entradas_.at(indice);
}

std::size_t TParametrosEtiquetaList::indiceDe(const std::string& nome) const {
    const std::string wanted = text::toUpperUnicode(nome);
    for (std::size_t i = 0; i < entradas_.size(); ++i)
        if (text::toUpperUnicode(entradas_[i]->nome) == wanted) return i;
    return entradas_.size();
}

TParametrosEtiqueta* TParametrosEtiquetaList::GetParam(const std::string& nome) {
    const std::size_t i = indiceDe(nome);
    return i < entradas_.size() ? entradas_[i].get() : nullptr;
}

const TParametrosEtiqueta* TParametrosEtiquetaList::GetParam(const std::string& nome) const {
    const std::size_t i = indiceDe(nome);
    return i < entradas_.size() ? entradas_[i].get() : nullptr;
}

}  // namespace kirva::printing
