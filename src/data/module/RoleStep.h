#pragma once
// The first after-connect step: enable the role KIRVA_USER. Oracle runs
// "SET ROLE KIRVA_USER IDENTIFIED BY" + the password, quoted and checked. PostgreSQL has no
// password-protected roles (membership is the gate): the session takes the
// role kirva_user when the cluster defines it. SQLite has no roles.
// The password never reaches a message or a log.

#include <string>

#include "db/Connection.h"

namespace kirva::data {

void enableLibraryRole(db::Connection& connection, const std::string& rolePassword);

// Oracle's statement with the password as a quoted identifier; a DbError
// (without the password) when the password is empty or holds a double quote or
// a control character.
std::string setRoleStatement(const std::string& rolePassword);

}  // namespace kirva::data
