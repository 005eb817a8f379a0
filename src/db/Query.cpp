/*
 * Runs one SQL text with named parameters and holds the rows it returns in memory under a cursor.
 * The text is kept as lines; the parameter list is rebuilt from it when it has changed, and bind()
 * converts values into that list. open() and execute() both take the connection, hold its lock,
 * obtain the statement plan, bind each statement and run it on the backend. open() keeps the rows
 * of the last statement, while execute() adds up affected counts. Failures while running leave
 * through rethrow() as DbError.
 */
#include "db/Query.h"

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
#include "db/StatementProbe.h"
#include "db/StatementRunner.h"
#include "db/postgresql/PgState.h"
#include "text/Text.h"

namespace kirva::db {

namespace {

// Oracle reports an unquoted label in upper case and a quoted one as written.
std::string oracleLabel(const std::string& backendLabel, const std::string& oracleSql) {
    // The quoted form is looked for anywhere in the source text: with "Nome" in it the label stays
    // Nome, otherwise it becomes NOME.
    if (oracleSql.find("\"" + backendLabel + "\"") != std::string::npos) return backendLabel;
    return text::toUpper(backendLabel);
}

// The statement's first non-blank line, shortened, to name it in a message.
std::string firstLine(const std::string& sql) {
    std::string line = text::trimmed(sql);
    line = line.substr(0, line.find('\n'));
    // 117 bytes plus the three dots keep the result within 120.
    if (line.size() > 120) line = line.substr(0, 117) + "...";
    return text::trimmed(line);
}

}  // namespace

std::vector<std::string> parameterNames(const std::string& sql) {
    std::vector<std::string> names;
    // Names differing only in case count as one parameter, so :ID and a later :id give one entry,
    // spelled ID.
    for (const auto& token : scanParameters(sql))
        if (std::none_of(names.begin(), names.end(),
                         [&](const auto& n) { return text::equalsIgnoringCase(n, token.name); }))
            names.push_back(token.name);
    return names;
}

Query::Query(std::shared_ptr<Connection> connection) : connection_(std::move(connection)) {
    if (!connection_) throw DbError(ErrorCategory::Connection, "Query sem conexão");
}

// The alias is not resolved here; connection_ stays null until current() first runs.
Query::Query(const std::string& databaseAlias) : alias_(databaseAlias) {}

Connection& Query::current() {
    // An alias is looked up again on each call, so the query follows whatever connection the
    // registry gives at that moment.
    if (!alias_.empty()) connection_ = ConnectionRegistry::instance().resolve(alias_);
    return *connection_;
}

Connection& Query::connection() { return current(); }

// Being const, this resolves an alias without storing the result in connection_.
std::shared_ptr<Connection> Query::connectionPtr() const {
    return alias_.empty() ? connection_ : ConnectionRegistry::instance().resolve(alias_);
}

Query::~Query() = default;
Query::Query(Query&&) noexcept = default;
Query& Query::operator=(Query&&) noexcept = default;

// A trailing newline adds no empty line, so "a\nb\n" is stored as a and b and sql() returns
// "a\nb". Blank lines in the middle are kept.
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
    // An unchanged text needs no new scan. The exception is an empty text while parameters are
    // still listed, which goes through the scan again.
    if (text == paramsSql_ && !(text.empty() && !params_.empty())) return;
    std::vector<Parameter> fresh;
    // Keep the list alive here: the cache may drop or never keep its copy. A
    // query on an alias that has not run yet finds its names without a connection.
    const auto names = connection_ ? connection_->parameterNamesOf(text)
                                   : std::make_shared<const std::vector<std::string>>(parameterNames(text));
    for (const auto& name : *names) {
        Parameter p;
        p.name = name;
        // A parameter keeps its value across edits of the text that still use it.
        const auto old = std::find_if(params_.begin(), params_.end(),
                                      [&](const auto& o) { return text::equalsIgnoringCase(o.name, name); });
        if (old != params_.end()) {
            // Type, value and bound flag carry over, but the name takes the spelling of the new
            // text.
            p = *old;
            p.name = name;
        }
        fresh.push_back(std::move(p));
    }
    // Replacing the vector invalidates references obtained earlier from param() or params(), so
    // they must not be held across a change of the SQL text.
    params_ = std::move(fresh);
    paramsSql_ = text;
}

std::vector<Parameter>& Query::params() {
    refreshParams();
    return params_;
}

bool Query::hasParam(const std::string& name) {
    refreshParams();
    return std::any_of(params_.begin(), params_.end(),
                       [&](const auto& p) { return text::equalsIgnoringCase(p.name, name); });
}

Parameter& Query::param(const std::string& name) {
    refreshParams();
    for (auto& p : params_)
        if (text::equalsIgnoringCase(p.name, name)) return p;
    throw DbError(ErrorCategory::Parameter, "Parâmetro '" + name + "' não encontrado", sql());
}

// Finds the parameter first, so an unknown name throws before anything changes, then stores the
// value converted to the requested type. Returning the query lets binds be chained.
Query& Query::bind(const std::string& name, ParamType type, const Value& v) {
    Parameter& p = param(name);
    p.type = type;
    p.bound = true;
    // A null skips conversion but keeps the type just set, so a typed null can be bound.
    if (v.isNull()) {
        p.value = Value::null();
        return *this;
    }
    try {
        switch (type) {
            case ParamType::Float:
                p.value = Value(v.asDouble());
                break;
            case ParamType::Integer:
                p.value = Value(v.asInteger());
                break;
            case ParamType::String:
                p.value = Value(v.asString());
                break;
            case ParamType::Date:
                p.value = Value(v.asDateTime().datePart());
                break;
            case ParamType::DateTime:
                p.value = Value(v.asDateTime());
                break;
            case ParamType::Blob:
                p.value = Value(v.asBlob());
                break;
            case ParamType::Unknown:
                throw DbError(ErrorCategory::Parameter, "Parâmetro '" + name + "' sem tipo definido");
        }
    } catch (const DbError& e) {
        // Each conversion runs before its assignment, so on failure the earlier value is still in
        // place. Clearing the flag marks the parameter as not holding what was asked for.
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
Query& Query::bindBlob(const std::string& name, const Blob& v) {
    return bind(name, ParamType::Blob, Value(v));
}
Query& Query::bindNull(const std::string& name, ParamType type) { return bind(name, type, Value::null()); }

namespace {

// Call it from a catch block: it leaves by throwing a DbError in every case.
[[noreturn]] void rethrow(Connection& c, const std::exception& e, const std::string& context) {
    std::string message = text::trimmed(e.what());
    // SOCI prefixes the server's text with its own words; keep the server's.
    for (const char* prefix :
         {"Cannot execute query. ", "Cannot prepare statement. ", "sqlite3_statement_backend::prepare: ",
          "sqlite3_statement_backend::loadOne: ", "sqlite3_statement_backend::loadRS: "}) {
        const auto at = message.find(prefix);
        // Anything ahead of the prefix goes too: "Cannot execute query. ERROR: x" becomes "ERROR:
        // x". Prefixes are tried in turn on the already shortened text.
        if (at != std::string::npos) message = text::trimmed(message.substr(at + std::string(prefix).size()));
    }
    // A DbError already carries its category, context and code, so it goes on with its own
    // message; the shortened one serves other exceptions.
    if (const auto* dbError = dynamic_cast<const DbError*>(&e)) throw *dbError;
    // No database code reached here: a failure of the client or of the layer.
    ErrorCategory category = ErrorCategory::Other;
    // The backend test comes first so that the PostgreSQL connection check is never made on
    // another backend.
    if (c.backend() == Backend::PostgreSql && !pgConnectionOk(c)) category = ErrorCategory::Connection;
    throw DbError(category, message, context);
}

}  // namespace

// Closing first means a failed open leaves no old rows behind. current() must precede
// refreshParams(), which uses the connection if there is one, and both run outside the try block,
// so their errors pass on untouched.
void Query::open() {
    close();
    current();
    refreshParams();
    const std::string source = sql();
    // Held until the method returns, so the statements of one text run as a unit against other
    // holders of this lock. Being recursive, it can be taken again by the same thread.
    std::lock_guard<std::recursive_mutex> guard(connection_->lock());
    try {
        probeStatement(*connection_, source);
        const auto plan = connection_->plan(source);
        const auto& statements = plan->statements;
        if (statements.empty()) throw DbError(ErrorCategory::Syntax, "Comando vazio", source);
        // Opening reads: a statement that changes data goes through execute(), so
        // a text meant to fetch a label's data can never change the database.
        if (!plan->query)
            throw DbError(ErrorCategory::Syntax, "O comando não é uma consulta: " + firstLine(source),
                          source);
        // Each pass overwrites the result, so only the last statement supplies rows. With three
        // statements, k = 2 is the one run with last set to true.
        ResultSet result;
        for (std::size_t k = 0; k < statements.size(); ++k) {
            const bool last = k + 1 == statements.size();
            const BoundText text = bindPlaceholders(statements[k], params_, connection_->backend(), source);
            result = connection_->backend() == Backend::Sqlite
                         ? runSqlite(*connection_, text, last, keepStatement_)
                         : runPostgres(*connection_, text, last, keepStatement_);
        }
        // The original source is passed, not the rewritten statement, because its quotes decide
        // the case of the label.
        for (const auto& label : result.labels) labels_.push_back(oracleLabel(label, source));
        classes_ = std::move(result.classes);
        rows_ = std::move(result.rows);
    } catch (const std::exception& e) {
        labels_.clear();
        rows_.clear();
        classes_.clear();
        rethrow(*connection_, e, source);
    }
    // Set only after everything has succeeded; after an exception the query still counts as
    // closed, as close() left it.
    open_ = true;
    cursor_ = 0;
}

// Drops any open result, runs every statement of the plan in order and returns the total affected.
// Rows a statement may return are not kept.
long long Query::execute() {
    close();
    current();
    refreshParams();
    const std::string source = sql();
    std::lock_guard<std::recursive_mutex> guard(connection_->lock());
    long long affected = 0;
    try {
        probeStatement(*connection_, source);
        const auto plan = connection_->plan(source);
        for (const auto& statement : plan->statements) {
            const BoundText text = bindPlaceholders(statement, params_, connection_->backend(), source);
            const ResultSet result = connection_->backend() == Backend::Sqlite
                                         ? runSqlite(*connection_, text, false, keepStatement_)
                                         : runPostgres(*connection_, text, false, keepStatement_);
            // Counts of zero or below are left out of the total: 3, -1 and 2 give 5.
            if (result.affected > 0) affected += result.affected;
        }
    } catch (const std::exception& e) {
        rethrow(*connection_, e, source);
    }
    return affected;
}

// The SQL text and the bound parameters stay, so the query can be opened again without binding
// anew.
void Query::close() {
    open_ = false;
    labels_.clear();
    classes_.clear();
    rows_.clear();
    cursor_ = 0;
}

// The cursor runs from 0 to the row count, the latter meaning past the end. With no rows eof() and
// bof() are both true.
bool Query::eof() const { return cursor_ >= rows_.size(); }
bool Query::bof() const { return cursor_ == 0; }
void Query::first() { cursor_ = 0; }
void Query::next() {
    if (cursor_ < rows_.size()) ++cursor_;
}
std::size_t Query::recordCount() const { return rows_.size(); }
std::size_t Query::recNo() const { return cursor_; }
// A row beyond the end is clamped to the past-the-end position: moveTo(10) on three rows gives 3,
// where eof() is true.
void Query::moveTo(std::size_t row) { cursor_ = std::min(row, rows_.size()); }

std::size_t Query::fieldCount() const { return labels_.size(); }
// An index out of range throws std::out_of_range here, not DbError as field() does.
const std::string& Query::fieldLabel(std::size_t index) const { return labels_.at(index); }
ColumnClass Query::columnClass(std::size_t index) const { return classes_.at(index); }

// Ignores case and returns the first match, so with duplicate labels the later columns can be read
// only by index.
int Query::fieldIndex(const std::string& label) const {
    for (std::size_t i = 0; i < labels_.size(); ++i)
        if (text::equalsIgnoringCase(labels_[i], label)) return static_cast<int>(i);
    return -1;
}

const Value& Query::field(const std::string& label) const {
    const int index = fieldIndex(label);
    if (index < 0) throw DbError(ErrorCategory::NoData, "Campo '" + label + "' não encontrado", sql());
    return field(static_cast<std::size_t>(index));
}

const Value& Query::field(std::size_t index) const {
    // Static because the method returns a reference, which must outlive the call.
    static const Value nullValue = Value::null();
    if (!open_) throw DbError(ErrorCategory::NoData, "Consulta fechada", sql());
    if (index >= labels_.size())
        throw DbError(ErrorCategory::NoData, "Campo " + std::to_string(index) + " não existe", sql());
    if (cursor_ >= rows_.size()) return nullValue;  // at end: fields read as null
    // The reference points into rows_, so it is valid only until the query is closed, reopened or
    // executed.
    return rows_[cursor_][index];
}

}  // namespace kirva::db
