#pragma once
// The logging category "kirva.swallowed": errors the library goes on without
// (db/Swallowed.h), one warning each with the statement's name, the error's
// category and the database's code. Enable or silence it with Qt's logging
// rules (QT_LOGGING_RULES="kirva.swallowed=false").

#include <QLoggingCategory>

#include "db/Swallowed.h"

namespace kirva::data {

Q_DECLARE_LOGGING_CATEGORY(swallowedLog)

// Sends the reports to the category while it lives; the previous sink returns after.
class SwallowedLog {
public:
    SwallowedLog();
    ~SwallowedLog();
    SwallowedLog(const SwallowedLog&) = delete;
    SwallowedLog& operator=(const SwallowedLog&) = delete;

private:
    db::SwallowedSink previous_;
};

}  // namespace kirva::data
