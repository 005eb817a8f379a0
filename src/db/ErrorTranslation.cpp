#include "db/ErrorTranslation.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "text/Text.h"

namespace kirva::db {

ErrorCategory classifyDatabaseMessage(const std::string& message) {
    const std::string m = text::toLower(message);
    static const std::pair<const char*, ErrorCategory> patterns[] = {
        {"server closed the connection", ErrorCategory::Connection},
        {"no connection to the server", ErrorCategory::Connection},
        {"connection to server", ErrorCategory::Connection},
        {"could not connect", ErrorCategory::Connection},
        {"unable to open database", ErrorCategory::Connection},
        {"terminating connection", ErrorCategory::Connection},
        {"database is locked", ErrorCategory::Busy},
        {"database table is locked", ErrorCategory::Busy},
        {"banco de dados ocupado", ErrorCategory::Busy},
        {"syntax error", ErrorCategory::Syntax},
        {"no such table", ErrorCategory::Syntax},
        {"no such column", ErrorCategory::Syntax},
        {"no such function", ErrorCategory::Syntax},
        {"does not exist", ErrorCategory::Syntax},
        {"unique constraint", ErrorCategory::Constraint},
        {"duplicate key", ErrorCategory::Constraint},
        {"foreign key", ErrorCategory::Constraint},
        {"not null constraint", ErrorCategory::Constraint},
        {"not-null constraint", ErrorCategory::Constraint},
        {"violates", ErrorCategory::Constraint},
        {"permission denied", ErrorCategory::Constraint},
        {"invalid input syntax", ErrorCategory::Conversion},
        {"out of range", ErrorCategory::Conversion},
        {"bind message supplies", ErrorCategory::Parameter},
    };
    for (const auto& [pattern, category] : patterns)
        if (m.find(pattern) != std::string::npos) return category;
    return ErrorCategory::Other;
}

}  // namespace kirva::db
