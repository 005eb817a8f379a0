/*
 * Calls kirva::tools::runDbTool in process with argument vectors and string streams, then checks
 * the exit code and the text left on the streams. The parameterized tests work on the database
 * behind the fixture's url, while the usage test needs none. The codes expected are 0 for success,
 * 1 for a command that fails and 2 for a command line that cannot be used.
 */
#include <gmock/gmock.h>

#include <sstream>

#include "DbTool.h"
#include "support/DatabaseFixture.h"

using kirva::test::DatabaseTest;
using ::testing::HasSubstr;

namespace {

class DbTool : public DatabaseTest {
protected:
    // Both streams are emptied first, so a check after a call sees the text of that call alone.
    int run(std::vector<std::string> args) {
        out.str("");
        err.str("");
        return kirva::tools::runDbTool(args, out, err);
    }
    std::ostringstream out, err;
};

TEST_P(DbTool, SqlPrintsLabelsThenTabSeparatedRows) {
    ASSERT_EQ(run({"sql", "--database", url, "create table t_x (id numeric, nome varchar(20), d date)"}), 0)
        << err.str();
    ASSERT_EQ(run({"sql", "--database", url, "--param", "id=int:1", "--param", "nome=text:Alcatra", "--param",
                   "d=datetime:15/12/2026 10:20:30", "insert into t_x values (:id, :nome, :d)"}),
              0)
        << err.str();
    EXPECT_EQ(out.str(), "1\n");
    // The stored value carries 10:20:30 and the parameter is a bare date, so trunc is needed for
    // the two to match.
    ASSERT_EQ(run({"sql", "--database", url, "--param", "d=date:2026-12-15",
                   "select id, nome \"Nome\", d, 2.5 peso from t_x where trunc(d) = :d"}),
              0)
        << err.str();
    // Unquoted names come back in upper case, and the quoted "Nome" keeps its spelling.
    EXPECT_EQ(out.str(), "ID\tNome\tD\tPESO\n1\tAlcatra\t15/12/2026 10:20:30\t2.5\n");
}

TEST_P(DbTool, SqlUsesTheSessionUserGiven) {
    ASSERT_EQ(run({"sql", "--database", url, "--user", "operador", "select user u from dual"}), 0)
        << err.str();
    EXPECT_EQ(out.str(), "U\nOPERADOR\n");
}

TEST_P(DbTool, FailuresExitOneWithTheMessage) {
    struct Case {
        std::vector<std::string> extra;
        const char* statement;
        const char* message;
    } cases[] = {
        {{}, "select * from no_such_table", "no_such_table"},
        {{"--param", "x=float:abc"}, "select :x v from dual", "x"},
        {{"--param", "x=money:1"}, "select :x v from dual", "money"},
        {{"--param", "x=date:31/02/2026"}, "select :x v from dual", "31/02/2026"},
        {{}, "select :unbound v from dual", "unbound"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"sql", "--database", url};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        args.push_back(c.statement);
        EXPECT_EQ(run(args), 1) << c.statement;
        EXPECT_THAT(err.str(), HasSubstr(c.message)) << c.statement;
    }
}

TEST_P(DbTool, InitRefusesAnExistingSchemaUnlessReset) {
    // Relies on the fixture's database already holding the schema.
    EXPECT_EQ(run({"init", "--database", url}), 1);
    EXPECT_FALSE(err.str().empty());
    EXPECT_EQ(run({"init", "--database", url, "--reset"}), 0) << err.str();
}

KIRVA_INSTANTIATE_BACKENDS(DbTool);

TEST(DbToolUsage, BadCommandLinesPrintUsage) {
    std::ostringstream out, err;
    EXPECT_EQ(kirva::tools::runDbTool({}, out, err), 2);
    EXPECT_THAT(err.str(), HasSubstr("usage"));
    // No --database at all; the next two lines give the option without a value, then an unknown
    // command.
    EXPECT_EQ(kirva::tools::runDbTool({"sql", "select 1 from dual"}, out, err), 2);
    EXPECT_EQ(kirva::tools::runDbTool({"sql", "--database"}, out, err), 2);
    EXPECT_EQ(kirva::tools::runDbTool({"frobnicate", "--database", "sqlite:x"}, out, err), 2);
}

}  // namespace
