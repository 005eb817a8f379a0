// A workstation whose process runs in a comma-decimal locale (pt_BR) reads and
// writes numbers exactly as one in C: the default conversion, the values bound
// and read on both backends, and the Oracle functions registered for SQLite.

#include <gtest/gtest.h>

#include "db/DbError.h"
#include "support/CommaDecimalLocale.h"
#include "support/DatabaseFixture.h"

using namespace kirva::db;
using kirva::test::CommaDecimalLocale;
using kirva::test::DatabaseTest;

namespace {

TEST(CommaLocale, DefaultConversionKeepsItsOneSeparator) {
    CommaDecimalLocale locale;
    ASSERT_TRUE(locale.active()) << locale.error();
    EXPECT_EQ(Value(2.5).asString(), "2.5");
    EXPECT_EQ(Value(123456789012.345).asString(), "123456789012.345");
    EXPECT_EQ(Value(1e20).asString(), "1e+20");
    EXPECT_DOUBLE_EQ(Value("12.5").asDouble(), 12.5);
    EXPECT_DOUBLE_EQ(Value("12,5").asDouble(), 12.5);  // as operators type it
    EXPECT_DOUBLE_EQ(Value("+0.25").asDouble(), 0.25);
    EXPECT_DOUBLE_EQ(Value(" -3.5 ").asDouble(), -3.5);
    EXPECT_THROW(Value("1.2.3").asDouble(), DbError);
}

class CommaLocaleDatabaseTest : public DatabaseTest {};

TEST_P(CommaLocaleDatabaseTest, BoundAndReadNumbersAreUnchanged) {
    CommaDecimalLocale locale;
    ASSERT_TRUE(locale.active()) << locale.error();
    auto q = query(
        "select :peso * 2 DOBRO, :peso PESO, 10.25 LITERAL, to_char(1.5) TEXTO, "
        "'x' || 2.5 JUNTO from dual");
    q.bindFloat("peso", 2.5);
    q.open();
    EXPECT_DOUBLE_EQ(q.field("DOBRO").asDouble(), 5);
    EXPECT_EQ(q.field("PESO").asString(), "2.5");
    EXPECT_EQ(q.field("LITERAL").asString(), "10.25");
    EXPECT_EQ(q.field("TEXTO").asString(), "1.5");
    EXPECT_EQ(q.field("JUNTO").asString(), "x2.5");
}

KIRVA_INSTANTIATE_BACKENDS(CommaLocaleDatabaseTest);

}  // namespace
