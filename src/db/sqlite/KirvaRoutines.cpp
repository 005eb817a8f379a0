#include "db/sqlite/KirvaRoutineSupport.h"

namespace kirva::db::sqlite {

// Called once per connection, after the Oracle built-ins; the routines may be
// registered before the kirva tables exist: a call then fails with "no such table".
void registerKirvaRoutines(sqlite3* db, SessionState* state) {
    registerSessionPackage(db, state);
    registerErrorPackage(db, state);
    registerAccountingPackage(db, state);
    registerLayoutPackage(db, state);
    registerProductionRoutines(db, state);
}

}  // namespace kirva::db::sqlite
