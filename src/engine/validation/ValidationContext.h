#pragma once
// What every check reads: the engine's copy of the request as it stands at this
// label, the alias of the engine's own statements and the server time read
// once at the start of the validation.

#include <string>

#include "db/Value.h"
#include "engine/TEtiqueta.h"

namespace kirva::engine::validation {

struct ValidationContext {
    const TEtiqueta& etiqueta;
    const std::string& alias;  // dataBaseNameThread
    db::TDateTime serverTime;
};

}  // namespace kirva::engine::validation
