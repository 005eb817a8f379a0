#include <gmock/gmock.h>

#include "db/kirva_db.h"
#include "support/DatabaseFixture.h"

using kirva::test::DatabaseTest;

namespace {

class CApi : public DatabaseTest {};

TEST_P(CApi, OpensExecutesAndCloses) {
    void* handle = kirva_db_open(url.c_str());
    ASSERT_NE(handle, nullptr) << kirva_db_last_error();
    EXPECT_EQ(kirva_db_execute(handle, "create table t_c (n numeric)"), 0);
    EXPECT_EQ(kirva_db_execute(handle, "insert into t_c values (1)"), 1);
    EXPECT_EQ(kirva_db_execute(handle, "delete t_c"), 1);  // Oracle's DELETE without FROM
    EXPECT_STREQ(kirva_db_last_error(), "");
    EXPECT_EQ(kirva_db_execute(handle, "insert into no_such_table values (1)"), -1);
    EXPECT_THAT(kirva_db_last_error(), ::testing::HasSubstr("no_such_table"));
    kirva_db_close(handle);
    EXPECT_EQ(kirva_db_execute(handle, "select 1 from dual"), -1);  // a closed handle is refused, not used
}

// A value full of quotes and SQL goes in as a value; a statement that names a
// parameter the caller left out is refused instead of binding NULL.
TEST_P(CApi, BindsTypedParametersWithoutSplicingThem) {
    void* handle = kirva_db_open(url.c_str());
    ASSERT_NE(handle, nullptr) << kirva_db_last_error();
    const char* hostile = "x'); delete from kirva.kirva_session; --";
    const kirva_db_param params[] = {{"name", KIRVA_DB_TEXT, "*BDE*USER NAME", 0},
                                     {"value", KIRVA_DB_TEXT, hostile, 0},
                                     {"ordem", KIRVA_DB_FLOAT, nullptr, 2.0}};
    const char* insert =
        "INSERT INTO kirva.kirva_session (name, c_value, n_value) VALUES (:name, :value, :ordem)";
    EXPECT_EQ(kirva_db_execute_params(handle, insert, params, 3), 1) << kirva_db_last_error();
    EXPECT_EQ(kirva_db_execute_params(handle, insert, params, 3), 1) << kirva_db_last_error();
    // Session rows are seen by their own session only (PostgreSQL): count them through the handle.
    const kirva_db_param match[] = {{"value", KIRVA_DB_TEXT, hostile, 0}};
    const char* touch =
        "UPDATE kirva.kirva_session SET n_value = n_value WHERE c_value = :value AND n_value = 2";
    EXPECT_EQ(kirva_db_execute_params(handle, touch, match, 1), 2) << kirva_db_last_error();
    EXPECT_EQ(kirva_db_execute_params(handle, insert, params, 2), -1);  // :ordem left out
    EXPECT_STRNE(kirva_db_last_error(), "");
    const kirva_db_param nullName[] = {{nullptr, KIRVA_DB_TEXT, "x", 0}};
    EXPECT_EQ(kirva_db_execute_params(handle, "select 1 from dual", nullName, 1), -1);
    EXPECT_EQ(kirva_db_execute_params(handle, insert, nullptr, 3), -1);
    EXPECT_EQ(kirva_db_execute(handle, "UPDATE kirva.kirva_session SET n_value = n_value"), 2);
    kirva_db_close(handle);
}

KIRVA_INSTANTIATE_BACKENDS(CApi);

TEST(CApiFailures, BadUrlsGiveNullAndAMessage) {
    EXPECT_EQ(kirva_db_open(nullptr), nullptr);
    EXPECT_EQ(kirva_db_open("mysql://x"), nullptr);
    EXPECT_THAT(kirva_db_last_error(), ::testing::HasSubstr("sqlite:"));
    EXPECT_EQ(kirva_db_open("sqlite:/nonexistent-folder/x/y.db"), nullptr);
    EXPECT_STRNE(kirva_db_last_error(), "");
    EXPECT_EQ(kirva_db_execute(nullptr, "select 1 from dual"), -1);
    kirva_db_close(nullptr);  // harmless
}

}  // namespace
