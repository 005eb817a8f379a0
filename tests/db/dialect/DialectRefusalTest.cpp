// Texts the dialect refuses (procedural code, Oracle-only joins) or finds
// malformed, and texts that leave no statement at all.

#include <gtest/gtest.h>

#include "db/DbError.h"
#include "db/Dialect.h"

using namespace kirva::db;

namespace {

struct Refusal {
    const char* sql;
    ErrorCategory category;
};

// Unsupported stands for constructs that the dialect will not translate, Syntax for texts that
// break off or have unbalanced parentheses. The same block shows both: without its END it is
// Syntax, and with a second statement after the END it is Unsupported.
const Refusal kRefusals[] = {
    {"select a.x from kirva.t a, kirva.u b where a.id = b.id(+)", ErrorCategory::Unsupported},
    {"DECLARE n number; BEGIN n := 1; END;", ErrorCategory::Unsupported},
    {"BEGIN IF :a = 1 THEN kirva.pkg_kirva.set_empresa(1); END IF; END;", ErrorCategory::Unsupported},
    {"BEGIN v_local := 1; END;", ErrorCategory::Unsupported},
    {"BEGIN kirva.pkg_kirva.set_empresa(1); EXCEPTION WHEN OTHERS THEN NULL; END;",
     ErrorCategory::Unsupported},
    {"BEGIN kirva.pkg_kirva.set_empresa(1) + 1; END;", ErrorCategory::Unsupported},
    {"select kirva_pcp.sq_pre_etiqueta.currval from dual", ErrorCategory::Unsupported},
    {"BEGIN kirva.pkg_kirva.set_empresa(1);", ErrorCategory::Syntax},
    {"BEGIN kirva.pkg_kirva.set_empresa(1); END; select 1 from dual", ErrorCategory::Unsupported},
    {"select 'sem fim from dual", ErrorCategory::Syntax},
    {"select \"sem fim from dual", ErrorCategory::Syntax},
    {"select 1 /* sem fim from dual", ErrorCategory::Syntax},
    {"select (1 from dual", ErrorCategory::Syntax},
    {"select 1) from dual", ErrorCategory::Syntax},
};

}  // namespace

TEST(DialectRefusal, ProceduralCodeAndMalformedTextRaiseTheirCategory) {
    for (Backend backend : {Backend::Sqlite, Backend::PostgreSql}) {
        // One dialect object serves the whole table, so a refused text must not disturb the
        // rewriting of the next.
        const auto dialect = Dialect::create(backend);
        for (const Refusal& r : kRefusals) {
            SCOPED_TRACE(std::string(backend == Backend::Sqlite ? "sqlite: " : "postgresql: ") + r.sql);
            try {
                dialect->rewrite(r.sql);
                // Reached when nothing was thrown. It records the failure without leaving the
                // function, so the other texts are still tried.
                ADD_FAILURE() << "no error";
            } catch (const DbError& e) {
                EXPECT_EQ(e.category(), r.category) << e.what();
            }
        }
    }
}

TEST(DialectRefusal, DecodeWithoutAPairIsRefusedWhereItBecomesCase) {
    try {
        // The 1 is the value and the 2 a search value, but no result follows to complete the pair,
        // so a CASE would have no THEN part.
        Dialect::create(Backend::PostgreSql)->rewrite("select decode(1, 2) from dual");
        ADD_FAILURE() << "no error";
    } catch (const DbError& e) {
        EXPECT_EQ(e.category(), ErrorCategory::Syntax);
    }
}

// The answer here is an empty list and not an error: role changes, commits, blocks that hold
// nothing but NULL or COMMIT, blanks and a lone comment give the caller nothing to execute.
TEST(DialectRefusal, TextsWithoutEffectLeaveNoStatement) {
    for (Backend backend : {Backend::Sqlite, Backend::PostgreSql}) {
        const auto dialect = Dialect::create(backend);
        for (const char* sql :
             {"SET ROLE KIRVA_USER IDENTIFIED BY x", "set role kirva_user identified by \"p w\"", "COMMIT",
              "commit;", "BEGIN NULL; END;", "BEGIN COMMIT; END;", "  \n ", "-- nada"}) {
            SCOPED_TRACE(sql);
            EXPECT_TRUE(dialect->rewrite(sql).empty());
        }
    }
}

// The semicolon goes, but the outer blanks and the newline of the second text stay. The schema
// prefix becomes part of the table name, and || becomes a function call, because SQLite's own ||
// gives null when either side is null and Oracle's does not.
TEST(DialectRefusal, StatementTerminatorIsDroppedAndEverythingElseKept) {
    const auto sqlite = Dialect::create(Backend::Sqlite);
    EXPECT_EQ(sqlite->rewrite("update kirva.t set a = 1;"),
              std::vector<std::string>{"update kirva__t set a = 1"});
    EXPECT_EQ(sqlite->rewrite("  select :a || :b x\n"),
              std::vector<std::string>{"  select kirva_concat(:a, :b) x\n"});
}
