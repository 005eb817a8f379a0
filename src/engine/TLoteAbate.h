#pragma once
// One slaughter lot of a box: which lot, and how many of the box's pieces came from it.

#include <memory>
#include <vector>

#include "db/Value.h"

namespace kirva::engine {

class TLoteAbate {
public:
    db::Value idLoteAbate;
    db::Value quantidadePeca;
};

// The slaughter lots of a box. The engine takes it over from the requester and
// frees each item once recorded, then the list.
using TLoteAbateList = std::vector<std::unique_ptr<TLoteAbate>>;

}  // namespace kirva::engine
