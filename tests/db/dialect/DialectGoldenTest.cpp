// Every golden case: the Oracle text becomes exactly the statements recorded
// for SQLite and PostgreSQL, and an Oracle backend gets the text unchanged.

#include <gtest/gtest.h>

#include "GoldenFile.h"
#include "db/DbError.h"
#include "db/Dialect.h"

using kirva::db::Backend;
using kirva::db::Dialect;

TEST(DialectGolden, EveryCaseRewritesToItsRecordedStatements) {
    const auto cases = kirva::test::loadGoldenCases();
    ASSERT_GE(cases.size(), 40u);
    const auto sqlite = Dialect::create(Backend::Sqlite);
    const auto postgresql = Dialect::create(Backend::PostgreSql);
    const auto oracle = Dialect::create(Backend::Oracle);
    for (const auto& c : cases) {
        SCOPED_TRACE("golden.txt:" + std::to_string(c.line) + " " + c.name);
        ASSERT_FALSE(c.oracle.empty());
        EXPECT_EQ(sqlite->rewrite(c.oracle), c.sqlite);
        EXPECT_EQ(postgresql->rewrite(c.oracle), c.postgresql);
        EXPECT_EQ(oracle->rewrite(c.oracle), std::vector<std::string>{c.oracle});
    }
}

TEST(DialectGolden, BackendsReportTheirKind) {
    EXPECT_EQ(Dialect::create(Backend::Sqlite)->backend(), Backend::Sqlite);
    EXPECT_EQ(Dialect::create(Backend::PostgreSql)->backend(), Backend::PostgreSql);
    EXPECT_EQ(Dialect::create(Backend::Oracle)->backend(), Backend::Oracle);
}
