// Runs every golden case on SQLite and PostgreSQL through the data layer and
// checks what it returns, so both backends give the Oracle result.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

#include "GoldenFile.h"
#include "db/DbError.h"
#include "support/DatabaseFixture.h"

using namespace kirva::db;
using kirva::test::GoldenCase;

namespace {

class DialectExecutionTest : public kirva::test::DatabaseTest {
protected:
    // The type word of the golden file chooses the bind call. FAIL leaves this helper alone, so
    // the caller still goes on to run the statement.
    void bindParams(Query& q, const GoldenCase& c) {
        for (const auto& p : c.params) {
            if (p.type == "float")
                q.bindFloat(p.name, std::stod(p.value));
            else if (p.type == "text")
                q.bindString(p.name, p.value);
            else if (p.type == "date")
                q.bindDate(p.name, *TDateTime::parse(p.value));
            else if (p.type == "datetime")
                q.bindDateTime(p.name, *TDateTime::parse(p.value));
            else
                FAIL() << "unknown parameter type " << p.type;
        }
    }

    static double nowDays() {
        const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(
                                 std::chrono::system_clock::now().time_since_epoch())
                                 .count();
        // Noon UTC on 1970-01-01 is 43200 seconds, or 0.5 days, and gives 25569.5.
        return static_cast<double>(seconds) / 86400.0 + 25569.0;  // 1970-01-01 in TDateTime days
    }

    // The three words in angle brackets are matched whole, before the comparison of texts. Numbers
    // and dates are otherwise compared in the form that asString prints.
    void expectValue(const Value& actual, const std::string& expected) {
        if (expected == "<null>") {
            EXPECT_TRUE(actual.isNull()) << actual.asString();
        } else if (expected == "<any>") {
            EXPECT_FALSE(actual.isNull());
        } else if (expected == "<now>") {
            // The server's local time against the UTC clock here: within a day covers any time zone.
            ASSERT_EQ(actual.type(), ValueType::DateTime);
            // The assertion on the type returns first, so a value of another type is never asked
            // for its date.
            EXPECT_LT(std::fabs(actual.asDateTime().days - nowDays()), 1.0);
        } else {
            EXPECT_EQ(actual.asString(), expected);
        }
    }

    void expectResult(Query& q, const GoldenCase& c) {
        // An empty result must still carry its column labels. Their number is asserted before the
        // loop, which uses the same index on both sides.
        if (c.expectEmpty) {
            EXPECT_EQ(q.recordCount(), 0u);
            ASSERT_EQ(q.fieldCount(), c.emptyLabels.size());
            for (std::size_t i = 0; i < c.emptyLabels.size(); ++i)
                EXPECT_EQ(q.fieldLabel(i), c.emptyLabels[i]);
            return;
        }
        // More rows than one are accepted, since the comparison covers just the first.
        ASSERT_GE(q.recordCount(), 1u);
        ASSERT_EQ(q.fieldCount(), c.row.size());
        for (std::size_t i = 0; i < c.row.size(); ++i) {
            SCOPED_TRACE("column " + c.row[i].first);
            EXPECT_EQ(q.fieldLabel(i), c.row[i].first);
            expectValue(q.field(i), c.row[i].second);
        }
    }

    // Setup runs first, then the case takes one of three ways: execute and stop, execute and
    // compare the result of the check query, or open the text itself and compare its rows.
    void run(const GoldenCase& c) {
        for (const auto& s : c.setup) exec(s);
        auto q = query(c.oracle);
        bindParams(q, c);
        // A check query implies execution, so such a case needs no exec section. With exec alone,
        // running without an error is the whole test.
        if (!c.check.empty() || c.execute) {
            q.execute();
            if (c.check.empty()) return;
            auto check = query(c.check);
            check.open();
            return expectResult(check, c);
        }
        q.open();
        expectResult(q, c);
    }
};

TEST_P(DialectExecutionTest, EveryGoldenCaseRunsWithTheOracleResult) {
    int ran = 0;
    for (const auto& c : kirva::test::loadGoldenCases()) {
        if (!c.rewriteOnly.empty()) continue;
        SCOPED_TRACE("golden.txt:" + std::to_string(c.line) + " " + c.name);
        // Caught inside the loop, so that a failing case is reported under its name and line and
        // the remaining cases still run.
        try {
            run(c);
        } catch (const DbError& e) {
            ADD_FAILURE() << e.what() << " [" << e.context() << "]";
        }
        ++ran;
    }
    // Skipped cases are not counted, so a golden file that lost its cases, or had them marked as
    // rewrite-only, cannot pass by running nothing.
    EXPECT_GE(ran, 40);
}

KIRVA_INSTANTIATE_BACKENDS(DialectExecutionTest);

}  // namespace
