#include <libpq-fe.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "db/DbError.h"
#include "db/ErrorTranslation.h"
#include "db/StatementCache.h"
#include "db/StatementRunner.h"
#include "db/postgresql/StatementWatchdog.h"
#include "text/Text.h"

namespace kirva::db {

namespace {

// A character PostgreSQL takes as part of a name (or a number) before it.
bool continuesName(char c) {
    const auto u = static_cast<unsigned char>(c);
    return std::isalnum(u) || c == '_' || c == '$' || u >= 0x80;
}

// PostgreSQL infers an untyped parameter from its context; where the context
// allows several types (trunc(:d), nvl(:x, 0)) the parameter's own type decides.
std::string pgCast(ParamType t) {
    switch (t) {
        case ParamType::Float:
            return "::numeric";
        case ParamType::Integer:
            return "::bigint";
        case ParamType::Date:
        case ParamType::DateTime:
            return "::timestamp";
        case ParamType::Blob:
            return "::bytea";
        default:
            return "";  // text stays untyped, so the server converts it where compared
    }
}

// A column's class by its type, as the server reports it (a domain reports its base type).
enum class PgKind { Text, Number, Boolean, DateTime, Time };

PgKind kindOf(Oid type) {
    switch (type) {
        case 16:  // bool
            return PgKind::Boolean;
        case 20:    // int8
        case 21:    // int2
        case 23:    // int4
        case 26:    // oid
        case 700:   // float4
        case 701:   // float8
        case 1700:  // numeric
            return PgKind::Number;
        case 1082:  // date
        case 1114:  // timestamp
        case 1184:  // timestamptz
            return PgKind::DateTime;
        case 1083:  // time
        case 1266:  // timetz
            return PgKind::Time;
        default:
            return PgKind::Text;  // text, varchar, bpchar, name, bytea (as \x hex), orafce's strings...
    }
}

ColumnClass classOf(PgKind kind) {
    switch (kind) {
        case PgKind::Number:
        case PgKind::Boolean:
            return ColumnClass::Number;
        case PgKind::DateTime:
        case PgKind::Time:
            return ColumnClass::DateTime;
        default:
            return ColumnClass::Text;
    }
}

int digitsAt(std::string_view s, std::size_t at, std::size_t count) {
    int v = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (i >= s.size() || s[i] < '0' || s[i] > '9') return -1;
        v = v * 10 + (s[i] - '0');
    }
    return v;
}

// A value in the server's text form (DateStyle ISO). Date-times keep whole
// seconds; a time of day alone is a time on day zero.
Value readColumn(PgKind kind, const char* data, int length) {
    const std::string_view s(data, static_cast<std::size_t>(length));
    switch (kind) {
        case PgKind::Number: {
            double v = 0;
            const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
            if (ec == std::errc() && end == s.data() + s.size()) return Value(v);
            if (s == "NaN") return Value(std::nan(""));
            if (s == "Infinity" || s == "-Infinity") return Value(s[0] == '-' ? -HUGE_VAL : HUGE_VAL);
            return Value(std::string(s));
        }
        case PgKind::Boolean:
            return Value(s == "t" ? 1.0 : 0.0);
        case PgKind::DateTime: {
            if (auto t = TDateTime::parse(s.substr(0, s.size() >= 19 && s[10] == ' ' ? 19 : 10)))
                return Value(*t);
            return Value(std::string(s));
        }
        case PgKind::Time: {
            const int h = digitsAt(s, 0, 2), m = digitsAt(s, 3, 2), sec = digitsAt(s, 6, 2);
            if (h >= 0 && m >= 0 && sec >= 0) return Value(TDateTime::fromParts(1899, 12, 30, h, m, sec));
            return Value(std::string(s));
        }
        default:
            return Value(std::string(s));
    }
}

std::string hexBytes(const Blob& blob) {
    static const char* hex = "0123456789abcdef";
    std::string out = "\\x";
    for (auto byte : blob) {
        out += hex[byte >> 4];
        out += hex[byte & 15];
    }
    return out;
}

// A parameter in the server's text form; nullopt for NULL. Numbers without the
// process locale and in their shortest exact form.
std::optional<std::string> textOf(const Parameter& p) {
    if (p.value.isNull()) return std::nullopt;
    char buffer[64];
    switch (p.type) {
        case ParamType::Float: {
            const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, p.value.asDouble());
            return std::string(buffer, ec == std::errc() ? end : buffer);
        }
        case ParamType::Integer: {
            const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, p.value.asInteger());
            return std::string(buffer, ec == std::errc() ? end : buffer);
        }
        case ParamType::Date:
        case ParamType::DateTime:
            return p.value.asDateTime().toIso();
        case ParamType::Blob:
            return hexBytes(p.value.asBlob());
        default:
            return p.value.asString();
    }
}

}  // namespace

BoundText bindPlaceholders(const Connection::StatementPlan& plan, const std::vector<Parameter>& params,
                           Backend backend, const std::string& context) {
    const bool pg = backend == Backend::PostgreSql;
    BoundText out;
    std::size_t last = 0;
    out.sql.reserve(plan.text.size() + 8 * plan.names.size());
    for (std::size_t k = 0; k < plan.names.size(); ++k) {
        const std::string& name = plan.names[k];
        auto it = std::find_if(out.order.begin(), out.order.end(),
                               [&](const Parameter* p) { return text::equalsIgnoringCase(p->name, name); });
        const std::size_t index = static_cast<std::size_t>(it - out.order.begin());
        if (it == out.order.end()) {
            const auto found = std::find_if(params.begin(), params.end(), [&](const auto& q) {
                return text::equalsIgnoringCase(q.name, name);
            });
            if (found == params.end() || !found->bound)
                throw DbError(ErrorCategory::Parameter, "Parâmetro '" + name + "' sem valor", context);
            out.order.push_back(&*found);
        }
        out.sql.append(plan.text, last, plan.starts[k] - last);
        // PostgreSQL reads "$" after a name as part of the name (select$1):
        // Oracle's "select:d" needs a blank there.
        if (pg && !out.sql.empty() && continuesName(out.sql.back())) out.sql += ' ';
        out.sql += pg ? '$' : '?';
        out.sql += std::to_string(index + 1);
        if (pg) out.sql += pgCast(out.order[index]->type);
        last = plan.starts[k] + plan.lengths[k];
    }
    out.sql.append(plan.text, last, std::string::npos);
    return out;
}

namespace {

struct ResultDeleter {
    void operator()(PGresult* r) const { PQclear(r); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;

// A server-side prepared statement of this session. Released when the cache
// drops it, unless the session is gone or inside a failed transaction (which
// refuses every command; the name then lives until the session ends, and is
// never given again).
class PgStatement final : public PreparedStatement {
public:
    PgStatement(PGconn* conn, std::string name) : conn_(conn), name_(std::move(name)) {}
    ~PgStatement() override {
        if (!conn_ || PQstatus(conn_) != CONNECTION_OK) return;
        const auto state = PQtransactionStatus(conn_);
        if (state != PQTRANS_IDLE && state != PQTRANS_INTRANS) return;
        Result(PQexec(conn_, ("DEALLOCATE " + name_).c_str()));
    }
    void orphan() override { conn_ = nullptr; }
    const std::string& name() const { return name_; }

private:
    PGconn* conn_;
    std::string name_;
};

bool failed(const PGresult* r) {
    const auto status = PQresultStatus(r);
    return status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK && status != PGRES_EMPTY_QUERY;
}

std::string sqlState(const PGresult* r) {
    const char* state = r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
    return state ? state : "";
}

// The server's own message is what the operator and the error texts need; it
// never carries a bound value.
[[noreturn]] void throwFailure(PGconn* conn, const StatementWatchdog* dog, const PGresult* r) {
    if (dog && dog->fired()) throw DbError(ErrorCategory::Connection, dog->noAnswer());
    std::string message = conn ? PQerrorMessage(conn) : "";
    while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
    if (message.empty()) message = "falha no servidor de banco de dados";
    const bool alive = conn && PQstatus(conn) == CONNECTION_OK;
    // Sorted by the server's SQLSTATE, never by the message's words.
    const std::string state = sqlState(r);
    throw DbError(alive ? classifySqlState(state) : ErrorCategory::Connection, message, {}, state);
}

class Runner {
public:
    Runner(Connection& c, const BoundText& text)
        : c_(c), text_(text), conn_(static_cast<PGconn*>(c.nativeHandle())) {
        values_.reserve(text.order.size());
        for (const Parameter* p : text.order) values_.push_back(textOf(*p));
        for (const auto& v : values_) pointers_.push_back(v ? v->c_str() : nullptr);
    }

    Result run(bool reuse) {
        StatementCache& cache = c_.statements();
        // A lost session's statements died with it; a new one starts empty.
        cache.bindSession(conn_, PQstatus(conn_) == CONNECTION_OK ? PQbackendPID(conn_) : -1);
        if (!reuse || !StatementCache::worthKeeping(text_.sql)) return once();
        auto* kept = static_cast<PgStatement*>(cache.find(text_.sql));
        if (kept && kept->busy) return once();
        bool fresh = false;
        if (!kept) {
            kept = prepare(cache);
            fresh = true;
        }
        Result r = execute(*kept);
        // "Cached plan must not change result type": the statement's tables
        // changed shape since it was prepared. Outside a transaction prepare it
        // again and retry; inside one the transaction has failed already, so
        // only drop it (the next use prepares it afresh).
        if (failed(r.get()) && sqlState(r.get()) == "0A000" && !fresh) {
            cache.erase(text_.sql);
            if (PQtransactionStatus(conn_) != PQTRANS_IDLE) return r;
            r = execute(*prepare(cache));
        }
        if (failed(r.get()) && PQstatus(conn_) != CONNECTION_OK) cache.bindSession(conn_, -1);
        return r;
    }

private:
    // Prepared for this run alone (the unnamed statement), also without
    // parameters: the server then runs exactly one statement, whatever a text
    // hides from the dialect's reading (a simple query would run them all).
    Result once() {
        return Result(PQexecParams(conn_, text_.sql.c_str(), static_cast<int>(pointers_.size()), nullptr,
                                   pointers_.data(), nullptr, nullptr, 0));
    }

    PgStatement* prepare(StatementCache& cache) {
        std::string name = "kirva_s" + std::to_string(cache.prepares() + 1);
        Result r(PQprepare(conn_, name.c_str(), text_.sql.c_str(), 0, nullptr));
        if (failed(r.get())) throwFailure(conn_, c_.statementWatchdog(), r.get());
        return static_cast<PgStatement*>(
            cache.insert(text_.sql, std::make_unique<PgStatement>(conn_, std::move(name))));
    }

    Result execute(PgStatement& statement) {
        statement.busy = true;
        Result r(PQexecPrepared(conn_, statement.name().c_str(), static_cast<int>(pointers_.size()),
                                pointers_.data(), nullptr, nullptr, 0));
        statement.busy = false;
        return r;
    }

    Connection& c_;
    const BoundText& text_;
    PGconn* conn_;
    std::vector<std::optional<std::string>> values_;
    std::vector<const char*> pointers_;
};

ResultSet collect(const PGresult* r, bool wantRows) {
    ResultSet result;
    if (!wantRows) {
        const char* affected = PQcmdTuples(const_cast<PGresult*>(r));
        result.affected = affected && *affected ? std::atoll(affected) : 0;
        return result;
    }
    const int columns = PQnfields(r);
    const int rows = PQntuples(r);
    std::vector<PgKind> kinds;
    kinds.reserve(static_cast<std::size_t>(columns));
    for (int i = 0; i < columns; ++i) {
        kinds.push_back(kindOf(PQftype(r, i)));
        result.labels.emplace_back(PQfname(r, i));
        result.classes.push_back(classOf(kinds.back()));
    }
    result.rows.reserve(static_cast<std::size_t>(rows));
    for (int row = 0; row < rows; ++row) {
        std::vector<Value> values;
        values.reserve(static_cast<std::size_t>(columns));
        for (int i = 0; i < columns; ++i)
            values.push_back(PQgetisnull(r, row, i)
                                 ? Value::null()
                                 : readColumn(kinds[static_cast<std::size_t>(i)], PQgetvalue(r, row, i),
                                              PQgetlength(r, row, i)));
        result.rows.push_back(std::move(values));
    }
    return result;
}

}  // namespace

ResultSet runPostgres(Connection& c, const BoundText& text, bool wantRows, bool reuse) {
    auto* conn = static_cast<PGconn*>(c.nativeHandle());
    StatementWatchdog* dog = c.statementWatchdog();
    if (dog && dog->fired()) throw DbError(ErrorCategory::Connection, dog->noAnswer());
    Result r;
    {
        const StatementWatchdog::Watch watch(conn ? dog : nullptr, conn ? PQsocket(conn) : -1);
        r = Runner(c, text).run(reuse);
    }
    if (!r || failed(r.get())) throwFailure(conn, dog, r.get());
    return collect(r.get(), wantRows);
}

}  // namespace kirva::db
