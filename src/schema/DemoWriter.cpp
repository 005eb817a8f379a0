/*
 * Runs the SQL that fills the demo plant, each statement in its own Query on one shared
 * connection. Insert builds its text from the column list, and execute binds that same list by
 * name. Dates count from the database's current day.
 */
#include "schema/DemoWriter.h"

namespace kirva::schema::demo {

DemoWriter::DemoWriter(db::Connection& connection) : connection_(db::Connection::adopt(&connection)) {
    db::Query q(connection_);
    q.setSql("SELECT TRUNC(SYSDATE) HOJE FROM DUAL");
    q.open();
    // Read once, so all steps share one day even if midnight passes meanwhile.
    today_ = q.field("HOJE").asDateTime().datePart();
}

double DemoWriter::next(const std::string& sequence) {
    db::Query q(connection_);
    q.setSql("SELECT " + sequence + ".NEXTVAL ID FROM DUAL");
    q.open();
    return q.field("ID").asDouble();
}

void DemoWriter::insert(const std::string& table, const std::vector<Column>& columns) {
    std::string names, values;
    for (const auto& c : columns) {
        names += (names.empty() ? "" : ", ") + c.name;
        // Columns a and b give (a, b) and (:a, :b).
        values += (values.empty() ? ":" : ", :") + c.name;
    }
    execute("INSERT INTO " + table + " (" + names + ") VALUES (" + values + ")", columns);
}

long long DemoWriter::execute(const std::string& sql, const std::vector<Column>& parameters) {
    db::Query q(connection_);
    q.setSql(sql);
    for (const auto& p : parameters) {
        if (p.value.isNull())
            q.bindNull(p.name, p.type);
        else
            q.bind(p.name, p.type, p.value);
    }
    return q.execute();
}

double DemoWriter::count(const std::string& table) {
    db::Query q(connection_);
    q.setSql("SELECT COUNT(*) QUANTIDADE FROM " + table);
    q.open();
    return q.field("QUANTIDADE").asDouble();
}

db::TDateTime DemoWriter::todayAt(int hour, int minute) const {
    // For 7:30 this adds 450/1440, or 0.3125 of a day; minutes above 59 carry over.
    return db::TDateTime{today_.days + (hour * 60 + minute) / 1440.0};
}

db::TDateTime DemoWriter::daysFromToday(int days) const { return db::TDateTime{today_.days + days}; }

}  // namespace kirva::schema::demo
