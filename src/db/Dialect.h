#pragma once
// Rewrites the system's Oracle-style SQL for the backend just before it runs.
// The source text is never changed; an Oracle backend would take it as is.
//
// Naming on the backends:
//  - PostgreSQL: schemas are real (kirva, kirva_pcp, ...); a package routine
//    schema.package.routine becomes the function schema.package__routine(...);
//    a package variable schema.package.var is the custom setting
//    "schema.package__var"; seq.NEXTVAL becomes nextval('seq').
//  - SQLite: a schema-qualified object schema.object becomes schema__object
//    (tables, views, sequences and functions alike); a package routine
//    schema.package.routine becomes schema__package__routine(...); seq.NEXTVAL
//    becomes kirva_nextval('schema__seq').
// Named parameters (:name) pass through untouched.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kirva::db {

enum class Backend { Sqlite, PostgreSql, Oracle };

class Dialect {
public:
    virtual ~Dialect() = default;
    virtual Backend backend() const = 0;

    // One Oracle-style statement, or a BEGIN ... END; block of simple statements,
    // becomes the backend statements that have the same effect, run in order.
    // Throws DbError(Unsupported) for a construct the backend cannot express.
    virtual std::vector<std::string> rewrite(std::string_view oracleSql) const = 0;

    static std::unique_ptr<Dialect> create(Backend backend);
};

}  // namespace kirva::db
