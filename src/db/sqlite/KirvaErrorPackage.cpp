// kirva.pkg_erro.mensagem_erro: the user's text for a technical error message.

#include "db/sqlite/KirvaRoutineSupport.h"
#include "db/sqlite/KirvaStatement.h"
#include "text/Text.h"

namespace kirva::db::sqlite {

namespace {

const char* const kUnexpected = "Ocorreu um erro inesperado.";

// The first pattern of kirva.texto_erro (by prioridade) that the message matches;
// an unknown message keeps its technical text under a general one.
void mensagemErro(sqlite3_context* ctx, int, sqlite3_value** argv) {
    guarded(ctx, [&] {
        const auto* chars = sqlite3_value_text(argv[0]);
        const std::string message = chars ? reinterpret_cast<const char*>(chars) : "";
        KirvaStatement st(handleOf(ctx),
                          "SELECT mensagem FROM kirva__texto_erro WHERE upper(?1) LIKE upper(padrao) "
                          "ORDER BY prioridade, id_texto_erro LIMIT 1");
        st.bindText(1, message);
        if (st.step() && !st.isNull(0)) {
            resultText(ctx, st.text(0));
            return;
        }
        resultText(ctx,
                   text::trimmed(message).empty() ? kUnexpected : std::string(kUnexpected) + "\n" + message);
    });
}

}  // namespace

void registerErrorPackage(sqlite3* db, SessionState* state) {
    addRoutine(db, state, "kirva__pkg_erro__mensagem_erro", 1, mensagemErro);
}

}  // namespace kirva::db::sqlite
