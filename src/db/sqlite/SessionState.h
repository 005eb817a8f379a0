#pragma once
// Per-connection state behind the functions registered on a SQLite session:
// what Oracle keeps in the session (user, package variables, company) lives here.

#include <map>
#include <mutex>
#include <string>

#include "db/Value.h"

struct sqlite3;

namespace kirva::db::sqlite {

struct SessionState {
    std::string user = "KIRVA";     // what USER returns (upper case)
    double clockOffsetSeconds = 0;  // added to the system clock by SYSDATE (tests)
    // Package state, keyed by the lower-cased full name
    // ("kirva_pcp.pkg_lote_entrada.v_motivo_nao_impressao").
    std::map<std::string, Value> packageVariables;
};

// Oracle built-ins and session functions: NVL, DECODE, TRUNC, TO_CHAR, TO_DATE,
// RPAD, LPAD, SUBSTR, kirva_sysdate(), kirva_user(), kirva_nextval(name),
// kirva_set_package_variable(name, value), kirva_package_variable(name).
void registerOracleFunctions(sqlite3* db, SessionState* state);

// The database-side routines of the kirva schemas (packages, functions) as
// functions over the tables; names follow the SQLite naming of Dialect.h.
void registerKirvaRoutines(sqlite3* db, SessionState* state);

// The connection's own tables: kirva__kirva_session, kirva__clausula_in and the
// two accounting-inconsistency tables, private to the connection.
void createSessionTables(sqlite3* db);

}  // namespace kirva::db::sqlite
