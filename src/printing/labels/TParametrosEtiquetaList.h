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
    std::size_t Add(std::unique_ptr<TParametrosEtiqueta> entry);
    std::size_t Add(std::string name, db::Value value, std::uint8_t dataType);

    // The entry at an index; throws std::out_of_range past the end.
    TParametrosEtiqueta& Get(std::size_t index);
    const TParametrosEtiqueta& Get(std::size_t index) const;
    std::size_t Count() const { return entries_.size(); }

    // The first entry whose name equals `name` once both are upper-cased by the
    // locale's rules; nullptr when there is none.
    TParametrosEtiqueta* GetParam(const std::string& name);
    const TParametrosEtiqueta* GetParam(const std::string& name) const;

private:
    // Index of the first entry that matches, or Count() when none does.
    std::size_t indexOf(const std::string& name) const;

    std::vector<std::unique_ptr<TParametrosEtiqueta>> entries_;
};

}  // namespace kirva::printing
