#pragma once
// The ordered, owning list of label parameters a print job gathers for one
// label. Names need not be unique: a look-up takes the first match in
// insertion order, so an entry added earlier wins over a later one of the
// same name.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "printing/labels/TParametrosEtiqueta.h"

namespace kirva::printing {

class TParametrosEtiquetaList {
public:
    // Appends the entry and returns its 0-based index.
    std::size_t Add(std::unique_ptr<TParametrosEtiqueta> entrada);
    std::size_t Add(std::string nome, db::Value valor, std::uint8_t tipoDados);

    // The entry at an index; throws std::out_of_range past the end.
    TParametrosEtiqueta& Get(std::size_t indice);
    const TParametrosEtiqueta& Get(std::size_t indice) const;
    std::size_t Count() const { return entradas_.size(); }

    // The first entry whose name equals `nome` once both are upper-cased by the
    // locale's rules; nullptr when there is none.
    TParametrosEtiqueta* GetParam(const std::string& nome);
    const TParametrosEtiqueta* GetParam(const std::string& nome) const;

private:
    // Index of the first entry that matches, or Count() when none does.
    std::size_t indiceDe(const std::string& nome) const;

    std::vector<std::unique_ptr<TParametrosEtiqueta>> entradas_;
};

}  // namespace kirva::printing
