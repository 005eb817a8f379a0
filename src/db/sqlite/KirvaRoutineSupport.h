#pragma once
// Shared plumbing of the database-side routines registered on a SQLite handle:
// registration, the session state behind a call, results, the server clock, and
// a guard that turns any C++ failure into the SQL error of the call.

#include <sqlite3.h>

#include <exception>
#include <string>

#include "db/DbError.h"
#include "db/Value.h"
#include "db/sqlite/SessionState.h"

namespace kirva::db::sqlite {

using RoutineBody = void (*)(sqlite3_context*, int, sqlite3_value**);

// Registers one routine under its SQLite name (schema__package__routine), lower case.
void addRoutine(sqlite3* db, SessionState* state, const char* name, int argumentCount, RoutineBody body,
                bool deterministic = false);

inline SessionState& sessionOf(sqlite3_context* ctx) {
    return *static_cast<SessionState*>(sqlite3_user_data(ctx));
}
inline sqlite3* handleOf(sqlite3_context* ctx) { return sqlite3_context_db_handle(ctx); }

void resultValue(sqlite3_context* ctx, const Value& value);
void resultText(sqlite3_context* ctx, const std::string& text);

// The server's date and time as SYSDATE gives it ('YYYY-MM-DD HH:MM:SS', local
// time shifted by the session's clock offset).
std::string serverNow(const SessionState& state);

// The error code a routine's call fails with, so the statement that called it
// is sorted by what went wrong inside (a busy database stays busy).
int sqliteCodeOf(const DbError& error);

// Runs body; a failure becomes the SQL error of this call (nothing may unwind into SQLite).
template <typename Body>
void guarded(sqlite3_context* ctx, Body&& body) {
    try {
        body();
    } catch (const DbError& e) {
        sqlite3_result_error(ctx, e.what(), -1);
        sqlite3_result_error_code(ctx, sqliteCodeOf(e));
    } catch (const std::exception& e) {
        sqlite3_result_error(ctx, e.what(), -1);
    } catch (...) {
        sqlite3_result_error(ctx, "erro desconhecido em rotina do banco", -1);
    }
}

// The routine groups, one per package; each registers its own routines.
void registerSessionPackage(sqlite3* db, SessionState* state);
void registerErrorPackage(sqlite3* db, SessionState* state);
void registerAccountingPackage(sqlite3* db, SessionState* state);
void registerLayoutPackage(sqlite3* db, SessionState* state);
void registerProductionRoutines(sqlite3* db, SessionState* state);

}  // namespace kirva::db::sqlite
