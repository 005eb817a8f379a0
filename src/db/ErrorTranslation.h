#pragma once
// Sorting a database's own error text into the layer's categories.

#include <string>

#include "db/DbError.h"

namespace kirva::db {

ErrorCategory classifyDatabaseMessage(const std::string& message);

}  // namespace kirva::db
