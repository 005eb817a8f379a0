/*
 * Owns one SQLite prepared statement from preparation to finalization. Callers bind parameters,
 * call step until it returns false, and read columns of the current row in between. The column
 * readers have meaning only after step has returned true. A failing SQLite call on this path ends
 * in fail, which throws.
 */
#include "db/sqlite/KirvaStatement.h"

#include "db/DbError.h"
#include "db/ErrorTranslation.h"

namespace kirva::db::sqlite {

namespace {

// The routine's failure keeps SQLite's code, which the calling statement then fails with.
[[noreturn]] void fail(sqlite3* db, bool whilePreparing) {
    // The code and message describe the handle's latest failure, so no other call may use the
    // handle before both are read.
    const int code = sqlite3_extended_errcode(db);
    throw DbError(classifySqliteCode(code, whilePreparing), sqlite3_errmsg(db), {}, sqliteCodeText(code));
}

}  // namespace

KirvaStatement::KirvaStatement(sqlite3* db, const char* sql) : db_(db) {
    // A failed prepare leaves stmt_ null, so the throw leaves nothing to finalize.
    if (sqlite3_prepare_v2(db_, sql, -1, &stmt_, nullptr) != SQLITE_OK) fail(db_, true);
}

KirvaStatement::~KirvaStatement() { sqlite3_finalize(stmt_); }

void KirvaStatement::check(int rc) const {
    if (rc != SQLITE_OK) fail(db_, false);
}

KirvaStatement& KirvaStatement::bind(int index, sqlite3_value* value) {
    check(sqlite3_bind_value(stmt_, index, value));
    return *this;
}

KirvaStatement& KirvaStatement::bindText(int index, const std::string& text) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so text may be destroyed before step.
    check(sqlite3_bind_text(stmt_, index, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT));
    return *this;
}

KirvaStatement& KirvaStatement::bindDouble(int index, double value) {
    check(sqlite3_bind_double(stmt_, index, value));
    return *this;
}

KirvaStatement& KirvaStatement::bindInt64(int index, sqlite3_int64 value) {
    check(sqlite3_bind_int64(stmt_, index, value));
    return *this;
}

bool KirvaStatement::step() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    fail(db_, false);
}

void KirvaStatement::run() {
    while (step()) {
    }
}

bool KirvaStatement::isNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }

std::string KirvaStatement::text(int column) const {
    const auto* chars = sqlite3_column_text(stmt_, column);
    if (!chars) return {};
    return std::string(reinterpret_cast<const char*>(chars),
                       static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)));
}

// The pointer belongs to the statement and is valid only until the next step or the destructor.
sqlite3_value* KirvaStatement::value(int column) const { return sqlite3_column_value(stmt_, column); }

}  // namespace kirva::db::sqlite
