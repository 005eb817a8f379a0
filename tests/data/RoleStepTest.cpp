// The Oracle role step: the configured password travels as one quoted
// identifier, and a password that could break out of it is refused without
// ever being shown.

#include <gtest/gtest.h>

#include "data/module/RoleStep.h"
#include "db/DbError.h"

namespace kirva::data {
namespace {

TEST(RoleStepTest, PasswordIsQuotedAsOneIdentifier) {
    EXPECT_EQ(setRoleStatement("segredo"), "SET ROLE KIRVA_USER IDENTIFIED BY \"segredo\"");
    EXPECT_EQ(setRoleStatement("p w;x'1"), "SET ROLE KIRVA_USER IDENTIFIED BY \"p w;x'1\"");
}

TEST(RoleStepTest, PasswordsThatCouldEndTheIdentifierAreRefusedUnshown) {
    const std::string refused[] = {"", "x\", DBA IDENTIFIED BY \"y", "x\nSET ROLE ALL",
                                   std::string("x\0y", 3), "tab\there"};
    for (const std::string& password : refused) {
        try {
            setRoleStatement(password);
            ADD_FAILURE() << "accepted: " << password;
        } catch (const db::DbError& e) {
            EXPECT_EQ(e.category(), db::ErrorCategory::Parameter);
            if (!password.empty()) {
                EXPECT_EQ(std::string(e.what()).find(password), std::string::npos);
                EXPECT_EQ(e.context().find(password), std::string::npos);
            }
        }
    }
}

}  // namespace
}  // namespace kirva::data
