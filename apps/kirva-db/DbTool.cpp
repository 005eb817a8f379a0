/*
 * Turns a command line into one of two database jobs: creating the schema, with demo data if
 * asked, or running a single statement and printing its result. The arguments are first parsed
 * into one options value, and no connection is opened unless that succeeds. The chosen job then
 * opens its own connection and writes its results to the output stream. Failures travel as
 * exceptions to the entry point, which prints them to the error stream. The exit code is 2 when
 * parsing gives no options, 1 when a job throws and 0 otherwise.
 */
#include "DbTool.h"

#include <cctype>
#include <chrono>
#include <iostream>
#include <optional>

#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "schema/Schema.h"
#include "text/Text.h"

namespace kirva::tools {

namespace {

const char* kUsage =
    "usage:\n"
    "  kirva-db init --database URL [--demo] [--reset]\n"
    "  kirva-db sql --database URL [--user NAME] [--param NAME=TYPE:VALUE]... \"STATEMENT\"\n"
    "URL: sqlite:PATH or postgresql://... ; TYPE: text, int, float, date, datetime\n";

struct Options {
    std::string command;
    std::string database;
    std::string user;
    bool demo = false;
    bool reset = false;
    std::vector<std::string> params;
    std::vector<std::string> positional;
};

// Walks the arguments once. Options may stand before or after the command, since the first bare
// word becomes the command and later ones are kept as positionals. An empty result tells the
// caller to stop, and that includes --help, which therefore also ends in exit code 2.
std::optional<Options> parse(const std::vector<std::string>& args, std::ostream& err) {
    Options o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves i onto the value, so the loop does not read it again as an option. The next
        // argument is taken whatever it looks like, even if it starts with dashes.
        auto needValue = [&](std::string& target) {
            if (i + 1 >= args.size()) {
                err << "kirva-db: " << a << " requires a value\n";
                return false;
            }
            target = args[++i];
            return true;
        };
        if (a == "--database") {
            if (!needValue(o.database)) return std::nullopt;
        } else if (a == "--user") {
            if (!needValue(o.user)) return std::nullopt;
        } else if (a == "--param") {
            std::string p;
            if (!needValue(p)) return std::nullopt;
            o.params.push_back(p);
        } else if (a == "--demo") {
            o.demo = true;
        } else if (a == "--reset") {
            o.reset = true;
        } else if (a == "--help" || a == "-h") {
            err << kUsage;
            return std::nullopt;
        } else if (a.rfind("--", 0) == 0) {
            err << "kirva-db: unknown option " << a << "\n" << kUsage;
            return std::nullopt;
        } else if (o.command.empty()) {
            o.command = a;
        } else {
            o.positional.push_back(a);
        }
    }
    if (o.command != "init" && o.command != "sql") {
        err << kUsage;
        return std::nullopt;
    }
    if (o.database.empty()) {
        err << "kirva-db: --database URL is required\n" << kUsage;
        return std::nullopt;
    }
    return o;
}

// "NAME=TYPE:VALUE" bound on the query; throws DbError naming what is wrong.
void bindParam(db::Query& q, const std::string& option) {
    const auto eq = option.find('=');
    // The search starts at the equals sign, so a colon inside the name does not count, and the
    // first colon after it ends the type. "d=datetime:2024-01-02 10:30:00" gives name d, type
    // datetime and value "2024-01-02 10:30:00".
    const auto colon = option.find(':', eq == std::string::npos ? 0 : eq);
    if (eq == std::string::npos || eq == 0 || colon == std::string::npos)
        throw db::DbError(db::ErrorCategory::Parameter, "parameter '" + option + "' is not NAME=TYPE:VALUE");
    const std::string name = option.substr(0, eq);
    const std::string type = option.substr(eq + 1, colon - eq - 1);
    const std::string value = option.substr(colon + 1);
    if (type == "text") {
        q.bindString(name, value);
    } else if (type == "int") {
        // The number is handed over as text; only the parameter type says what it is, and its form
        // is not checked here.
        q.bind(name, db::ParamType::Integer, db::Value(value));
    } else if (type == "float") {
        q.bind(name, db::ParamType::Float, db::Value(value));
    } else if (type == "date" || type == "datetime") {
        // Both types share one parser and differ only in the parameter type bound below, so a time
        // given with "date" is not refused here.
        const auto t = db::TDateTime::parse(value);
        if (!t)
            throw db::DbError(db::ErrorCategory::Conversion,
                              "parameter '" + name + "': '" + value +
                                  "' is not a date (dd/mm/yyyy or YYYY-MM-DD, optional HH:MM:SS)");
        q.bind(name, type == "date" ? db::ParamType::Date : db::ParamType::DateTime, db::Value(*t));
    } else {
        throw db::DbError(db::ErrorCategory::Parameter, "parameter '" + name + "': unknown type '" + type +
                                                            "' (text, int, float, date, datetime)");
    }
}

// Tells by the first word whether rows are to be expected. Blanks and opening parentheses are
// skipped, so "(select 1)" counts as a query, while an empty statement does not.
bool isQuery(const db::Query& q) {
    std::string s = q.sql();
    const auto b = s.find_first_not_of(" \t\r\n(");
    if (b == std::string::npos) return false;
    const std::string_view head = std::string_view(s).substr(b);
    return text::startsWithIgnoringCase(head, "SELECT") || text::startsWithIgnoringCase(head, "WITH");
}

int runSql(const Options& o, std::ostream& out) {
    if (o.positional.size() != 1)
        throw db::DbError(db::ErrorCategory::Syntax, "exactly one statement is expected");
    db::ConnectOptions options;
    options.user = o.user;
    auto connection = db::Connection::open(o.database, options);
    db::Query q(connection);
    q.setSql(o.positional[0]);
    for (const auto& p : o.params) bindParam(q, p);
    if (!isQuery(q)) {
        out << q.execute() << "\n";
        return 0;
    }
    q.open();
    // Prints tab-separated text, the labels first and then one line per row. The index test puts
    // the tab before each field except the first.
    for (std::size_t i = 0; i < q.fieldCount(); ++i) out << (i ? "\t" : "") << q.fieldLabel(i);
    out << "\n";
    for (q.first(); !q.eof(); q.next()) {
        for (std::size_t i = 0; i < q.fieldCount(); ++i) out << (i ? "\t" : "") << q.field(i).asString();
        out << "\n";
    }
    return 0;
}

int runInit(const Options& o, std::ostream& out) {
    db::ConnectOptions options;
    options.user = o.user;
    auto connection = db::Connection::open(o.database, options);
    // The clock starts once the connection is open, so the time reported covers the schema and the
    // demo data only.
    const auto start = std::chrono::steady_clock::now();
    schema::installSchema(*connection, o.reset);
    if (o.demo) schema::installDemoPlant(*connection);
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    out << "schema created" << (o.demo ? " with the demo plant" : "") << " in " << ms.count() << " ms\n";
    return 0;
}

}  // namespace

int runDbTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const auto options = parse(args, err);
    if (!options) return 2;
    try {
        // Parsing has already refused other commands, so whatever is not "init" is "sql" here.
        return options->command == "init" ? runInit(*options, out) : runSql(*options, out);
    } catch (const std::exception& e) {
        err << e.what() << "\n";
        return 1;
    }
}

}  // namespace kirva::tools
