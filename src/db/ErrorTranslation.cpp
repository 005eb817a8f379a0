/*
 * Turns database failure codes into ErrorCategory values by pure look-up, with no state kept
 * between calls. PostgreSQL codes are compared as text, whole codes before two-character classes,
 * so the order of the tests decides the answer. SQLite codes are first cut down to their primary
 * code, and the full code survives only in the text form.
 */
#include "db/ErrorTranslation.h"

#include <sqlite3.h>

namespace kirva::db {

ErrorCategory classifySqlState(const std::string& sqlState) {
    // An empty or odd-length code gives Other, so substr below works on five characters.
    if (sqlState.size() != 5) return ErrorCategory::Other;
    const std::string cls = sqlState.substr(0, 2);
    // Exact codes first: they refine or override their class.
    if (sqlState == "08P01") return ErrorCategory::Parameter;   // protocol: parameter count of a bind
    if (sqlState == "42501") return ErrorCategory::Constraint;  // insufficient privilege
    if (sqlState == "42P02") return ErrorCategory::Parameter;   // undefined parameter
    if (sqlState == "22012") return ErrorCategory::Other;       // division by zero
    if (sqlState == "57014") return ErrorCategory::Other;       // cancelled (statement timeout)
    if (sqlState == "55P03" || sqlState == "40P01" || sqlState == "40001")
        return ErrorCategory::Busy;                             // lock not available, deadlock, serialization
    if (sqlState == "3D000") return ErrorCategory::Connection;  // no such database
    if (sqlState == "0A000") return ErrorCategory::Unsupported;
    // Reached only by codes not singled out above: 57014 has already returned Other, while 57P01
    // falls through to here and becomes Connection. Likewise 42501 never reaches the Syntax test
    // below.
    if (cls == "08" || cls == "28" || cls == "57") return ErrorCategory::Connection;
    if (cls == "42") return ErrorCategory::Syntax;  // syntax, undefined table/column/function
    if (cls == "23") return ErrorCategory::Constraint;
    if (cls == "22") return ErrorCategory::Conversion;  // data exceptions
    return ErrorCategory::Other;
}

ErrorCategory classifySqliteCode(int extendedCode, bool whilePreparing) {
    // The low byte of an extended code is its primary code: 2067 & 0xff is 19, SQLITE_CONSTRAINT,
    // so a unique violation needs no case of its own.
    switch (extendedCode & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return ErrorCategory::Busy;
        case SQLITE_CONSTRAINT:
        case SQLITE_PERM:
        case SQLITE_AUTH:
        case SQLITE_READONLY:
            return ErrorCategory::Constraint;
        case SQLITE_CANTOPEN:
        case SQLITE_NOTADB:
            return ErrorCategory::Connection;
        case SQLITE_MISMATCH:
        case SQLITE_TOOBIG:
            return ErrorCategory::Conversion;
        case SQLITE_RANGE:
            return ErrorCategory::Parameter;
        case SQLITE_ERROR:
            return whilePreparing ? ErrorCategory::Syntax : ErrorCategory::Other;
        default:
            return ErrorCategory::Other;
    }
}

std::string sqliteCodeText(int extendedCode) { return "sqlite:" + std::to_string(extendedCode); }

}  // namespace kirva::db
