#include "data/module/RoleStep.h"

#include <memory>

#include "db/DbError.h"
#include "db/Query.h"

namespace kirva::data {

namespace {

void enableOnOracle(db::Connection& connection, const std::string& rolePassword) {
    const std::string statement = setRoleStatement(rolePassword);
    std::shared_ptr<db::Connection> shared(&connection, [](db::Connection*) {});
    try {
        db::Query q(shared);
        q.setSql(statement);
        q.execute();
    } catch (const db::DbError& e) {
        // The statement text holds the password: keep only the database's message.
        std::string message = e.what();
        for (auto at = message.find(rolePassword); at != std::string::npos;
             at = message.find(rolePassword, at + 4))
            message.replace(at, rolePassword.size(), "****");
        throw db::DbError(e.category(), message, "SET ROLE KIRVA_USER");
    }
}

}  // namespace

// Oracle takes the password as an identifier: written as a quoted identifier
// it is one token whatever it holds, so a setting can never add a clause or a
// statement. A quoted identifier cannot hold a double quote, and a password
// with line breaks or other control characters is a broken setting.
std::string setRoleStatement(const std::string& rolePassword) {
    bool valid = !rolePassword.empty();
    for (unsigned char c : rolePassword)
        if (c == '"' || c < 0x20 || c == 0x7f) valid = false;
    if (!valid)
        throw db::DbError(db::ErrorCategory::Parameter,
                          "Senha do papel KIRVA_USER inválida na configuração (vazia, com aspas duplas ou "
                          "caracteres de controle)",
                          "SET ROLE KIRVA_USER");
    return "SET ROLE KIRVA_USER IDENTIFIED BY \"" + rolePassword + "\"";
}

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
