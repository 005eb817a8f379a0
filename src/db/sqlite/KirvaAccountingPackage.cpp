// kirva_fis.pkg_inconsistencia_contabil: the accounting integration leaves the
// inconsistencies it found in a pending store; grava stores them for the report,
// zera empties the pending store.

#include "db/sqlite/KirvaRoutineSupport.h"
#include "db/sqlite/KirvaStatement.h"

namespace kirva::db::sqlite {

namespace {

void runStatement(sqlite3_context* ctx, const char* sql) {
    guarded(ctx, [&] {
        KirvaStatement(handleOf(ctx), sql).run();
        sqlite3_result_null(ctx);
    });
}

void gravaInconsistencia(sqlite3_context* ctx, int, sqlite3_value**) {
    runStatement(ctx,
                 "INSERT INTO kirva_fis__inconsistencia_contabilizacao "
                 "(codigo_empresa, data, chave, especie, documento, descricao_erro) "
                 "SELECT codigo_empresa, data, chave, especie, documento, descricao_erro "
                 "FROM kirva_fis__inconsistencia_contabil_pendente");
}

void zeraInconsistencia(sqlite3_context* ctx, int, sqlite3_value**) {
    runStatement(ctx, "DELETE FROM kirva_fis__inconsistencia_contabil_pendente");
}

}  // namespace

void registerAccountingPackage(sqlite3* db, SessionState* state) {
    addRoutine(db, state, "kirva_fis__pkg_inconsistencia_contabil__grava_inconsistencia", 0,
               gravaInconsistencia);
    addRoutine(db, state, "kirva_fis__pkg_inconsistencia_contabil__zera_inconsistencia", 0,
               zeraInconsistencia);
}

}  // namespace kirva::db::sqlite
