// The rows a session keeps for itself (the host's session parameters, scratch
// rows of list screens, the accounting inconsistencies of its report) live in
// temporary tables of the connection: another process or connection on the
// same file never reads or deletes them, and they end with the connection.
// SQLite looks an unqualified name up in the temporary schema first, so these
// tables also stand in for same-named tables of a file made by an older schema.

#include <sqlite3.h>

#include <string>

#include "db/DbError.h"
#include "db/sqlite/SessionState.h"

namespace kirva::db::sqlite {

namespace {

const char* const kSessionTables =
    "CREATE TEMP TABLE IF NOT EXISTS kirva__kirva_session ("
    "name TEXT, c_value TEXT, n_value NUMBER, d_value DATE);"
    "CREATE TEMP TABLE IF NOT EXISTS kirva__clausula_in ("
    "numero NUMBER, chave NUMBER, caracter TEXT, data DATE);"
    "CREATE TEMP TABLE IF NOT EXISTS kirva_fis__inconsistencia_contabilizacao ("
    "codigo_empresa NUMBER, data DATE, chave NUMBER, especie TEXT, documento TEXT, descricao_erro TEXT);"
    "CREATE TEMP TABLE IF NOT EXISTS kirva_fis__inconsistencia_contabil_pendente ("
    "codigo_empresa NUMBER, data DATE, chave NUMBER, especie TEXT, documento TEXT, descricao_erro TEXT);";

}  // namespace

void createSessionTables(sqlite3* db) {
    char* message = nullptr;
    const int rc = sqlite3_exec(db, kSessionTables, nullptr, nullptr, &message);
    if (rc == SQLITE_OK) return;
    const std::string text = message ? message : "tabelas da sessão";
    sqlite3_free(message);
    const bool busy = (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED;
    throw DbError(busy ? ErrorCategory::Busy : ErrorCategory::Other, text, "session tables");
}

}  // namespace kirva::db::sqlite
