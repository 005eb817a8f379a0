#pragma once
// Every failure of the data-access layer: a category, the message (the
// database's own text where there is one) and the context it happened in.

#include <stdexcept>
#include <string>

namespace kirva::db {

enum class ErrorCategory {
    Connection,   // cannot connect, or the connection is gone
    Syntax,       // the database rejected the statement text
    Constraint,   // a constraint or permission refused the change
    Parameter,    // unknown, unbound or ill-typed parameter
    Conversion,   // a value that does not convert to the type asked
    NoData,       // a field or row that is not there
    Unsupported,  // a construct the dialect cannot express
    Busy,         // another session holds the database longer than the wait allows
    Other
};

class DbError : public std::runtime_error {
public:
    DbError(ErrorCategory category, const std::string& message, std::string context = {},
            std::string serverCode = {})
        : std::runtime_error(message),
          category_(category),
          context_(std::move(context)),
          serverCode_(std::move(serverCode)) {}

    ErrorCategory category() const { return category_; }
    // The statement or operation in progress (never holds bound values).
    const std::string& context() const { return context_; }
    // The database's own code for the failure: the SQLSTATE on PostgreSQL,
    // "sqlite:" and the extended result code on SQLite; empty when the layer
    // itself refused (a parameter, the dialect) or the client failed.
    const std::string& serverCode() const { return serverCode_; }

private:
    ErrorCategory category_;
    std::string context_;
    std::string serverCode_;
};

}  // namespace kirva::db
