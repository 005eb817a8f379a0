#include "db/Transaction.h"

#include <libpq-fe.h>
#include <soci/sqlite3/soci-sqlite3.h>

#include <optional>

#include "db/DbError.h"
#include "db/ErrorTranslation.h"
#include "db/StatementProbe.h"
#include "db/postgresql/StatementWatchdog.h"

namespace kirva::db {

namespace {

bool insideTransaction(Connection& c) {
    if (c.backend() == Backend::Sqlite)
        return sqlite_api::sqlite3_get_autocommit(static_cast<sqlite_api::sqlite3*>(c.nativeHandle())) == 0;
    return PQtransactionStatus(static_cast<PGconn*>(c.nativeHandle())) != PQTRANS_IDLE;
}

std::string trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text;
}

}  // namespace

Transaction::Transaction(std::shared_ptr<Connection> connection)
    : connection_(std::move(connection)), lock_(connection_->lock()) {
    if (insideTransaction(*connection_)) {
        joined_ = true;
        return;
    }
    // SQLite: the write lock is taken at once, so two workstations never both
    // read and then fail to upgrade; PostgreSQL locks rows as it writes them.
    run(connection_->backend() == Backend::Sqlite ? "BEGIN IMMEDIATE" : "BEGIN");
    open_ = true;
}

Transaction::Transaction(const std::string& databaseAlias)
    : Transaction(ConnectionRegistry::instance().resolve(databaseAlias)) {}

Transaction::~Transaction() { rollback(); }

void Transaction::commit() {
    if (!open_) return;
    try {
        run("COMMIT");
    } catch (...) {
        // A refused COMMIT may have ended the transaction already (PostgreSQL does).
        if (!insideTransaction(*connection_)) open_ = false;
        rollback();
        throw;
    }
    open_ = false;
}

void Transaction::rollback() noexcept {
    if (!open_) return;
    open_ = false;
    try {
        run("ROLLBACK");
    } catch (...) {
        // A failed statement may already have ended it (SQLite on some errors).
    }
}

void Transaction::run(const char* sql) {
    Connection& c = *connection_;
    probeStatement(c, sql);
    if (c.backend() == Backend::Sqlite) {
        char* message = nullptr;
        const int rc = sqlite_api::sqlite3_exec(static_cast<sqlite_api::sqlite3*>(c.nativeHandle()), sql,
                                                nullptr, nullptr, &message);
        if (rc == SQLITE_OK) return;
        std::string text = message ? message : sqlite_api::sqlite3_errstr(rc);
        sqlite_api::sqlite3_free(message);
        const int code =
            sqlite_api::sqlite3_extended_errcode(static_cast<sqlite_api::sqlite3*>(c.nativeHandle()));
        const ErrorCategory category = classifySqliteCode(code, false);
        // The busy handler has already waited its bound: say so, as statements do.
        if (category == ErrorCategory::Busy)
            throw DbError(category, "banco de dados ocupado (database is busy): " + text, sql,
                          sqliteCodeText(code));
        throw DbError(category, text, sql, sqliteCodeText(code));
    }
    auto* conn = static_cast<PGconn*>(c.nativeHandle());
    // Bounded like every statement: a COMMIT or ROLLBACK sent into a frozen
    // link would otherwise wait for an answer that never comes.
    StatementWatchdog* dog = c.statementWatchdog();
    if (dog && dog->fired()) throw DbError(ErrorCategory::Connection, dog->noAnswer(), sql);
    PGresult* result = nullptr;
    {
        const StatementWatchdog::Watch watch(dog, dog ? PQsocket(conn) : -1);
        result = PQexec(conn, sql);
    }
    bool ok = PQresultStatus(result) == PGRES_COMMAND_OK;
    std::string text = trimmed(PQresultErrorMessage(result));
    const char* field = PQresultErrorField(result, PG_DIAG_SQLSTATE);
    const std::string state = field ? field : "";
    // A COMMIT of a transaction a failed statement spoiled answers "ROLLBACK".
    if (ok && std::string(sql) == "COMMIT" && std::string(PQcmdStatus(result)) == "ROLLBACK") {
        ok = false;
        text = "a transação foi desfeita por um erro anterior";
    }
    PQclear(result);
    if (ok) return;
    if (dog && dog->fired()) throw DbError(ErrorCategory::Connection, dog->noAnswer(), sql);
    throw DbError(PQstatus(conn) == CONNECTION_OK ? classifySqlState(state) : ErrorCategory::Connection, text,
                  sql, state);
}

}  // namespace kirva::db
