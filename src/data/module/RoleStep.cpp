#include "data/module/RoleStep.h"

#include <memory>

#include "db/DbError.h"
#include "db/Query.h"

namespace kirva::data {

namespace {

void enableOnOracle(db::Connection& connection, const std::string& rolePassword) {
    std::shared_ptr<db::Connection> shared(&connection, [](db::Connection*) {});
    try {
        db::Query q(shared);
        q.setSql("SET ROLE KIRVA_USER IDENTIFIED BY " + rolePassword);
        q.execute();
    } catch (const db::DbError& e) {
        // The statement text holds the password: keep only the database's message.
        std::string message = e.what();
        if (!rolePassword.empty())
            for (auto at = message.find(rolePassword); at != std::string::npos;
                 at = message.find(rolePassword, at + 4))
                message.replace(at, rolePassword.size(), "****");
        throw db::DbError(e.category(), message, "SET ROLE KIRVA_USER");
    }
}

}  // namespace

void enableLibraryRole(db::Connection& connection, const std::string& rolePassword) {
    switch (connection.backend()) {
        case db::Backend::Oracle:
            enableOnOracle(connection, rolePassword);
            return;
        case db::Backend::PostgreSql:
            connection.executeScript(
                "DO $$ BEGIN IF EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'kirva_user') THEN "
                "EXECUTE 'SET ROLE kirva_user'; END IF; END $$;");
            return;
        case db::Backend::Sqlite:
            return;
    }
}

}  // namespace kirva::data
