#pragma once
// A prepared statement on the connection's own handle, for the database-side
// routines registered as SQLite functions: they run their statements on the
// same handle (and so inside the caller's transaction). Failures throw
// DbError with SQLite's message and code; the routine turns it into an SQL
// error of the same code.

#include <sqlite3.h>

#include <string>

namespace kirva::db::sqlite {

class KirvaStatement {
public:
    KirvaStatement(sqlite3* db, const char* sql);
    ~KirvaStatement();
    KirvaStatement(const KirvaStatement&) = delete;
    KirvaStatement& operator=(const KirvaStatement&) = delete;

    // Parameters count from 1, as in SQLite.
    KirvaStatement& bind(int index, sqlite3_value* value);  // an argument of the calling function, as is
    KirvaStatement& bindText(int index, const std::string& text);
    KirvaStatement& bindDouble(int index, double value);
    KirvaStatement& bindInt64(int index, sqlite3_int64 value);

    // Advances to the next row; false when the statement is done.
    bool step();
    // Runs a statement that returns no rows.
    void run();

    bool isNull(int column) const;
    std::string text(int column) const;
    sqlite3_value* value(int column) const;

private:
    void check(int rc) const;
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

}  // namespace kirva::db::sqlite
