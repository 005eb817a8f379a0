/*
 * Detects, drops and builds the kirva schema on SQLite or PostgreSQL. installSchema opens one
 * ScriptTransaction, asks schemaExists, drops the old objects on a reset, and runs the backend's
 * scripts in list order. Errors travel as exceptions, so leaving before the commit makes the
 * transaction's destructor roll the work back.
 */
#include "schema/Schema.h"

#include <string>
#include <vector>

#include "db/DbError.h"
#include "db/Query.h"
#include "schema/SchemaFiles.h"
#include "schema/ScriptTransaction.h"

namespace kirva::schema {

namespace {

// Run in this order; 00_compat.sql brings orafce and the compatibility functions
// the kirva objects call (kirva.kirva_user(), kirva.kirva_sysdate()).
const std::vector<std::string_view> kSqliteScripts = {"sqlite/10_schema.sql", "sqlite/20_texto_erro.sql"};
const std::vector<std::string_view> kPostgreSqlScripts = {
    "postgresql/00_compat.sql", "postgresql/10_schema.sql", "postgresql/20_routines.sql",
    "postgresql/30_texto_erro.sql"};

// Goes straight into DROP SCHEMA. schemaExists spells out the same six names in its own query, so
// a schema added to one has to be added to the other.
const char* const kPostgreSqlSchemas = "kirva_pcp, kirva_ven, kirva_fis, kirva_pec, kirva_mat, kirva";

double firstNumber(db::Connection& connection, const std::string& sql) {
    db::Query q(db::Connection::adopt(&connection));
    q.setSql(sql);
    q.open();
    return q.eof() ? 0 : q.field(std::size_t{0}).asDouble();
}

void runScripts(db::Connection& connection, const std::vector<std::string_view>& scripts) {
    for (const auto name : scripts) {
        const std::string_view text = schemaFile(name);
        // A null data pointer marks an unknown script name, while a present but empty script
        // passes. Scripts that ran before the throw are undone only by the caller's transaction.
        if (text.data() == nullptr)
            throw db::DbError(db::ErrorCategory::Other, "Script de instalação ausente: " + std::string(name),
                              "installSchema");
        connection.executeScript(std::string(text));
    }
}

// Every kirva table, view and trigger of the SQLite file (indexes go with their tables).
void dropSqliteObjects(db::Connection& connection) {
    db::Query q(db::Connection::adopt(&connection));
    // Triggers go first, then views, then tables, so nothing is dropped before the objects built
    // on it. SQLite's LIKE ignores ASCII case, so a name such as KIRVA_X matches too.
    q.setSql(
        "SELECT type, name FROM sqlite_master WHERE type IN ('trigger', 'view', 'table') AND name LIKE "
        "'kirva%' "
        "ORDER BY CASE type WHEN 'trigger' THEN 1 WHEN 'view' THEN 2 ELSE 3 END");
    q.open();
    // The drops are gathered as text while the cursor reads sqlite_master and run only after it is
    // closed.
    std::string script;
    for (; !q.eof(); q.next()) {
        std::string name = q.field("NAME").asString();
        std::string quoted = "\"";
        // A double quote inside a name is doubled, so a"b becomes "a""b" and stays one identifier.
        for (char c : name) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
        quoted += '"';
        script += "DROP " + q.field("TYPE").asString() + " IF EXISTS " + quoted + ";\n";
    }
    q.close();  // no statement of ours may stay open on a table being dropped
    if (!script.empty()) connection.executeScript(script);
}

void dropSchema(db::Connection& connection) {
    if (connection.backend() == db::Backend::PostgreSql)
        connection.executeScript(std::string("DROP SCHEMA IF EXISTS ") + kPostgreSqlSchemas + " CASCADE");
    else
        dropSqliteObjects(connection);
}

}  // namespace

bool schemaExists(db::Connection& connection) {
    // Only ordinary tables and views count: a PostgreSQL schema holding nothing but functions or
    // sequences reads as absent.
    if (connection.backend() == db::Backend::PostgreSql)
        return firstNumber(connection,
                           "SELECT count(*) objetos FROM pg_catalog.pg_class c, pg_catalog.pg_namespace s "
                           "WHERE s.oid = c.relnamespace AND c.relkind IN ('r', 'v') "
                           "AND s.nspname IN ('kirva', 'kirva_pcp', 'kirva_ven', 'kirva_fis', 'kirva_pec', "
                           "'kirva_mat')") > 0;
    return firstNumber(connection,
                       "SELECT count(*) objetos FROM sqlite_master WHERE type IN ('table', 'view') "
                       "AND name LIKE 'kirva%'") > 0;
}

void installSchema(db::Connection& connection, bool reset) {
    // Opened before the check, so the check, the drop and the build share one lock and one
    // transaction. Both databases roll back DDL, so a failed reset brings the old schema back,
    // provided no script commits by itself.
    ScriptTransaction transaction(connection);
    if (schemaExists(connection)) {
        if (!reset)
            throw db::DbError(db::ErrorCategory::Other,
                              "O banco de dados já contém o esquema Kirva. Use --reset para recriá-lo "
                              "(todos os dados serão apagados).",
                              "installSchema");
        dropSchema(connection);
    }
    runScripts(connection,
               connection.backend() == db::Backend::PostgreSql ? kPostgreSqlScripts : kSqliteScripts);
    transaction.commit();
}

}  // namespace kirva::schema
