#pragma once
// PostgreSQL session checks that need libpq itself.

namespace kirva::db {
class Connection;
bool pgConnectionOk(Connection& connection);
}  // namespace kirva::db
