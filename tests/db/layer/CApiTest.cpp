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
