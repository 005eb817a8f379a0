#pragma once
// The bounds every label request is held to before the engine works on it,
// whoever fills it (the screens, kirva-label's JSON, a host). Text that is
// stored or printed may not carry printer commands (ZPL's "^" and "~"), a NUL
// byte, or more characters than the column it is stored in; counts are bounded
// so a mistyped request cannot keep a printer busy for days. Layout data the
// plant fills with ZPL on purpose (graphics, logos) comes from the database,
// never from the request, and is not touched by these bounds.

#include <cstdint>
#include <optional>
#include <string>

#include "engine/TEtiqueta.h"

namespace kirva::engine {

// Labels one request may make (qtdEtiquetas, and the internal-label count).
inline constexpr std::int32_t kMaxLabelsPerRequest = 10000;

// The first bound the request breaks, as a message naming the field; nothing when it keeps them all.
std::optional<std::string> requestProblem(const TEtiqueta& etiqueta);

}  // namespace kirva::engine
