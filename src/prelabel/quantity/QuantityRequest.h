#pragma once
// The label request of one quantity pre-label row: print only (no validation,
// no lot entry, no shelf, no slaughter lots, no spooler), one label whose box
// number is the piece count and whose piece quantity is the number of labels,
// on the overview's port (trimmed) with the line's quantity layout.

#include <string>

#include "db/Value.h"
#include "engine/TEtiqueta.h"

namespace kirva::prelabel {

// Reads the current company (EmpresaAtual) on the library's connection.
engine::TEtiqueta quantityRequest(const std::string& port, double idLayout, const db::Value& idIdioma,
                                  double numero, double gerar);

}  // namespace kirva::prelabel
