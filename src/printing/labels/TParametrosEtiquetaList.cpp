/*
 * Keeps label parameters in insertion order and finds them by index or by name. Both name look-ups
 * share one linear scan, whose result equals the entry count when nothing matches. Each entry is a
 * heap object of its own, so pointers and references handed out stay valid while the list grows.
 */
#include "printing/labels/TParametrosEtiquetaList.h"

#include <stdexcept>

#include "text/UnicodeText.h"

namespace kirva::printing {

std::size_t TParametrosEtiquetaList::Add(std::unique_ptr<TParametrosEtiqueta> entry) {
    // Refusing null here lets Get() and indexOf() dereference every entry unchecked.
    if (!entry) throw std::invalid_argument("TParametrosEtiquetaList::Add: no entry");
    entries_.push_back(std::move(entry));
    return entries_.size() - 1;
}

std::size_t TParametrosEtiquetaList::Add(std::string name, db::Value value, std::uint8_t dataType) {
    return Add(std::make_unique<TParametrosEtiqueta>(
        TParametrosEtiqueta{std::move(name), std::move(value), dataType}));
}

TParametrosEtiqueta& TParametrosEtiquetaList::Get(std::size_t index) { return *entries_.at(index); }

const TParametrosEtiqueta& TParametrosEtiquetaList::Get(std::size_t index) const {
    return *entries_.at(index);
}

std::size_t TParametrosEtiquetaList::indexOf(const std::string& name) const {
    // Folded once for the whole scan; entry names can change through Get(), so they are folded at
    // each comparison.
    const std::string wanted = text::toUpperUnicode(name);
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (text::toUpperUnicode(entries_[i]->nome) == wanted) return i;
    return entries_.size();
}

TParametrosEtiqueta* TParametrosEtiquetaList::GetParam(const std::string& name) {
    const std::size_t i = indexOf(name);
    return i < entries_.size() ? entries_[i].get() : nullptr;
}

const TParametrosEtiqueta* TParametrosEtiquetaList::GetParam(const std::string& name) const {
    const std::size_t i = indexOf(name);
    return i < entries_.size() ? entries_[i].get() : nullptr;
}

}  // namespace kirva::printing
