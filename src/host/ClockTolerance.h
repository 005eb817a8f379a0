#pragma once
// The clock check of the modal overview: the server's date and time may differ
// from the workstation's by 0.125 day (exactly 3 hours) either way, bounds
// included. The difference is taken in whole milliseconds, so a server exactly
// 3 hours off passes even when the day counts carry rounding in their last bit.

#include "db/Value.h"

namespace kirva::host {

inline constexpr double kClockToleranceDays = 0.125;

bool clockWithinTolerance(db::TDateTime server, db::TDateTime local);

// The workstation's clock as a TDateTime (local time, milliseconds).
db::TDateTime localClock();

}  // namespace kirva::host
