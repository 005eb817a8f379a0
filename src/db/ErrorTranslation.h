#pragma once
// Sorting a database's failure into the layer's categories by the code the
// database gives it, never by its (English, version-dependent) message text.
// The message itself stays with the error for the user-text look-up.

#include <string>

#include "db/DbError.h"

namespace kirva::db {

// PostgreSQL: the five-character SQLSTATE of the failure ("" when the client
// itself failed; the caller decides whether the connection is gone).
ErrorCategory classifySqlState(const std::string& sqlState);

// SQLite: the extended result code of the failure. A generic error while the
// text was being prepared means the database rejected the statement text;
// while it ran, it is a failure of the statement (a routine's error, say).
ErrorCategory classifySqliteCode(int extendedCode, bool whilePreparing);

// The code as DbError carries it for SQLite ("sqlite:2067").
std::string sqliteCodeText(int extendedCode);

}  // namespace kirva::db
