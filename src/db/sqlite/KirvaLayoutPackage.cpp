// kirva_ven.pkg_layout_exp.setar_data_utilizacao: stamps a layout's last use.

#include "db/sqlite/KirvaRoutineSupport.h"
#include "db/sqlite/KirvaStatement.h"

namespace kirva::db::sqlite {

namespace {

// The time comes from serverNow, so it follows the session's clock offset. An id that matches no
// layout updates nothing, and the call still returns NULL without an error.
void setarDataUtilizacao(sqlite3_context* ctx, int, sqlite3_value** argv) {
    guarded(ctx, [&] {
        KirvaStatement st(
            handleOf(ctx),
            "UPDATE kirva_ven__layout_exp SET data_ultima_utilizacao = ?1 WHERE id_layout_exp = ?2");
        st.bindText(1, serverNow(sessionOf(ctx))).bind(2, argv[0]).run();
        sqlite3_result_null(ctx);
    });
}

}  // namespace

void registerLayoutPackage(sqlite3* db, SessionState* state) {
    // The argument count of 1 is what guarantees that argv[0] exists.
    addRoutine(db, state, "kirva_ven__pkg_layout_exp__setar_data_utilizacao", 1, setarDataUtilizacao);
}

}  // namespace kirva::db::sqlite
