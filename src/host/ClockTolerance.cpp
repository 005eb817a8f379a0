/*
 * Compares two clocks in whole milliseconds and reads the local one.
 */
#include "host/ClockTolerance.h"

#include <QDateTime>
#include <cmath>
#include <cstdlib>

namespace kirva::host {

bool clockWithinTolerance(db::TDateTime server, db::TDateTime local) {
    constexpr double kMsPerDay = 86400000.0;
    const long long difference = std::llround((server.days - local.days) * kMsPerDay);
    // The limit is 0.125 * 86400000 = 10800000 ms: that difference passes and 10800001 fails,
    // whichever clock is ahead.
    return std::llabs(difference) <= std::llround(kClockToleranceDays * kMsPerDay);
}

db::TDateTime localClock() {
    const QDateTime now = QDateTime::currentDateTime();
    const QDate d = now.date();
    const QTime t = now.time();
    return db::TDateTime::fromParts(d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second(), t.msec());
}

}  // namespace kirva::host
