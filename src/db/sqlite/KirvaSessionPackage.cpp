// kirva.pkg_kirva (session company, the user's restrictions) and kirva.set_nls_parameters.

#include <cmath>

#include "db/sqlite/KirvaRoutineSupport.h"
#include "db/sqlite/KirvaStatement.h"

namespace kirva::db::sqlite {

namespace {

const char* const kCompanyVariable = "kirva.pkg_kirva.empresa";

void setEmpresa(sqlite3_context* ctx, int, sqlite3_value** argv) {
    guarded(ctx, [&] {
        Value company = Value::null();
        switch (sqlite3_value_type(argv[0])) {
            case SQLITE_INTEGER:
                company = Value(static_cast<std::int64_t>(sqlite3_value_int64(argv[0])));
                break;
            case SQLITE_NULL:
                break;
            default:
                company = Value(sqlite3_value_double(argv[0]));  // text converts as SQLite converts it
        }
        sessionOf(ctx).packageVariables[kCompanyVariable] = company;
        sqlite3_result_null(ctx);
    });
}

// The session's company: 1 until a company is set; a whole number as an integer.
void getEmpresa(sqlite3_context* ctx, int, sqlite3_value**) {
    guarded(ctx, [&] {
        const auto& variables = sessionOf(ctx).packageVariables;
        const auto it = variables.find(kCompanyVariable);
        if (it == variables.end() || it->second.isEmpty()) {
            sqlite3_result_int64(ctx, 1);
            return;
        }
        const Value& company = it->second;
        if (company.type() == ValueType::Double && std::floor(company.asDouble()) == company.asDouble()) {
            sqlite3_result_int64(ctx, company.asInteger());
            return;
        }
        resultValue(ctx, company);
    });
}

// One restriction column of the session user's row; NULL when the user has none.
template <int Column>
void restriction(sqlite3_context* ctx, int, sqlite3_value**) {
    static const char* const kSql[] = {
        "SELECT no_insert FROM kirva__usuario_restricao WHERE upper(trim(usuario)) = upper(?1)",
        "SELECT no_update FROM kirva__usuario_restricao WHERE upper(trim(usuario)) = upper(?1)",
        "SELECT no_delete FROM kirva__usuario_restricao WHERE upper(trim(usuario)) = upper(?1)",
    };
    guarded(ctx, [&] {
        KirvaStatement st(handleOf(ctx), kSql[Column]);
        st.bindText(1, sessionOf(ctx).user);
        if (st.step())
            sqlite3_result_value(ctx, st.value(0));
        else
            sqlite3_result_null(ctx);
    });
}

// Dates and numbers travel in the layer's fixed formats; nothing to set.
void setNlsParameters(sqlite3_context* ctx, int, sqlite3_value**) { sqlite3_result_null(ctx); }

}  // namespace

void registerSessionPackage(sqlite3* db, SessionState* state) {
    addRoutine(db, state, "kirva__pkg_kirva__set_empresa", 1, setEmpresa);
    addRoutine(db, state, "kirva__pkg_kirva__get_empresa", 0, getEmpresa);
    addRoutine(db, state, "kirva__pkg_kirva__get_no_insert", 0, restriction<0>);
    addRoutine(db, state, "kirva__pkg_kirva__get_no_update", 0, restriction<1>);
    addRoutine(db, state, "kirva__pkg_kirva__get_no_delete", 0, restriction<2>);
    addRoutine(db, state, "kirva__set_nls_parameters", 0, setNlsParameters);
}

}  // namespace kirva::db::sqlite
