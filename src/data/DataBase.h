#pragma once
// The connection behind a database alias, through the layer's registry.
// "Data_Base" belongs to Database1 of the shared data module when one exists:
// a closed Database1 logs in by itself with the parameters it holds, whichever
// path reaches the alias first. Any other alias (the engine's, a test's) is
// what was published under it.

#include <memory>
#include <string>

#include "db/Connection.h"

namespace kirva::data {

inline constexpr const char* kDataBase = "Data_Base";

std::shared_ptr<db::Connection> connectionFor(const std::string& alias = kDataBase);

}  // namespace kirva::data
