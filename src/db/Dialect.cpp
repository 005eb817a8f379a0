/*
 * Picks the SQL rewriter for a backend. Oracle text passes through as a single unchanged
 * statement, while SQLite and PostgreSQL share one template that hands the text to an
 * OracleRewriter built on that backend's spelling. Callers hold only the Dialect interface that
 * create() returns.
 */
#include "db/Dialect.h"

#include "db/dialect/OracleRewriter.h"
#include "db/dialect/PostgresSpelling.h"
#include "db/dialect/SqliteSpelling.h"

namespace kirva::db {

namespace {

// Oracle takes the system's SQL as it is written.
class OracleDialect : public Dialect {
public:
    Backend backend() const override { return Backend::Oracle; }
    std::vector<std::string> rewrite(std::string_view oracleSql) const override {
        return {std::string(oracleSql)};
    }
};

template <typename SpellingType, Backend backendValue>
class RewritingDialect : public Dialect {
public:
    Backend backend() const override { return backendValue; }
    std::vector<std::string> rewrite(std::string_view oracleSql) const override {
        return rewriter_.rewrite(oracleSql);
    }

private:
    // Must stay declared before rewriter_: members are initialised in declaration order, and the
    // rewriter's initialiser takes this object.
    SpellingType spelling_;
    dialect::OracleRewriter rewriter_{spelling_};
};

}  // namespace

std::unique_ptr<Dialect> Dialect::create(Backend backend) {
    switch (backend) {
        case Backend::Sqlite:
            return std::make_unique<RewritingDialect<dialect::SqliteSpelling, Backend::Sqlite>>();
        case Backend::PostgreSql:
            return std::make_unique<RewritingDialect<dialect::PostgresSpelling, Backend::PostgreSql>>();
        case Backend::Oracle:
            return std::make_unique<OracleDialect>();
    }
    return std::make_unique<OracleDialect>();
}

}  // namespace kirva::db
