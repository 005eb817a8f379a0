#pragma once
// One statement with named, typed parameters, run on a connection through its
// dialect. SQL is held as lines (the framework edits lines around its markers).
// A name used several times takes one value. Values are always bound, never
// spliced. Fields are found by label without regard to case; labels come back
// as Oracle reports them (unquoted names upper case, quoted ones as written).

#include <memory>
#include <string>
#include <vector>

#include "db/Connection.h"
#include "db/Value.h"

namespace kirva::db {

enum class ParamType { Unknown, Float, Integer, String, Date, DateTime, Blob };

struct Parameter {
    std::string name;  // as written in the SQL, without the colon
    ParamType type = ParamType::Unknown;
    Value value;  // empty = never set (bound as NULL once a type is set)
    bool bound = false;
};

struct Field {
    std::string label;
    ColumnClass columnClass = ColumnClass::Other;
    Value value;
};

class Query {
public:
    explicit Query(std::shared_ptr<Connection> connection);
    // The alias ("Data_Base" and the like), resolved through ConnectionRegistry
    // each time a statement runs: the query follows the alias to whatever
    // connection it has then (a hand-over, or a login a closed component makes).
    explicit Query(const std::string& databaseAlias);
    ~Query();
    Query(Query&&) noexcept;
    Query& operator=(Query&&) noexcept;

    // SQL text.
    std::vector<std::string>& lines() { return lines_; }
    const std::vector<std::string>& lines() const { return lines_; }
    void setSql(const std::string& text);  // replaces the lines (split on line breaks)
    void addLine(const std::string& line);
    void clearSql();
    std::string sql() const;  // lines joined with "\n"

    // Parameters, discovered from the text (outside quotes and comments).
    std::vector<Parameter>& params();
    Parameter& param(const std::string& name);  // throws DbError(Parameter) when unknown
    bool hasParam(const std::string& name);
    Query& bindFloat(const std::string& name, double v);
    Query& bindInteger(const std::string& name, std::int64_t v);
    Query& bindString(const std::string& name, const std::string& v);
    Query& bindDate(const std::string& name, TDateTime v);
    Query& bindDateTime(const std::string& name, TDateTime v);
    Query& bindBlob(const std::string& name, const Blob& v);
    Query& bindNull(const std::string& name, ParamType type);
    Query& bind(const std::string& name, ParamType type, const Value& v);  // converts v to type

    // Execution. open() runs a query and fetches its rows; execute() runs any
    // other statement and returns the rows affected.
    void open();
    long long execute();
    // Whether the statement is kept prepared on the connection for the next
    // run (the default). A text built once (a filter, a search) need not be.
    void setStatementKept(bool kept) { keepStatement_ = kept; }
    bool statementKept() const { return keepStatement_; }
    void close();
    bool isOpen() const { return open_; }

    // Cursor over the fetched rows.
    bool eof() const;
    bool bof() const;
    void first();
    void next();
    std::size_t recordCount() const;
    std::size_t recNo() const;  // 0-based
    void moveTo(std::size_t row);

    // Fields of the current row.
    std::size_t fieldCount() const;
    const std::string& fieldLabel(std::size_t index) const;
    ColumnClass columnClass(std::size_t index) const;
    int fieldIndex(const std::string& label) const;      // -1 when absent
    const Value& field(const std::string& label) const;  // throws DbError(NoData) when absent
    const Value& field(std::size_t index) const;
    const std::vector<std::vector<Value>>& rows() const { return rows_; }

    Connection& connection();
    std::shared_ptr<Connection> connectionPtr() const;

private:
    void refreshParams();
    Connection& current();  // the alias's connection now, or the fixed one
    std::string alias_;     // empty: the query runs on connection_ only
    std::shared_ptr<Connection> connection_;
    std::vector<std::string> lines_;
    std::vector<Parameter> params_;
    std::string paramsSql_;  // the text params_ were discovered from
    std::vector<std::string> labels_;
    std::vector<ColumnClass> classes_;
    std::vector<std::vector<Value>> rows_;
    std::size_t cursor_ = 0;
    bool open_ = false;
    bool keepStatement_ = true;
};

// Names of the parameters of a statement, in order of first appearance.
std::vector<std::string> parameterNames(const std::string& sql);

}  // namespace kirva::db
