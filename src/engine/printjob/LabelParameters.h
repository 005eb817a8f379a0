#pragma once
// The built-in label parameters: the values of the label request that a
// layout's statement may name (NUMERO_CAIXA, PESO, DATA_VALIDADE...). A
// parameter is supplied only when the statement names it, and the two layout
// paths differ in a few: template layouts take some values as held and get
// the internal-label parameters; export-style layouts convert some values and
// fall back to the request's company.

#include <cstdint>
#include <string>
#include <vector>

#include "db/Query.h"
#include "engine/TEtiqueta.h"
#include "printing/labels/TParametrosEtiquetaList.h"

namespace kirva::engine {

enum class LayoutPath { Template, Export };

struct BuiltInParameter {
    std::string name;
    std::uint8_t dataType;  // 1 text, 3 integer, 6 floating point, 11 date-time
    db::Value value;
    db::ParamType bindType;  // how the export-style path binds it
};

// The parameters of the table that `namesInSql` names (ignoring case), in
// table order, with the values of the path. Values that need the database (the
// workstation's scale, the line's company, the connected company) are looked
// up only when named.
std::vector<BuiltInParameter> builtInParameters(LayoutPath path, const std::vector<std::string>& namesInSql,
                                                const TEtiqueta& label,
                                                std::int32_t quantidadeEtiquetasInternas);

// The parameter list a template layout's statement `layoutSql` receives for
// this label: the built-in parameters it names (read on the database `alias`),
// then one text entry per row of the request's extra parameters.
printing::TParametrosEtiquetaList templateParameterList(const std::string& alias,
                                                        const std::string& layoutSql, const TEtiqueta& label,
                                                        std::int32_t quantidadeEtiquetasInternas);

}  // namespace kirva::engine
