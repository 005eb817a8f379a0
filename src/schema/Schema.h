#pragma once
// Creating the database: the schema with its database-side routines, and the
// demo plant. The scripts are compiled into the library (db/sqlite, db/postgresql).

#include "db/Connection.h"

namespace kirva::schema {

// True when the kirva tables already exist on the connection's database.
bool schemaExists(db::Connection& connection);

// Creates every table, view, sequence and routine. Refuses (DbError) when the
// schema exists unless reset, which drops it first. All or nothing: a failure
// leaves no half-built schema.
void installSchema(db::Connection& connection, bool reset);

// Fills the demo plant (dates relative to today). Expects an empty schema.
void installDemoPlant(db::Connection& connection);

}  // namespace kirva::schema
