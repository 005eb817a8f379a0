/*
 * Runs Query on SQLite and PostgreSQL and pins down its contract: Oracle-style SQL goes in, values
 * travel as bound parameters, and rows come back through fields found by label. Tests fill t_item,
 * then bind, open and read; binding comes first, because a parameter left without a value stops
 * the run. Another group feeds in texts that must be refused and then counts rows to show that
 * nothing changed. The last tests cover which connection a query uses and how its text can be
 * edited between runs.
 */
#include <gmock/gmock.h>

#include "db/DbError.h"
#include "support/DatabaseFixture.h"

using namespace kirva::db;
using kirva::test::DatabaseTest;

namespace {

class QueryTest : public DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        if (IsSkipped()) return;
        // blob_t is no real type; the exec() below swaps it for the backend's own before the
        // statement is sent.
        exec(
            "create table t_item (id numeric(10) primary key, nome varchar(60), peso numeric(12,3), "
            "criado date, foto blob_t)");
    }
    // Hides the base exec() for the fixture and its tests, so their statements pass through here.
    // Only the first blob_t in a text is replaced, by blob on SQLite or bytea on PostgreSQL; other
    // texts go through unchanged. The result is the number of rows affected.
    long long exec(const std::string& sql) {
        std::string text = sql;
        const auto at = text.find("blob_t");
        if (at != std::string::npos) text.replace(at, 6, backend() == Backend::Sqlite ? "blob" : "bytea");
        return DatabaseTest::exec(text);
    }
    // The id is bound as a float like the other numbers. Expecting exactly one affected row makes
    // a failed setup show here and not in a later read.
    void insertItem(double id, const std::string& nome, double peso, TDateTime criado) {
        auto q = query("insert into t_item (id, nome, peso, criado) values (:id, :nome, :peso, :criado)");
        q.bindFloat("id", id).bindString("nome", nome).bindFloat("peso", peso).bindDateTime("criado", criado);
        EXPECT_EQ(q.execute(), 1);
    }
};

TEST_P(QueryTest, RoundTripsTypedValuesAndReadsFieldsByLabel) {
    const auto when = TDateTime::fromParts(2026, 12, 15, 7, 30, 0);
    insertItem(1, "Picanha maturada ação", 1.25, when);
    auto q = query("select id, nome Nome_Produto, peso, criado from t_item where id = :id");
    q.bindFloat("id", 1);
    q.open();
    ASSERT_EQ(q.recordCount(), 1u);
    // An unquoted label comes back in upper case however it was written, while field() finds it in
    // any case.
    EXPECT_EQ(q.fieldLabel(1), "NOME_PRODUTO");
    EXPECT_EQ(q.field("nome_produto").asString(), "Picanha maturada ação");
    EXPECT_DOUBLE_EQ(q.field("PESO").asDouble(), 1.25);
    // The column is declared as a plain date, yet it must keep the time of day, as Oracle's DATE
    // does.
    EXPECT_EQ(q.field("criado").asDateTime().toIso(), "2026-12-15 07:30:00");
    EXPECT_EQ(q.columnClass(0), ColumnClass::Number);
    EXPECT_EQ(q.columnClass(1), ColumnClass::Text);
    EXPECT_EQ(q.columnClass(3), ColumnClass::DateTime);
    // This holds even for a column without decimals such as numeric(10); callers that want a whole
    // number convert with asInteger().
    EXPECT_EQ(q.field("id").type(), ValueType::Double);  // numbers travel as double
}

// Unquoted labels fold to upper case, and quoted ones keep their exact spelling, including spaces.
TEST_P(QueryTest, LabelsFollowOracleCaseRules) {
    auto q = query("select 1 empresa, 2 \"Data\", 3 \"MiXed Case\" from dual");
    q.open();
    EXPECT_EQ(q.fieldLabel(0), "EMPRESA");
    EXPECT_EQ(q.fieldLabel(1), "Data");
    EXPECT_EQ(q.fieldLabel(2), "MiXed Case");
}

TEST_P(QueryTest, RepeatedNameTakesOneValue) {
    insertItem(1, "A", 1, TDateTime::fromParts(2026, 1, 1));
    insertItem(2, "B", 2, TDateTime::fromParts(2026, 1, 2));
    auto q = query("select count(*) n from t_item where id = :k or peso = :k or id + 10 = :k");
    // The three :k are one parameter, and the name matches without case. With 2 bound, row 1 fails
    // all three tests (1, 1 and 11), while row 2 matches by id and by peso but is counted once.
    q.bindFloat("K", 2);
    q.open();
    EXPECT_EQ(q.field("N").asInteger(), 1);
    EXPECT_EQ(q.params().size(), 1u);
}

TEST_P(QueryTest, NullsBindAndReadBack) {
    auto ins = query("insert into t_item (id, nome, peso, criado) values (:id, :nome, :peso, :criado)");
    ins.bindFloat("id", 5)
        .bindNull("nome", kirva::db::ParamType::String)
        .bindNull("peso", kirva::db::ParamType::Float);
    ins.bindNull("criado", kirva::db::ParamType::DateTime);
    ins.execute();
    auto q = query("select nome, peso, criado from t_item where id = 5");
    q.open();
    EXPECT_TRUE(q.field("nome").isNull());
    EXPECT_TRUE(q.field("peso").isNull());
    EXPECT_TRUE(q.field("criado").isNull());
    // A null reads as an empty string, so only isNull() tells it from text that is really empty.
    EXPECT_EQ(q.field("criado").asString(), "");
}

TEST_P(QueryTest, BlobsRoundTrip) {
    // Zeros in the middle and at the end, and bytes above 0x7f, would expose a path that stops at
    // the first zero or treats the data as text.
    const Blob bytes = {'B', 'M', 0, 1, 2, 0xff, 0x80, 0};
    auto ins = query("insert into t_item (id, foto) values (:id, :foto)");
    ins.bindFloat("id", 9).bindBlob("foto", bytes);
    ins.execute();
    auto q = query("select foto from t_item where id = 9");
    q.open();
    EXPECT_EQ(q.field("foto").asBlob(), bytes);
}

TEST_P(QueryTest, RowsAffectedAndCursor) {
    for (int i = 1; i <= 3; ++i) insertItem(i, "x", i, TDateTime::fromParts(2026, 1, i));
    EXPECT_EQ(exec("update t_item set nome = 'y' where id >= 2"), 2);
    auto q = query("select id from t_item order by id");
    q.open();
    std::vector<double> ids;
    // The cursor leaves the last row before eof() turns true. Reading a field there gives null and
    // does not throw.
    for (q.first(); !q.eof(); q.next()) ids.push_back(q.field("id").asDouble());
    EXPECT_THAT(ids, ::testing::ElementsAre(1, 2, 3));
    EXPECT_TRUE(q.field("id").isNull());  // past the end
}

TEST_P(QueryTest, BadInputNamesWhatIsWrong) {
    auto q = query("select * from t_item where id = :id and nome = :nome");
    // nome is left unbound on purpose. The gap is found when the query opens, and the message must
    // name the parameter.
    q.bindFloat("id", 1);
    try {
        q.open();
        FAIL() << "an unbound parameter must fail";
    } catch (const DbError& e) {
        EXPECT_EQ(e.category(), ErrorCategory::Parameter);
        EXPECT_THAT(e.what(), ::testing::HasSubstr("nome"));
    }
    // A name that the text does not contain is refused at the bind itself, before anything runs.
    EXPECT_THROW(q.bindFloat("missing", 1), DbError);
    try {
        // Text is accepted for a float parameter only if it reads as a number. The conversion
        // happens while binding, where the parameter's name is known and can go into the message.
        q.bind("id", kirva::db::ParamType::Float, Value("doze"));
        FAIL() << "a value that does not convert must fail";
    } catch (const DbError& e) {
        EXPECT_EQ(e.category(), ErrorCategory::Conversion);
        EXPECT_THAT(e.what(), ::testing::HasSubstr("id"));
    }
    try {
        auto bad = query("select no_such_column from t_item");
        bad.open();
        FAIL() << "a rejected statement must fail";
    } catch (const DbError& e) {
        EXPECT_THAT(e.what(), ::testing::HasSubstr("no_such_column"));
        EXPECT_EQ(e.category(), ErrorCategory::Syntax);
    }
    try {  // the database's message, without the values that were bound
        auto bad = query("select no_such_column from t_item where nome = :segredo");
        bad.bindString("segredo", "s3nha-do-banco");
        bad.open();
        FAIL() << "a rejected statement must fail";
    } catch (const DbError& e) {
        EXPECT_THAT(e.what(), ::testing::HasSubstr("no_such_column"));
        EXPECT_THAT(e.what(), ::testing::Not(::testing::HasSubstr("s3nha")));
    }
}

TEST_P(QueryTest, ValuesAreNeverSplicedIntoTheText) {
    insertItem(1, "x", 1, TDateTime::fromParts(2026, 1, 1));
    auto q = query("select count(*) n from t_item where nome = :nome");
    // Spliced into the text, this would make the condition true for each row and give 1. As a
    // value it equals no name, so the count is 0.
    q.bindString("nome", "x' or '1'='1");
    q.open();
    EXPECT_EQ(q.field("n").asInteger(), 0);
    auto ins = query("insert into t_item (id, nome) values (2, :nome)");
    ins.bindString("nome", "'); drop table t_item; --");
    ins.execute();
    // Counting 2 shows both that the table still exists and that the second text was stored as an
    // ordinary name.
    EXPECT_EQ(scalar("select count(*) from t_item").asInteger(), 2);
}

// Opening reads and nothing else; a text holds one statement. Each hostile text
// must fail before it changes a row, on both backends alike.
TEST_P(QueryTest, OpenRunsOnlyQueriesAndEveryTextOneStatement) {
    // Rows a and b are the witnesses: after each refused text both must still be there under their
    // own names.
    insertItem(1, "a", 1, TDateTime::fromParts(2026, 1, 1));
    insertItem(2, "b", 2, TDateTime::fromParts(2026, 1, 1));
    struct Case {
        const char* sql;
        bool viaOpen;       // else execute()
        const char* named;  // what the message must name
    };
    // The first seven are single statements that open() must refuse because they write, even
    // inside a WITH or as SELECT INTO. The others hide a second statement behind a semicolon, two
    // of them through execute(), where the first statement alone would be allowed. There the
    // message names the second statement, not the first.
    const Case hostile[] = {
        {"update t_item set nome = 'x'", true, "update t_item"},
        {"delete from t_item", true, "delete from t_item"},
        {"delete t_item", true, "delete t_item"},
        {"begin delete from t_item; end;", true, "begin"},
        {"insert into t_item (id) values (9)", true, "insert into"},
        {"with d as (delete from t_item returning id) select count(*) from d", true, "with d"},
        {"select * into t_copia from t_item", true, "select * into"},
        {"select 1 from dual; delete from t_item", true, "delete from t_item"},
        {"select 1 from dual; delete from t_item;", true, "delete from t_item"},
        {"update t_item set nome = 'x'; delete from t_item", false, "delete from t_item"},
        {"delete from t_item where id = 1; /* */ delete from t_item", false, "delete from t_item"},
    };
    for (const auto& c : hostile) {
        SCOPED_TRACE(c.sql);
        auto q = query(c.sql);
        try {
            // The cast gives both branches the type void, since execute() returns a count and
            // open() returns nothing.
            c.viaOpen ? q.open() : static_cast<void>(q.execute());
            ADD_FAILURE() << "ran";
        } catch (const DbError& e) {
            EXPECT_EQ(e.category(), ErrorCategory::Syntax);
            EXPECT_THAT(std::string(e.what()), ::testing::HasSubstr(c.named));
        }
        EXPECT_EQ(scalar("select count(*) from t_item where nome in ('a', 'b')").asInteger(), 2);
    }
    // What stays legitimate: queries in their forms, a trailing semicolon, comments.
    for (const char* sql : {"select count(*) n from t_item;", "select count(*) n from t_item ; -- fim",
                            "with x as (select id from t_item) select count(*) n from x",
                            "select count(*) n from t_item where nome <> 'delete from t_item; update'",
                            "select count(*) n from t_item where \"NOME\" is not null or 1=1",
                            "select count(*) n from (select id from t_item where id > 0 for update) s"}) {
        SCOPED_TRACE(sql);
        auto q = query(sql);
        // SQLite has no FOR UPDATE clause, so that text is tried on PostgreSQL only.
        if (std::string(sql).find("for update") != std::string::npos && backend() == Backend::Sqlite)
            continue;
        q.open();
        // The answer is 2 for each text, because the refused statements above left both rows in
        // place.
        EXPECT_EQ(q.field("n").asInteger(), 2);
    }
    EXPECT_EQ(query("update t_item set peso = 5;").execute(), 2);
    // A begin ... end block counts as one statement despite its inner semicolons, and execute()
    // reports the sum of its updates, 1 + 1 = 2.
    EXPECT_EQ(
        query("begin update t_item set peso = 6 where id = 1; update t_item set peso = 7 where id = 2; end;")
            .execute(),
        2);
}

// Quoting the backend reads differently from Oracle's (PostgreSQL's dollar
// quotes) can hide a second statement from the dialect; the backend itself must
// still run one statement at most, kept prepared or not.
TEST_P(QueryTest, ASecondStatementHiddenInQuotingStillNeverRuns) {
    insertItem(1, "a", 1, TDateTime::fromParts(2026, 1, 1));
    // Read by Oracle's rules, the quote between the dollar signs opens a literal that runs to the
    // quote in the last select, so the semicolons and the delete look like text. PostgreSQL takes
    // $q$'$q$ as a complete string holding one quote and sees three statements.
    const char* hidden[] = {
        "select $q$'$q$ x from dual; delete from t_item; select $q$'$q$ x from dual",
        "select $$'$$ x from dual; delete from t_item; select $$'$$ x from dual",
        "SELECT $a$'$a$ x FROM dual; UPDATE t_item SET nome = 'z'; SELECT $a$'$a$ x FROM dual",
    };
    for (const char* sql : hidden)
        for (const bool kept : {true, false})
            for (const bool viaOpen : {true, false}) {
                SCOPED_TRACE(std::string(sql) + (kept ? " kept" : " once") +
                             (viaOpen ? " open" : " execute"));
                auto q = query(sql);
                // Keeping the statement prepared or not may take a different route to the backend,
                // so each text is tried both ways, through open() and through execute().
                q.setStatementKept(kept);
                EXPECT_THROW(viaOpen ? q.open() : static_cast<void>(q.execute()), DbError);
                EXPECT_EQ(scalar("select count(*) from t_item where nome = 'a'").asInteger(), 1);
            }
}

TEST_P(QueryTest, StatementsRunThroughTheAlias) {
    Query q("data_base");  // aliases match without case
    q.setSql("select 7 sete from dual");
    q.open();
    EXPECT_EQ(q.field("SETE").asInteger(), 7);
    Query unknown("Outra_Base");  // the alias is resolved when a statement runs
    unknown.setSql("select 7 sete from dual");
    EXPECT_THROW(unknown.open(), DbError);
    // The query follows the alias to the connection it names at each run.
    auto other = Connection::open(url);
    // Repointing the alias affects a query that already ran: q looks the name up again at its next
    // open() and moves to the new connection.
    ConnectionRegistry::instance().setAlias("Data_Base", other);
    q.open();
    EXPECT_EQ(q.connectionPtr(), other);
    // The registry is shared through instance(), so the alias must not be left naming this test's
    // own connection.
    ConnectionRegistry::instance().setAlias("Data_Base", connection);
}

TEST_P(QueryTest, LinesCanBeEditedBetweenRuns) {
    insertItem(1, "a", 1, TDateTime::fromParts(2026, 1, 1));
    insertItem(2, "b", 2, TDateTime::fromParts(2026, 1, 1));
    Query q(connection);
    q.addLine("select id from t_item");
    q.addLine("/* Clausula WHERE */");
    q.addLine("order by id desc");
    q.open();
    EXPECT_EQ(q.recordCount(), 2u);
    // lines() gives access to the stored text, and index 1 is the comment that held the place for
    // a condition. The new :id must be known at once, because the bind on the next line would
    // throw for a name the text lacks.
    q.lines()[1] = "where id = :id /* Clausula WHERE */";
    q.bindFloat("id", 1);
    q.open();
    ASSERT_EQ(q.recordCount(), 1u);
    EXPECT_EQ(q.field("id").asInteger(), 1);
}

// The parameterized tests above run only once they are instantiated; this supplies the backends.
KIRVA_INSTANTIATE_BACKENDS(QueryTest);

}  // namespace
