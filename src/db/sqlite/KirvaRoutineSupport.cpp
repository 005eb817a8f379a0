/*
 * Connects C++ routines to SQLite as SQL functions and gives them common ways to return values,
 * read the clock and report errors. addRoutine stores the session state as the function's user
 * data, and sessionOf fetches it again on each call, so the state must outlive the registration.
 * Results that are text or dates pass through resultText. When a routine throws a DbError, guarded
 * asks sqliteCodeOf which code the call fails with.
 */
#include "db/sqlite/KirvaRoutineSupport.h"

#include <charconv>
#include <cmath>
#include <ctime>
#include <stdexcept>
#include <string_view>

namespace kirva::db::sqlite {

void addRoutine(sqlite3* db, SessionState* state, const char* name, int argumentCount, RoutineBody body,
                bool deterministic) {
    const int flags = SQLITE_UTF8 | (deterministic ? SQLITE_DETERMINISTIC : 0);
    const int rc =
        sqlite3_create_function_v2(db, name, argumentCount, flags, state, body, nullptr, nullptr, nullptr);
    // Throws to whoever registers; this runs outside guarded, so the failure does not become an
    // SQL error.
    if (rc != SQLITE_OK)
        throw std::runtime_error(std::string("cannot register ") + name + ": " + sqlite3_errmsg(db));
}

void resultValue(sqlite3_context* ctx, const Value& value) {
    switch (value.type()) {
        case ValueType::Empty:
        case ValueType::Null:
            sqlite3_result_null(ctx);
            break;
        case ValueType::Integer:
            sqlite3_result_int64(ctx, value.asInteger());
            break;
        case ValueType::Double:
            sqlite3_result_double(ctx, value.asDouble());
            break;
        case ValueType::DateTime:
            resultText(ctx, value.asDateTime().toIso());
            break;
        case ValueType::Text:
            resultText(ctx, value.asString());
            break;
        case ValueType::Blob: {
            const Blob& bytes = value.asBlob();
            // SQLITE_TRANSIENT makes SQLite copy the bytes before returning, so they need not
            // outlive this call; resultText relies on the same for temporary strings.
            sqlite3_result_blob(ctx, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
            break;
        }
    }
}

void resultText(sqlite3_context* ctx, const std::string& text) {
    sqlite3_result_text(ctx, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

std::string serverNow(const SessionState& state) {
    // The offset is rounded to whole seconds: 89.6 moves the clock by 90.
    const std::time_t now =
        std::time(nullptr) + static_cast<std::time_t>(std::llround(state.clockOffsetSeconds));
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

// Prefers the exact code carried in the error: "sqlite:5" gives 5. A text such as "sqlite:",
// "sqlite:5x" or "sqlite:0" falls through to the category, so a failure is not reported as
// SQLITE_OK.
int sqliteCodeOf(const DbError& error) {
    const std::string& code = error.serverCode();
    constexpr std::string_view prefix = "sqlite:";
    int value = 0;
    if (code.rfind(prefix, 0) == 0) {
        const char* first = code.data() + prefix.size();
        const auto [end, problem] = std::from_chars(first, code.data() + code.size(), value);
        if (problem == std::errc() && end == code.data() + code.size() && value != SQLITE_OK) return value;
    }
    switch (error.category()) {
        case ErrorCategory::Busy:
            return SQLITE_BUSY;
        case ErrorCategory::Constraint:
            return SQLITE_CONSTRAINT;
        default:
            return SQLITE_ERROR;
    }
}

}  // namespace kirva::db::sqlite
