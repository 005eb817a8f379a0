/*
 * Checks, without a database, which colons in an SQL text start a parameter and how those
 * parameters are replaced.
 */
#include <gtest/gtest.h>

#include "db/Query.h"
#include "db/SqlScanner.h"

using kirva::db::parameterNames;
using kirva::db::replaceParameters;

// Casts (::) and assignments (:=) are not parameters, but a number such as :1 is. The doubled
// quote in 'it''s :no' stays inside the literal, which keeps :no hidden.
TEST(ParameterDiscovery, FindsNamesOutsideQuotesAndComments) {
    struct Case {
        const char* sql;
        std::vector<std::string> names;
    } cases[] = {
        {"select * from t where a = :a and b = :b", {"a", "b"}},
        {"select :x, :X, :x from dual", {"x"}},  // one name, whatever the case
        {"select ':not' from t where c = :c", {"c"}},
        {"select \"odd:name\" from t where d=:d", {"d"}},
        {"select 1 -- :comment\nfrom t where e = :e", {"e"}},
        {"select /* :hidden */ 1 from t where f = :f /* x */", {"f"}},
        {"select to_char(sysdate, 'HH24:MI:SS') from dual", {}},
        {"select a::text from t where g = :g", {"g"}},
        {"begin pkg.v := :value; end;", {"value"}},
        {"select * from t where id = :1", {"1"}},
        {"select 'it''s :no' from t where h = :h", {"h"}},
    };
    for (const auto& c : cases) EXPECT_EQ(parameterNames(c.sql), c.names) << c.sql;
}

TEST(ParameterDiscovery, ReplacesEveryOccurrence) {
    // The callback gets the name without its colon, and its result replaces both; the quoted ':a'
    // is left alone.
    const std::string out = replaceParameters("x = :a or y = :b or z = :a or w = ':a'",
                                              [](const std::string& n) { return "<" + n + ">"; });
    EXPECT_EQ(out, "x = <a> or y = <b> or z = <a> or w = ':a'");
}
