#include "db/Query.h"

#include <soci/soci.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <ctime>
#include <deque>
#include <mutex>
#include <sstream>

#include "db/DbError.h"
#include "db/ErrorTranslation.h"
#include "db/SqlScanner.h"
#include "db/postgresql/PgState.h"

namespace kirva::db {

namespace {

std::string upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

bool sameName(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
           });
}

std::string trimmed(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

// Oracle reports an unquoted label in upper case and a quoted one as written.
std::string oracleLabel(const std::string& backendLabel, const std::string& oracleSql) {
    if (oracleSql.find("\"" + backendLabel + "\"") != std::string::npos) return backendLabel;
    return upper(backendLabel);
}

bool isIsoDateTime(const std::string& s) {
    if (s.size() != 19 || s[4] != '-' || s[7] != '-' || s[10] != ' ' || s[13] != ':' || s[16] != ':') return false;
    for (std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9, 11, 12, 14, 15, 17, 18})
        if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
    return true;
}

TDateTime fromTm(const std::tm& t) {
    return TDateTime::fromParts(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
}

// Storage for one bound value; SOCI keeps references, so the deque never moves them.
struct BoundValue {
    double d = 0;
    long long i = 0;
    std::string s;
    soci::indicator ind = soci::i_ok;
};

Value readColumn(const soci::row& row, std::size_t i) {
    if (row.get_indicator(i) == soci::i_null) return Value::null();
    switch (row.get_properties(i).get_data_type()) {
        case soci::dt_string:
        case soci::dt_xml:
        case soci::dt_blob: return Value(row.get<std::string>(i));
        case soci::dt_double: return Value(row.get<double>(i));
        case soci::dt_integer: return Value(static_cast<double>(row.get<int>(i)));
        case soci::dt_long_long: return Value(static_cast<double>(row.get<long long>(i)));
        case soci::dt_unsigned_long_long: return Value(static_cast<double>(row.get<unsigned long long>(i)));
        case soci::dt_date: return Value(fromTm(row.get<std::tm>(i)));
    }
    return Value::null();
}

ColumnClass classOf(soci::data_type t) {
    switch (t) {
        case soci::dt_double:
        case soci::dt_integer:
        case soci::dt_long_long:
        case soci::dt_unsigned_long_long: return ColumnClass::Number;
        case soci::dt_date: return ColumnClass::DateTime;
        case soci::dt_string: return ColumnClass::Text;
        default: return ColumnClass::Other;
    }
}

}  // namespace

std::vector<std::string> parameterNames(const std::string& sql) {
    std::vector<std::string> names;
    for (const auto& token : scanParameters(sql))
        if (std::none_of(names.begin(), names.end(), [&](const auto& n) { return sameName(n, token.name); }))
            names.push_back(token.name);
    return names;
}

Query::Query(std::shared_ptr<Connection> connection) : connection_(std::move(connection)) {
    if (!connection_) throw DbError(ErrorCategory::Connection, "Query sem conexão");
}

Query::Query(const std::string& databaseAlias)
    : connection_(ConnectionRegistry::instance().resolve(databaseAlias)) {}

Query::~Query() = default;
Query::Query(Query&&) noexcept = default;
Query& Query::operator=(Query&&) noexcept = default;

void Query::setSql(const std::string& text) {
    lines_.clear();
    std::size_t start = 0;
    while (start < text.size()) {
        const auto end = text.find('\n', start);
        if (end == std::string::npos) {
            lines_.emplace_back(text, start);
            break;
        }
        lines_.emplace_back(text, start, end - start);
        start = end + 1;
    }
}

void Query::addLine(const std::string& line) { lines_.push_back(line); }

void Query::clearSql() { lines_.clear(); }

std::string Query::sql() const {
    if (lines_.size() == 1) return lines_[0];
    std::string out;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (i) out += '\n';
        out += lines_[i];
    }
    return out;
}

void Query::refreshParams() {
    const std::string text = sql();
    if (text == paramsSql_ && !(text.empty() && !params_.empty())) return;
    std::vector<Parameter> fresh;
    for (const auto& name : *connection_->parameterNamesOf(text)) {
        Parameter p;
        p.name = name;
        // A parameter keeps its value across edits of the text that still use it.
        const auto old = std::find_if(params_.begin(), params_.end(), [&](const auto& o) { return sameName(o.name, name); });
        if (old != params_.end()) {
            p = *old;
            p.name = name;
        }
        fresh.push_back(std::move(p));
    }
    params_ = std::move(fresh);
    paramsSql_ = text;
}

std::vector<Parameter>& Query::params() {
    refreshParams();
    return params_;
}

bool Query::hasParam(const std::string& name) {
    refreshParams();
    return std::any_of(params_.begin(), params_.end(), [&](const auto& p) { return sameName(p.name, name); });
}

Parameter& Query::param(const std::string& name) {
    refreshParams();
    for (auto& p : params_)
        if (sameName(p.name, name)) return p;
    throw DbError(ErrorCategory::Parameter, "Parâmetro '" + name + "' não encontrado", sql());
}

Query& Query::bind(const std::string& name, ParamType type, const Value& v) {
    Parameter& p = param(name);
    p.type = type;
    p.bound = true;
    if (v.isNull()) {
        p.value = Value::null();
        return *this;
    }
    try {
        switch (type) {
            case ParamType::Float: p.value = Value(v.asDouble()); break;
            case ParamType::Integer: p.value = Value(v.asInteger()); break;
            case ParamType::String: p.value = Value(v.asString()); break;
            case ParamType::Date: p.value = Value(v.asDateTime().datePart()); break;
            case ParamType::DateTime: p.value = Value(v.asDateTime()); break;
            case ParamType::Blob: p.value = Value(v.asBlob()); break;
            case ParamType::Unknown:
                throw DbError(ErrorCategory::Parameter, "Parâmetro '" + name + "' sem tipo definido");
        }
    } catch (const DbError& e) {
        p.bound = false;
        throw DbError(ErrorCategory::Conversion, "Parâmetro '" + name + "': " + e.what(), sql());
    }
    return *this;
}

Query& Query::bindFloat(const std::string& name, double v) { return bind(name, ParamType::Float, Value(v)); }
Query& Query::bindInteger(const std::string& name, std::int64_t v) {
    return bind(name, ParamType::Integer, Value(v));
}
Query& Query::bindString(const std::string& name, const std::string& v) {
    return bind(name, ParamType::String, Value(v));
}
Query& Query::bindDate(const std::string& name, TDateTime v) { return bind(name, ParamType::Date, Value(v)); }
Query& Query::bindDateTime(const std::string& name, TDateTime v) {
    return bind(name, ParamType::DateTime, Value(v));
}
Query& Query::bindBlob(const std::string& name, const Blob& v) { return bind(name, ParamType::Blob, Value(v)); }
Query& Query::bindNull(const std::string& name, ParamType type) {
    return bind(name, type, Value::null());
}

namespace {

// One backend statement with its parameters made positional and bound.
class NativeStatement {
public:
    NativeStatement(Connection& c, const Connection::StatementPlan& plan, const std::vector<Parameter>& params,
                    const std::string& context)
        : statement_(c.session()) {
        const bool pg = c.backend() == Backend::PostgreSql;
        std::vector<const Parameter*> order;
        std::size_t last = 0;
        sql_.reserve(plan.text.size() + 8 * plan.names.size());
        for (std::size_t k = 0; k < plan.names.size(); ++k) {
            const std::string& name = plan.names[k];
            auto it = std::find_if(order.begin(), order.end(), [&](const Parameter* p) { return sameName(p->name, name); });
            const std::size_t index = static_cast<std::size_t>(it - order.begin());
            if (it == order.end()) {
                const auto found = std::find_if(params.begin(), params.end(), [&](const auto& q) { return sameName(q.name, name); });
                if (found == params.end() || !found->bound)
                    throw DbError(ErrorCategory::Parameter, "Parâmetro '" + name + "' sem valor", context);
                order.push_back(&*found);
            }
            sql_.append(plan.text, last, plan.starts[k] - last);
            sql_ += pg ? '$' : '?';
            sql_ += std::to_string(index + 1);
            if (pg) sql_ += pgCast(order[index]->type);
            last = plan.starts[k] + plan.lengths[k];
        }
        sql_.append(plan.text, last, std::string::npos);
        statement_.alloc();
        for (const Parameter* p : order) useValue(*p, pg);
    }

    soci::statement& statement() { return statement_; }
    const std::string& sql() const { return sql_; }

private:
    static std::string pgCast(ParamType t) {
        switch (t) {
            case ParamType::Float: return "::numeric";
            case ParamType::Integer: return "::bigint";
            case ParamType::Date:
            case ParamType::DateTime: return "::timestamp";
            case ParamType::Blob: return "::bytea";
            default: return "";  // text stays untyped, so the server converts it where compared
        }
    }

    void useValue(const Parameter& p, bool pg) {
        BoundValue& b = values_.emplace_back();
        b.ind = p.value.isNull() ? soci::i_null : soci::i_ok;
        switch (p.type) {
            case ParamType::Float:
                b.d = p.value.isNull() ? 0 : p.value.asDouble();
                statement_.exchange(soci::use(b.d, b.ind));
                return;
            case ParamType::Integer:
                b.i = p.value.isNull() ? 0 : p.value.asInteger();
                statement_.exchange(soci::use(b.i, b.ind));
                return;
            case ParamType::Date:
            case ParamType::DateTime:
                b.s = p.value.isNull() ? std::string() : p.value.asDateTime().toIso();
                break;
            case ParamType::Blob:
                b.s = p.value.isNull() ? std::string() : blobText(p.value.asBlob(), pg);
                break;
            default: b.s = p.value.asString(); break;
        }
        statement_.exchange(soci::use(b.s, b.ind));
    }

    static std::string blobText(const Blob& blob, bool pg) {
        if (!pg) return std::string(blob.begin(), blob.end());
        static const char* hex = "0123456789abcdef";
        std::string out = "\\x";
        for (auto byte : blob) {
            out += hex[byte >> 4];
            out += hex[byte & 15];
        }
        return out;
    }

    soci::statement statement_;
    std::deque<BoundValue> values_;
    std::string sql_;
};

[[noreturn]] void rethrow(Connection& c, const std::exception& e, const std::string& context) {
    std::string message = trimmed(e.what());
    // SOCI prefixes the server's text with its own words; keep the server's.
    for (const char* prefix : {"Cannot execute query. ", "Cannot prepare statement. ", "sqlite3_statement_backend::prepare: ",
                               "sqlite3_statement_backend::loadOne: ", "sqlite3_statement_backend::loadRS: "}) {
        const auto at = message.find(prefix);
        if (at != std::string::npos) message = trimmed(message.substr(at + std::string(prefix).size()));
    }
    if (const auto* dbError = dynamic_cast<const DbError*>(&e)) throw *dbError;
    ErrorCategory category = classifyDatabaseMessage(message);
    if (c.backend() == Backend::PostgreSql && !pgConnectionOk(c)) category = ErrorCategory::Connection;
    throw DbError(category, message, context);
}

}  // namespace

void Query::open() {
    close();
    refreshParams();
    const std::string source = sql();
    std::lock_guard<std::recursive_mutex> guard(connection_->lock());
    try {
        const auto plan = connection_->plan(source);
        const auto& statements = plan->statements;
        if (statements.empty()) throw DbError(ErrorCategory::Syntax, "Comando vazio", source);
        for (std::size_t k = 0; k + 1 < statements.size(); ++k) {
            NativeStatement prior(*connection_, statements[k], params_, source);
            prior.statement().prepare(prior.sql(), soci::details::st_one_time_query);
            prior.statement().define_and_bind();
            prior.statement().execute(true);
        }
        NativeStatement native(*connection_, statements.back(), params_, source);
        soci::row row;
        native.statement().exchange(soci::into(row));
        native.statement().prepare(native.sql(), soci::details::st_one_time_query);
        native.statement().define_and_bind();
        bool more = native.statement().execute(true);
        std::vector<soci::data_type> types;
        for (std::size_t i = 0; i < row.size(); ++i) {
            const auto& props = row.get_properties(i);
            labels_.push_back(oracleLabel(props.get_name(), source));
            types.push_back(props.get_data_type());
        }
        while (more) {
            std::vector<Value> values;
            values.reserve(row.size());
            for (std::size_t i = 0; i < row.size(); ++i) values.push_back(readColumn(row, i));
            rows_.push_back(std::move(values));
            more = native.statement().fetch();
        }
        classes_.clear();
        for (std::size_t i = 0; i < types.size(); ++i) {
            ColumnClass cls = classOf(types[i]);
            // SQLite hands computed dates back as text; a column of nothing but date-times is one.
            if (types[i] == soci::dt_string && connection_->backend() == Backend::Sqlite) {
                bool any = false, all = true;
                for (const auto& r : rows_) {
                    if (r[i].isNull()) continue;
                    any = true;
                    if (!isIsoDateTime(r[i].asString())) {
                        all = false;
                        break;
                    }
                }
                if (any && all) {
                    cls = ColumnClass::DateTime;
                    for (auto& r : rows_)
                        if (!r[i].isNull()) r[i] = Value(*TDateTime::parse(r[i].asString()));
                }
            }
            classes_.push_back(cls);
        }
    } catch (const std::exception& e) {
        labels_.clear();
        rows_.clear();
        classes_.clear();
        rethrow(*connection_, e, source);
    }
    open_ = true;
    cursor_ = 0;
}

long long Query::execute() {
    close();
    refreshParams();
    const std::string source = sql();
    std::lock_guard<std::recursive_mutex> guard(connection_->lock());
    long long affected = 0;
    try {
        const auto plan = connection_->plan(source);
        for (const auto& statement : plan->statements) {
            NativeStatement native(*connection_, statement, params_, source);
            native.statement().prepare(native.sql(), soci::details::st_one_time_query);
            native.statement().define_and_bind();
            native.statement().execute(true);
            const long long n = native.statement().get_affected_rows();
            if (n > 0) affected += n;
        }
    } catch (const std::exception& e) {
        rethrow(*connection_, e, source);
    }
    return affected;
}

void Query::close() {
    open_ = false;
    labels_.clear();
    classes_.clear();
    rows_.clear();
    cursor_ = 0;
}

bool Query::eof() const { return cursor_ >= rows_.size(); }
bool Query::bof() const { return cursor_ == 0; }
void Query::first() { cursor_ = 0; }
void Query::next() {
    if (cursor_ < rows_.size()) ++cursor_;
}
std::size_t Query::recordCount() const { return rows_.size(); }
std::size_t Query::recNo() const { return cursor_; }
void Query::moveTo(std::size_t row) { cursor_ = std::min(row, rows_.size()); }

std::size_t Query::fieldCount() const { return labels_.size(); }
const std::string& Query::fieldLabel(std::size_t index) const { return labels_.at(index); }
ColumnClass Query::columnClass(std::size_t index) const { return classes_.at(index); }

int Query::fieldIndex(const std::string& label) const {
    for (std::size_t i = 0; i < labels_.size(); ++i)
        if (sameName(labels_[i], label)) return static_cast<int>(i);
    return -1;
}

const Value& Query::field(const std::string& label) const {
    const int index = fieldIndex(label);
    if (index < 0) throw DbError(ErrorCategory::NoData, "Campo '" + label + "' não encontrado", sql());
    return field(static_cast<std::size_t>(index));
}

const Value& Query::field(std::size_t index) const {
    static const Value nullValue = Value::null();
    if (!open_) throw DbError(ErrorCategory::NoData, "Consulta fechada", sql());
    if (index >= labels_.size())
        throw DbError(ErrorCategory::NoData, "Campo " + std::to_string(index) + " não existe", sql());
    if (cursor_ >= rows_.size()) return nullValue;  // at end: fields read as null
    return rows_[cursor_][index];
}

}  // namespace kirva::db
