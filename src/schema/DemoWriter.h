#pragma once
// Writes the demo plant's rows through the data layer, in Oracle-style SQL with
// bound parameters, exactly as the library's own statements travel.

#include <memory>
#include <string>
#include <vector>

#include "db/Connection.h"
#include "db/Query.h"
#include "db/Value.h"

namespace kirva::schema::demo {

struct Column {
    std::string name;
    db::ParamType type;
    db::Value value;
};

inline Column number(std::string name, double value) {
    return {std::move(name), db::ParamType::Float, value};
}
inline Column text(std::string name, std::string value) {
    return {std::move(name), db::ParamType::String, std::move(value)};
}
inline Column dateTime(std::string name, db::TDateTime value) {
    return {std::move(name), db::ParamType::DateTime, value};
}
inline Column blob(std::string name, db::Blob value) {
    return {std::move(name), db::ParamType::Blob, std::move(value)};
}
inline Column nullNumber(std::string name) {
    return {std::move(name), db::ParamType::Float, db::Value::null()};
}

class DemoWriter {
public:
    explicit DemoWriter(db::Connection& connection);

    // Next value of a sequence, by its Oracle name ("kirva_pcp.sq_pre_etiqueta").
    double next(const std::string& sequence);
    void insert(const std::string& table, const std::vector<Column>& columns);
    long long execute(const std::string& sql, const std::vector<Column>& parameters);
    double count(const std::string& table);

    db::TDateTime today() const { return today_; }  // the server's date at midnight
    db::TDateTime todayAt(int hour, int minute) const;
    db::TDateTime daysFromToday(int days) const;
    std::string user() const { return connection_->sessionUser(); }
    std::shared_ptr<db::Connection> connection() const { return connection_; }

private:
    std::shared_ptr<db::Connection> connection_;
    db::TDateTime today_;
};

}  // namespace kirva::schema::demo
