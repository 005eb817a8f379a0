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
    LabelParameterValues(const TEtiqueta& etiqueta, std::int32_t quantidadeEtiquetasInternas)
        : etiqueta(etiqueta), quantidadeEtiquetasInternas(quantidadeEtiquetasInternas) {}

    const TEtiqueta& etiqueta;
    const std::int32_t quantidadeEtiquetasInternas;

    // ID_PARAMETRO_BALANCA of this workstation's scale-parameter row; null when none.
    const db::Value& maquina();
    // The production line's company as found (null when not found); the request's
    // company when the request names no line.
    db::Value empresaModelo();
    // The same, falling back to the request's company when the line's comes back empty.
    db::Value empresaExportacao();
    // The session's company.
    db::Value empresaConectada();

private:
    const db::Value& empresaDaLinha();

    std::optional<db::Value> maquina_;
    std::optional<db::Value> empresaDaLinha_;
    std::optional<db::Value> empresaConectada_;
};

}  // namespace kirva::engine
