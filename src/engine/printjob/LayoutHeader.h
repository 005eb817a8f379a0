#pragma once
// The header row of a label layout (KIRVA_VEN.LAYOUT_EXP): which path prints
// it, its data statement, and what the operator's messages name it by.

#include <optional>
#include <string>

#include "db/Value.h"

namespace kirva::engine {

struct CabecalhoLayout {
    db::Value idLayoutExp;
    std::string descricao;
    std::string sql;
    db::Value ativo;
    double novoLayout = 0;  // 1: template layout; anything else (null too): export-style

    bool modelo() const { return novoLayout == 1; }
    bool inativo() const { return ativo.isNull() || ativo.asDouble() == 0; }
};

// The layout `idLayout`, read on the database `alias`; none when it does not exist.
std::optional<CabecalhoLayout> lerCabecalhoLayout(const std::string& alias, double idLayout);

}  // namespace kirva::engine
