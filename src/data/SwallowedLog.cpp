/*
 * Routes swallowed-error reports to a Qt logging category for the lifetime of an object.
 */
#include "data/SwallowedLog.h"

namespace kirva::data {

Q_LOGGING_CATEGORY(swallowedLog, "kirva.swallowed")

SwallowedLog::SwallowedLog()
    : previous_(db::setSwallowedSink([](const db::SwallowedError& report) {
          // The third argument is a separator, printed only when there is a server code.
          qCWarning(swallowedLog, "%s: %s%s%s", report.statement.c_str(), report.category.c_str(),
                    report.serverCode.empty() ? "" : " ", report.serverCode.c_str());
      })) {}

// Restores the sink found at construction, so nested instances must end in reverse order.
SwallowedLog::~SwallowedLog() { db::setSwallowedSink(std::move(previous_)); }

}  // namespace kirva::data
