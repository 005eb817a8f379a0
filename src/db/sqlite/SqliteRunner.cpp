#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <memory>

#include "db/DbError.h"
#include "db/ErrorTranslation.h"
#include "db/StatementCache.h"
#include "db/StatementRunner.h"
#include "text/Text.h"

namespace kirva::db {

namespace {

struct StatementDeleter {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using StatementPtr = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

// Sorted by SQLite's extended result code. The busy handler has already
// retried for the connection's whole wait; a routine whose own statement met a
// busy database passes that code on as its call's error code.
[[noreturn]] void fail(sqlite3* db, bool whilePreparing = false) {
    const std::string message = sqlite3_errmsg(db);
    const int code = sqlite3_extended_errcode(db);
    const ErrorCategory category = classifySqliteCode(code, whilePreparing);
    if (category == ErrorCategory::Busy)
        throw DbError(category, "banco de dados ocupado (database is busy): " + message, {},
                      sqliteCodeText(code));
    throw DbError(category, message, {}, sqliteCodeText(code));
}

// The class a declared column type stands for; Other when there is no declaration.
ColumnClass declaredClass(const char* declared) {
    const std::string t = text::toUpper(declared ? declared : "");
    if (t.empty()) return ColumnClass::Other;
    if (t.find("DATE") != std::string::npos || t.find("TIME") != std::string::npos)
        return ColumnClass::DateTime;
    if (t.find("CHAR") != std::string::npos || t.find("TEXT") != std::string::npos ||
        t.find("CLOB") != std::string::npos)
        return ColumnClass::Text;
    if (t.find("BLOB") != std::string::npos) return ColumnClass::Other;
    return ColumnClass::Number;  // NUMBER, NUMERIC, INTEGER, REAL, DECIMAL...
}

bool isIsoDateTime(const unsigned char* s, int n) {
    if (n != 19 || s[4] != '-' || s[7] != '-' || s[10] != ' ' || s[13] != ':' || s[16] != ':') return false;
    for (int i : {0, 1, 2, 3, 5, 6, 8, 9, 11, 12, 14, 15, 17, 18})
        if (!std::isdigit(s[i])) return false;
    return true;
}

void bindAll(sqlite3* db, sqlite3_stmt* st, const BoundText& text) {
    for (std::size_t k = 0; k < text.order.size(); ++k) {
        const Parameter& p = *text.order[k];
        const int index = static_cast<int>(k + 1);
        int rc = SQLITE_OK;
        if (p.value.isNull()) {
            rc = sqlite3_bind_null(st, index);
        } else {
            switch (p.type) {
                case ParamType::Float:
                    rc = sqlite3_bind_double(st, index, p.value.asDouble());
                    break;
                case ParamType::Integer:
                    rc = sqlite3_bind_int64(st, index, p.value.asInteger());
                    break;
                case ParamType::Date:
                case ParamType::DateTime: {
                    const std::string iso = p.value.asDateTime().toIso();
                    rc = sqlite3_bind_text(st, index, iso.c_str(), static_cast<int>(iso.size()),
                                           SQLITE_TRANSIENT);
                    break;
                }
                case ParamType::Blob: {
                    const Blob bytes = p.value.asBlob();
                    rc = sqlite3_bind_blob(st, index, bytes.data(), static_cast<int>(bytes.size()),
                                           SQLITE_TRANSIENT);
                    break;
                }
                default: {
                    const std::string s = p.value.asString();
                    rc =
                        sqlite3_bind_text(st, index, s.c_str(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
                }
            }
        }
        if (rc != SQLITE_OK) fail(db);
    }
}

Value readValue(sqlite3_stmt* st, int i, ColumnClass declared) {
    switch (sqlite3_column_type(st, i)) {
        case SQLITE_NULL:
            return Value::null();
        case SQLITE_INTEGER:
            return Value(static_cast<double>(sqlite3_column_int64(st, i)));
        case SQLITE_FLOAT:
            return Value(sqlite3_column_double(st, i));
        case SQLITE_BLOB: {
            const auto* p = static_cast<const std::uint8_t*>(sqlite3_column_blob(st, i));
            return Value(Blob(p, p + sqlite3_column_bytes(st, i)));
        }
        default: {
            const unsigned char* s = sqlite3_column_text(st, i);
            const int n = sqlite3_column_bytes(st, i);
            // Dates are stored as text; declared date columns and computed date-times read as dates.
            if ((declared == ColumnClass::DateTime || declared == ColumnClass::Other) && isIsoDateTime(s, n))
                return Value(*TDateTime::parse(std::string_view(reinterpret_cast<const char*>(s), 19)));
            if (declared == ColumnClass::DateTime)
                if (auto t = TDateTime::parse(std::string_view(reinterpret_cast<const char*>(s), n)))
                    return Value(*t);
            return Value(std::string(reinterpret_cast<const char*>(s), n));
        }
    }
}

ColumnClass classOfValue(const Value& v) {
    switch (v.type()) {
        case ValueType::Double:
        case ValueType::Integer:
            return ColumnClass::Number;
        case ValueType::DateTime:
            return ColumnClass::DateTime;
        case ValueType::Text:
            return ColumnClass::Text;
        default:
            return ColumnClass::Other;
    }
}

// SQLite prepares the first statement of a text and ignores the rest; a second
// statement must fail instead of vanishing. Blanks, comments and ";" may follow.
void requireNothingAfter(sqlite3* db, const char* tail, const char* end) {
    while (tail && tail < end) {
        sqlite3_stmt* raw = nullptr;
        const char* next = nullptr;
        if (sqlite3_prepare_v2(db, tail, static_cast<int>(end - tail), &raw, &next) != SQLITE_OK)
            fail(db, true);
        StatementPtr extra(raw);
        if (extra)
            throw DbError(ErrorCategory::Syntax, "mais de um comando no mesmo texto", std::string(tail, end));
        if (next == tail) break;
        tail = next;
    }
}

}  // namespace

namespace {

// A statement kept prepared on the connection's handle. sqlite3_prepare_v2
// statements prepare themselves again when the schema changed under them.
class SqliteStatement final : public PreparedStatement {
public:
    explicit SqliteStatement(sqlite3_stmt* statement) : statement_(statement) {}
    ~SqliteStatement() override { sqlite3_finalize(statement_); }
    void orphan() override { statement_ = nullptr; }
    sqlite3_stmt* get() const { return statement_; }

private:
    sqlite3_stmt* statement_;
};

StatementPtr prepare(sqlite3* db, const std::string& sql) {
    sqlite3_stmt* raw = nullptr;
    const char* tail = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &raw, &tail) != SQLITE_OK)
        fail(db, true);
    StatementPtr st(raw);
    requireNothingAfter(db, tail, sql.data() + sql.size());
    return st;
}

// Leaves a kept statement as the cache expects it: reset (no open read that
// would hold the database), no bindings, free for the next use.
class Lease {
public:
    Lease(sqlite3_stmt* st, PreparedStatement* kept) : st_(st), kept_(kept) {
        if (kept_) kept_->busy = true;
    }
    ~Lease() {
        if (!kept_) return;
        sqlite3_reset(st_);
        sqlite3_clear_bindings(st_);
        kept_->busy = false;
    }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;

private:
    sqlite3_stmt* st_;
    PreparedStatement* kept_;
};

}  // namespace

ResultSet runSqlite(Connection& c, const BoundText& text, bool wantRows, bool reuse) {
    auto* db = static_cast<sqlite3*>(c.nativeHandle());
    StatementCache& cache = c.statements();
    cache.bindSession(db, 0);
    StatementPtr own;
    reuse = reuse && StatementCache::worthKeeping(text.sql);
    PreparedStatement* kept = reuse ? cache.find(text.sql) : nullptr;
    const bool nested = kept && kept->busy;  // a nested use of the same text runs its own
    if (nested) kept = nullptr;
    if (!kept) {
        own = prepare(db, text.sql);
        if (reuse && !nested && own)
            kept = cache.insert(text.sql, std::make_unique<SqliteStatement>(own.release()));
    }
    sqlite3_stmt* st = kept ? static_cast<SqliteStatement*>(kept)->get() : own.get();
    if (!st) return {};  // blanks and comments only
    Lease lease(st, kept);
    bindAll(db, st, text);

    ResultSet result;
    // The columns are read after the first step: a kept statement whose tables
    // changed is prepared again there, and may have other columns by then.
    int rc = sqlite3_step(st);
    const int columns = sqlite3_column_count(st);
    std::vector<ColumnClass> declared;
    if (wantRows) {
        for (int i = 0; i < columns; ++i) {
            const char* name = sqlite3_column_name(st, i);
            result.labels.emplace_back(name ? name : "");
            declared.push_back(declaredClass(sqlite3_column_decltype(st, i)));
        }
    }
    for (; rc != SQLITE_DONE; rc = sqlite3_step(st)) {
        if (rc != SQLITE_ROW) fail(db);
        if (!wantRows) continue;
        std::vector<Value> row;
        row.reserve(static_cast<std::size_t>(columns));
        for (int i = 0; i < columns; ++i)
            row.push_back(readValue(st, i, declared[static_cast<std::size_t>(i)]));
        result.rows.push_back(std::move(row));
    }
    if (wantRows) {
        // A computed column has no declaration: its values tell its class.
        for (std::size_t i = 0; i < declared.size(); ++i) {
            ColumnClass cls = declared[i];
            if (cls == ColumnClass::Other) {
                for (const auto& row : result.rows)
                    if (!row[i].isNull()) {
                        cls = classOfValue(row[i]);
                        break;
                    }
                if (cls == ColumnClass::Other && sqlite3_column_decltype(st, static_cast<int>(i)) == nullptr)
                    cls = ColumnClass::Text;  // nothing but nulls
            }
            result.classes.push_back(cls);
        }
    }
    result.affected = sqlite3_stmt_readonly(st) ? 0 : sqlite3_changes(db);
    return result;
}

}  // namespace kirva::db
