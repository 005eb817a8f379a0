#pragma once
// A label request read from JSON: the keys are the field names of TEtiqueta.
// Missing fields keep their zero values; booleans accept true/false or 0/1;
// dates accept "YYYY-MM-DD[ HH:MM:SS]" or "dd/mm/yyyy[ HH:MM[:SS]]" (or a day
// count); nullable fields accept null, a number or a text (dates in the
// nullable date fields); listaLoteAbate is a list of {idLoteAbate, quantidadePeca}.
// Screen objects cannot be given. An unknown key or a value of the wrong kind
// is an error naming the field.

#include <nlohmann/json_fwd.hpp>
#include <stdexcept>
#include <string>

#include "engine/TEtiqueta.h"

namespace kirva::tools {

class RequestError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

engine::TEtiqueta requestFromJson(const nlohmann::json& request);

// The request in a JSON file, checked against the request bounds (RequestError naming the problem).
engine::TEtiqueta readRequestFile(const std::string& file);

}  // namespace kirva::tools
