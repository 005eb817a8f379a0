/*
 * Runs one SQL statement through SOCI and turns rows, counts and failures into the layer's own
 * types. bindPlaceholders rewrites the named parameters as numbered slots and lists the parameters
 * in slot order. runSoci then passes that text and list to runSociStatement, which binds the
 * values, executes and copies the rows out. The list and the numbers in the text must agree,
 * because the values are bound by position. Any failure leaves runSoci as a DbError with a
 * category.
 */
#include <libpq-fe.h>
#include <soci/soci.h>

#include <algorithm>
#include <cctype>
#include <ctime>
#include <deque>
#include <optional>

#include "db/DbError.h"
#include "db/ErrorTranslation.h"
#include "db/StatementRunner.h"
#include "db/postgresql/StatementWatchdog.h"
#include "text/Text.h"

namespace kirva::db {

namespace {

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

// std::tm counts years from 1900 and months from 0, so tm_year 124 and tm_mon 0 become January
// 2024.
TDateTime fromTm(const std::tm& t) {
    return TDateTime::fromParts(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
}

Value readColumn(const soci::row& row, std::size_t i) {
    // Tested before any get, since SOCI's row.get throws on a null column when no default is
    // given.
    if (row.get_indicator(i) == soci::i_null) return Value::null();
    switch (row.get_properties(i).get_data_type()) {
        case soci::dt_string:
        case soci::dt_xml:
        case soci::dt_blob:
            return Value(row.get<std::string>(i));
        case soci::dt_double:
            return Value(row.get<double>(i));
        case soci::dt_integer:
            // The integer types are widened to double, as dt_double already is, so a number column
            // yields one kind of Value whatever its width on the server.
            return Value(static_cast<double>(row.get<int>(i)));
        case soci::dt_long_long:
            return Value(static_cast<double>(row.get<long long>(i)));
        case soci::dt_unsigned_long_long:
            return Value(static_cast<double>(row.get<unsigned long long>(i)));
        case soci::dt_date:
            return Value(fromTm(row.get<std::tm>(i)));
    }
    return Value::null();
}

ColumnClass classOf(soci::data_type t) {
    switch (t) {
        case soci::dt_double:
        case soci::dt_integer:
        case soci::dt_long_long:
        case soci::dt_unsigned_long_long:
            return ColumnClass::Number;
        case soci::dt_date:
            return ColumnClass::DateTime;
        case soci::dt_string:
            return ColumnClass::Text;
        // Blob and XML columns land here, although readColumn hands their content back as strings.
        default:
            return ColumnClass::Other;
    }
}

// Storage for one bound value; SOCI keeps references, so the deque never moves them.
struct BoundValue {
    // use() fills and binds just one of d, i and s, chosen by the parameter's type; ind tells SOCI
    // whether that slot is null.
    double d = 0;
    long long i = 0;
    std::string s;
    soci::indicator ind = soci::i_ok;
};

// Writes PostgreSQL's hex input form for bytea: a byte of 0x4F gives \x4f. An empty blob gives \x
// alone, an empty value rather than a null.
std::string hexBytes(const Blob& blob) {
    static const char* hex = "0123456789abcdef";
    std::string out = "\\x";
    for (auto byte : blob) {
        out += hex[byte >> 4];
        out += hex[byte & 15];
    }
    return out;
}

// Binds one parameter by reference to a new slot in values, so values must stay alive until the
// statement has executed. For a null the slot keeps a zero or an empty string and the indicator
// alone carries the null.
void use(soci::statement& st, std::deque<BoundValue>& values, const Parameter& p) {
    BoundValue& b = values.emplace_back();
    b.ind = p.value.isNull() ? soci::i_null : soci::i_ok;
    switch (p.type) {
        case ParamType::Float:
            b.d = p.value.isNull() ? 0 : p.value.asDouble();
            st.exchange(soci::use(b.d, b.ind));
            return;
        case ParamType::Integer:
            b.i = p.value.isNull() ? 0 : p.value.asInteger();
            st.exchange(soci::use(b.i, b.ind));
            return;
        case ParamType::Date:
        case ParamType::DateTime:
            // Dates travel as ISO text; the ::timestamp that pgCast puts after the placeholder
            // makes the server read them as timestamps.
            b.s = p.value.isNull() ? std::string() : p.value.asDateTime().toIso();
            break;
        case ParamType::Blob:
            b.s = p.value.isNull() ? std::string() : hexBytes(p.value.asBlob());
            break;
        default:
            b.s = p.value.asString();
            break;
    }
    st.exchange(soci::use(b.s, b.ind));
}

}  // namespace

// A name used twice shares one slot: names x, y, X give $1, $2, $1 on PostgreSQL, each with its
// cast, and order holds x and y. Other backends get ?1, ?2, ?1 without casts. The order list
// points into params, so params must outlive the returned BoundText.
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
        // For a name not seen before, this equals the current size of order, which is just where
        // the push_back below puts the parameter.
        const std::size_t index = static_cast<std::size_t>(it - out.order.begin());
        if (it == out.order.end()) {
            const auto found = std::find_if(params.begin(), params.end(), [&](const auto& q) {
                return text::equalsIgnoringCase(q.name, name);
            });
            if (found == params.end() || !found->bound)
                throw DbError(ErrorCategory::Parameter, "Parâmetro '" + name + "' sem valor", context);
            out.order.push_back(&*found);
        }
        // Copies the text between the previous placeholder and this one. The plan's starts must
        // ascend without overlap, or this unsigned difference would wrap.
        out.sql.append(plan.text, last, plan.starts[k] - last);
        out.sql += pg ? '$' : '?';
        out.sql += std::to_string(index + 1);
        if (pg) out.sql += pgCast(out.order[index]->type);
        last = plan.starts[k] + plan.lengths[k];
    }
    // Adds what follows the last placeholder; with no placeholders this copies the whole
    // statement.
    out.sql.append(plan.text, last, std::string::npos);
    return out;
}

namespace {
ResultSet runSociStatement(Connection& c, const BoundText& text, bool wantRows);

// Rounds the bound up to whole seconds: 1500 ms gives 2499 / 1000 = 2 s, and 30000 ms stays 30 s.
std::string noAnswer(const StatementWatchdog& dog) {
    return "O servidor de banco de dados não respondeu em " +
           std::to_string((dog.bound().count() + 999) / 1000) + " s; a conexão foi encerrada";
}
}  // namespace

// SOCI decorates a failure with the bound values (and, for positional
// parameters, can fail while doing so); the server's own message is what the
// operator and the error texts need, and it never carries a bound value.
ResultSet runSoci(Connection& c, const BoundText& text, bool wantRows) {
    auto* conn = static_cast<PGconn*>(c.nativeHandle());
    StatementWatchdog* dog = c.statementWatchdog();
    try {
        // fired() stays true once the socket was cut, so later statements on this connection fail
        // here without being sent.
        if (dog && dog->fired()) throw DbError(ErrorCategory::Connection, noAnswer(*dog));
        std::optional<StatementWatchdog::Watch> watch;
        if (dog && conn) watch.emplace(*dog, PQsocket(conn));
        return runSociStatement(c, text, wantRows);
    } catch (const DbError&) {
        // Already has its category and text, so it must not be classified again by the handler
        // below.
        throw;
    } catch (const std::exception& e) {
        // Asked before the libpq message is read, because a cut socket would otherwise be reported
        // as an ordinary lost connection.
        if (dog && dog->fired()) throw DbError(ErrorCategory::Connection, noAnswer(*dog));
        std::string message = conn ? PQerrorMessage(conn) : "";
        while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
        // libpq has no message when the failure arose in SOCI or in this code, so the exception's
        // own text is used.
        if (message.empty()) message = e.what();
        // The message is classified only while the connection still stands; on a dead one the
        // category is Connection whatever the text says.
        const bool alive = conn && PQstatus(conn) == CONNECTION_OK;
        throw DbError(alive ? classifyDatabaseMessage(message) : ErrorCategory::Connection, message);
    }
}

namespace {
// SOCI needs this order: the use and into elements are exchanged first, then the text is prepared,
// then they are bound to it. The parameters go in as listed, so the first fills slot 1.
ResultSet runSociStatement(Connection& c, const BoundText& text, bool wantRows) {
    soci::statement st(c.session());
    std::deque<BoundValue> values;
    st.alloc();
    for (const Parameter* p : text.order) use(st, values, *p);
    ResultSet result;
    soci::row row;
    if (wantRows) st.exchange(soci::into(row));
    st.prepare(text.sql, soci::details::st_one_time_query);
    st.define_and_bind();
    // Executing with true also fetches the first record into row, which is why the loop below
    // reads row before it calls fetch.
    bool more = st.execute(true);
    if (!wantRows) {
        result.affected = st.get_affected_rows();
        return result;
    }
    // Columns are described once, outside the record loop, so labels and classes do not depend on
    // a record having been fetched.
    for (std::size_t i = 0; i < row.size(); ++i) {
        const auto& props = row.get_properties(i);
        result.labels.push_back(props.get_name());
        result.classes.push_back(classOf(props.get_data_type()));
    }
    while (more) {
        std::vector<Value> values_;
        values_.reserve(row.size());
        // Each fetch overwrites the same row object, so its values are copied out before the next
        // one.
        for (std::size_t i = 0; i < row.size(); ++i) values_.push_back(readColumn(row, i));
        result.rows.push_back(std::move(values_));
        more = st.fetch();
    }
    return result;
}

}  // namespace

}  // namespace kirva::db
