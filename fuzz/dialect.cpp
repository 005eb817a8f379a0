// The SQL dialect: any text rewrites for SQLite and PostgreSQL without a crash
// or a hang, the same way every time, and a text that SQLite's grammar takes
// as one statement still does so after the rewrite. (PostgreSQL's grammar
// cannot be consulted without a server, so its output is only rewritten.)

#include "db/Dialect.h"

#include <sqlite3.h>

#include <cctype>
#include <memory>

#include "FuzzSupport.h"
#include "db/DbError.h"

namespace {

using kirva::db::Backend;
using kirva::db::DbError;
using kirva::db::Dialect;

// An empty in-memory database: statements are compiled, never run. Unknown
// tables, columns and functions are no grammar faults.
sqlite3* grammarDatabase() {
    static sqlite3* db = [] {
        sqlite3* handle = nullptr;
        if (sqlite3_open_v2(":memory:", &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
            SQLITE_OK)
            std::abort();
        return handle;
    }();
    return db;
}

bool onlyTrivia(const char* tail) {
    std::string_view rest(tail);
    while (!rest.empty()) {
        if (rest.front() == ' ' || rest.front() == '\n' || rest.front() == '\t' || rest.front() == '\r' ||
            rest.front() == ';') {
            rest.remove_prefix(1);
        } else {
            return false;
        }
    }
    return true;
}

enum class Grammar { OneStatement, Refused, Other };

Grammar sqliteGrammar(const std::string& sql) {
    sqlite3_stmt* statement = nullptr;
    const char* tail = nullptr;
    const int rc = sqlite3_prepare_v2(grammarDatabase(), sql.c_str(), static_cast<int>(sql.size() + 1),
                                      &statement, &tail);
    const bool compiled = statement != nullptr;
    sqlite3_finalize(statement);
    if (rc == SQLITE_OK) return compiled && onlyTrivia(tail) ? Grammar::OneStatement : Grammar::Other;
    const std::string message = sqlite3_errmsg(grammarDatabase());
    for (const char* grammarFault : {"syntax error", "unrecognized token", "incomplete input"})
        if (message.find(grammarFault) != std::string::npos) return Grammar::Refused;
    // Names that do not resolve: the grammar took the text.
    return Grammar::OneStatement;
}

// SQLite also reads a string literal as a column alias ("select x 'y'"),
// which Oracle's grammar, and so the rewriter, does not. A text that SQLite
// takes only while its string literals stand where no value may is outside
// the property.
// SQLite also quotes names MySQL's and SQL Server's way (`name`, [name]),
// which Oracle's grammar does not know.
bool quotesOnlyTheOracleWay(const std::string& sql) {
    return sql.find('`') == std::string::npos && sql.find('[') == std::string::npos;
}

// SQLite reads a parameter followed by "(...)" or "::" as one Tcl-style name
// (:a(b) is the parameter ":a(b)"), where Oracle's grammar has no such name.
bool parametersOnlyTheOracleWay(const std::string& sql) {
    for (std::size_t i = 0; i < sql.size(); ++i) {
        if (sql[i] != ':' && sql[i] != '$' && sql[i] != '@' && sql[i] != '#') continue;
        std::size_t end = i + 1;
        while (end < sql.size() && (std::isalnum(static_cast<unsigned char>(sql[end])) || sql[end] == '_' ||
                                    static_cast<unsigned char>(sql[end]) >= 0x80))
            ++end;
        if (end > i + 1 && end < sql.size() && (sql[end] == '(' || sql.compare(end, 2, "::") == 0))
            return false;
    }
    return true;
}

// SQLite also takes "?", "?NNN", "$name", "@name" and "#name" as parameters,
// which Oracle's grammar does not know: "$" and "#" stand only inside an
// Oracle name, "@" only after one (a database link). SQLite reads "select ?v"
// as a parameter labelled v, the rewriter as text it has no word for. SQLite
// reads "$" inside a name as part of it, but "#" and "@" start a parameter
// wherever they stand: "select#a - b" is a parameter minus b to SQLite and
// one Oracle-style name minus b to the rewriter. Inside a string literal or a
// quoted name these characters are Oracle's too.
bool noSqliteOnlyParameters(const std::string& sql) {
    const auto inName = [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$' ||
               static_cast<unsigned char>(c) >= 0x80;
    };
    char quote = 0;
    for (std::size_t i = 0; i < sql.size(); ++i) {
        const char c = sql[i];
        if (quote != 0) {
            if (c == quote) quote = 0;  // a doubled quote closes and reopens: same result
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == '?' || c == '@' || c == '#' || (c == '$' && (i == 0 || !inName(sql[i - 1])))) {
            return false;
        }
    }
    return true;
}

bool stringsOnlyAsValues(const std::string& sql) {
    std::string valuesOnly;
    for (std::size_t i = 0; i < sql.size(); ++i) {
        if (sql[i] != '\'') {
            valuesOnly += sql[i];
            continue;
        }
        std::size_t end = i + 1;
        while (end < sql.size() && !(sql[end] == '\'' && (end + 1 >= sql.size() || sql[end + 1] != '\'')))
            end += sql[end] == '\'' ? 2 : 1;
        valuesOnly += " 0 ";
        i = end;
    }
    return sqliteGrammar(valuesOnly) == Grammar::OneStatement;
}

struct Outcome {
    std::vector<std::string> statements;
    bool refused = false;
};

Outcome rewrite(const Dialect& dialect, std::string_view sql) {
    try {
        return {dialect.rewrite(sql), false};
    } catch (const DbError&) {
        return {{}, true};
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using kirva::fuzz::check;
    static const std::unique_ptr<Dialect> sqlite = Dialect::create(Backend::Sqlite);
    static const std::unique_ptr<Dialect> postgresql = Dialect::create(Backend::PostgreSql);
    const std::string sql(kirva::fuzz::asText(data, size));
    if (sql.find('\0') != std::string::npos) return 0;  // statement texts are C strings on every backend

    const Outcome forSqlite = rewrite(*sqlite, sql);
    const Outcome forPostgresql = rewrite(*postgresql, sql);
    const Outcome again = rewrite(*sqlite, sql);
    check(again.refused == forSqlite.refused && again.statements == forSqlite.statements,
          "the SQLite rewrite differs between two runs");

    if (forSqlite.refused || !quotesOnlyTheOracleWay(sql) || !parametersOnlyTheOracleWay(sql) ||
        !noSqliteOnlyParameters(sql) || sqliteGrammar(sql) != Grammar::OneStatement ||
        !stringsOnlyAsValues(sql))
        return 0;
    for (const std::string& statement : forSqlite.statements)
        check(sqliteGrammar(statement) == Grammar::OneStatement,
              "SQLite's grammar took the text but not its rewrite:\n" + sql + "\n->\n" + statement + "\n" +
                  sqlite3_errmsg(grammarDatabase()));
    (void)forPostgresql;
    return 0;
}
