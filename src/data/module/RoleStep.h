#pragma once
// The first after-connect step: enable the role KIRVA_USER. Oracle runs
// "SET ROLE KIRVA_USER IDENTIFIED BY" + password. PostgreSQL has no
// password-protected roles (membership is the gate): the session takes the
// role kirva_user when the cluster defines it. SQLite has no roles.
// The password never reaches a message or a log.

#include <string>

#include "db/Connection.h"

namespace kirva::data {

void enableLibraryRole(db::Connection& connection, const std::string& rolePassword);

}  // namespace kirva::data
