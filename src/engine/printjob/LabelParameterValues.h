#pragma once
// What the built-in label parameters read from one label: the request's
// fields, and the few values looked up in the database, each at most once.

#include <cstdint>
#include <optional>

#include "db/Value.h"
#include "engine/TEtiqueta.h"

namespace kirva::engine {

class LabelParameterValues {
public:
    LabelParameterValues(const TEtiqueta& label, std::int32_t quantidadeEtiquetasInternas)
        : label(label), quantidadeEtiquetasInternas(quantidadeEtiquetasInternas) {}

    const TEtiqueta& label;
    const std::int32_t quantidadeEtiquetasInternas;

    // ID_PARAMETRO_BALANCA of this workstation's scale-parameter row; null when none.
    const db::Value& machine();
    // The production line's company as found (null when not found); the request's
    // company when the request names no line.
    db::Value templateCompany();
    // The same, falling back to the request's company when the line's comes back empty.
    db::Value exportCompany();
    // The session's company.
    db::Value connectedCompany();

private:
    const db::Value& lineCompany();

    std::optional<db::Value> machine_;
    std::optional<db::Value> lineCompany_;
    std::optional<db::Value> connectedCompany_;
};

}  // namespace kirva::engine
