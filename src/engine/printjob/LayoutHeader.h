#pragma once
// The header row of a label layout (KIRVA_VEN.LAYOUT_EXP): which path prints
// it, its data statement, and what the operator's messages name it by.

#include <optional>
#include <string>

#include "db/Value.h"

namespace kirva::engine {

struct LayoutHeader {
    db::Value id;
    std::string description;
    std::string sql;
    db::Value active;
    double newLayout = 0;  // 1: template layout; anything else (null too): export-style

    bool isTemplate() const { return newLayout == 1; }
    bool isInactive() const { return active.isNull() || active.asDouble() == 0; }
};

// The layout `layoutId`, read on the database `alias`; none when it does not exist.
std::optional<LayoutHeader> readLayoutHeader(const std::string& alias, double layoutId);

}  // namespace kirva::engine
