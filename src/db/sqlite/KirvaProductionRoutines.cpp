// kirva_pcp: alphanumeric pre-label ids, the lot current account and the state
// of a production order.

#include <cmath>
#include <stdexcept>
#include <string>

#include "db/sqlite/KirvaRoutineSupport.h"
#include "db/sqlite/KirvaStatement.h"

namespace kirva::db::sqlite {

namespace {

// The number in base 36 (0-9, then A-Z), left-padded with zeros to the width.
void sequenceAlphanumerico(sqlite3_context* ctx, int, sqlite3_value** argv) {
    // Example: 1295 is 35 * 36 + 35, so it gives ZZ, and with width 4 it gives 00ZZ.
    guarded(ctx, [&] {
        if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
        const double number = std::round(sqlite3_value_double(argv[0]));
        // Checked after rounding, so -0.4 counts as 0 while -1 gives NULL. The upper limit keeps
        // the cast below within range of the integer type.
        if (number < 0 || number >= 9.0e18) return sqlite3_result_null(ctx);
        static const char kDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
        auto rest = static_cast<unsigned long long>(number);
        std::string text;
        // Digits come out lowest first, so each goes in at the front. The loop runs at least once,
        // so 0 gives "0" rather than an empty text.
        do {
            text.insert(text.begin(), kDigits[rest % 36]);
            rest /= 36;
        } while (rest > 0);
        const auto width = static_cast<long long>(sqlite3_value_double(argv[1]));
        // Padding only lengthens: a number already wider than the width keeps all its digits, and
        // a width above 64 is ignored.
        if (width > static_cast<long long>(text.size()) && width <= 64)
            text.insert(0, width - text.size(), '0');
        resultText(ctx, text);
    });
}

// Advances the sequence and reads it in a single statement, so the value returned is the one just
// stored: last_value 41 with increment_by 1 gives 42. A name without a row throws, which guarded
// turns into the SQL error of the calling routine.
sqlite3_int64 nextValue(sqlite3* db, const char* sequence) {
    KirvaStatement st(db,
                      "UPDATE kirva_sequence SET last_value = last_value + increment_by WHERE name = ?1 "
                      "RETURNING last_value");
    st.bindText(1, sequence);
    if (!st.step()) throw std::runtime_error(std::string("sequence ") + sequence + " does not exist");
    return sqlite3_value_int64(st.value(0));
}

// Posts one movement; the 17 arguments follow the columns of the table in order.
void incluirContaCorrente(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    guarded(ctx, [&] {
        sqlite3* db = handleOf(ctx);
        const sqlite3_int64 id = nextValue(db, "kirva_pcp__sq_conta_corrente_lote");
        KirvaStatement st(
            db,
            "INSERT INTO kirva_pcp__conta_corrente_lote "
            "(id_conta_corrente_lote, id_lote_entrada, id_ordem_venda, sequencial_pedido, "
            "id_nota_fiscal, id_item_nota_fiscal, id_pallet, sequencial_produto, codigo_almoxarifado, "
            "numero_caixa, data_producao, peso, id_lote_entrada_origem, tipo_movimento, "
            "especie_movimento, documento, tipo_lancamento, estorno, data_criacao, usuario_criacao) "
            "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18, "
            "?19, ?20)");
        st.bindInt64(1, id);
        // Shifted by two because SQLite numbers parameters from 1 and ?1 holds the new id: argv[0]
        // goes to ?2 and argv[16] to ?18. Another argument count would collide with ?19 and ?20 or
        // leave a column unbound.
        for (int i = 0; i < argc; ++i) st.bind(i + 2, argv[i]);
        const SessionState& state = sessionOf(ctx);
        // Creation time and user come from the session, so the caller cannot pass them.
        st.bindText(19, serverNow(state)).bindText(20, state.user).run();
        sqlite3_result_null(ctx);
    });
}

// 'Encerrada' once closed, 'Iniciada' while a working period is open, 'Pausada'
// when every period is closed, else 'Não Iniciada'.
void situacaoTabelaPcp(sqlite3_context* ctx, int, sqlite3_value** argv) {
    guarded(ctx, [&] {
        // The first true WHEN wins, so an order with a closing date is 'Encerrada' even if a
        // period is still open. The third test takes any remaining history row, also one without
        // data_inicio. An id found in neither table gives 'Não Iniciada'.
        KirvaStatement st(handleOf(ctx),
                          "SELECT CASE "
                          "WHEN EXISTS (SELECT 1 FROM kirva_pcp__tabela_pcp t WHERE t.id_tabela_pcp = ?1 "
                          "             AND t.data_encerramento IS NOT NULL) THEN 'Encerrada' "
                          "WHEN EXISTS (SELECT 1 FROM kirva_pcp__historico_horas_tabela_pcp h "
                          "             WHERE h.id_tabela_pcp = ?1 AND h.data_inicio IS NOT NULL "
                          "             AND h.data_fim IS NULL) THEN 'Iniciada' "
                          "WHEN EXISTS (SELECT 1 FROM kirva_pcp__historico_horas_tabela_pcp h "
                          "             WHERE h.id_tabela_pcp = ?1) THEN 'Pausada' "
                          "ELSE 'Não Iniciada' END");
        st.bind(1, argv[0]);
        // The result needs no test for a missing row: a SELECT without FROM yields exactly one.
        st.step();
        resultText(ctx, st.text(0));
    });
}

}  // namespace

void registerProductionRoutines(sqlite3* db, SessionState* state) {
    // Marked deterministic because the result depends on the two arguments alone, which lets
    // SQLite reuse it. The routines below read tables or write them, so they keep the default.
    addRoutine(db, state, "kirva_pcp__sequence_alphanumerico", 2, sequenceAlphanumerico, true);
    addRoutine(db, state, "kirva_pcp__pkg_conta_corrente_lote__incluir", 17, incluirContaCorrente);
    addRoutine(db, state, "kirva_pcp__pkg_historico_horas_tabela_pcp__situacao_tabela_pcp", 1,
               situacaoTabelaPcp);
}

}  // namespace kirva::db::sqlite
