#pragma once

#include "ics_writer.h"

namespace gen {

// Writes the VTIMEZONE blocks and `count` repeating events shaped like the exports of common
// calendar programs: daily and working-day stand-ups, weekly meetings on several days,
// fortnightly ones, monthly ones by position (the last working day, the last Friday, the
// second Tuesday, the first Monday) or day of the month, and all-day birthdays; in
// Europe/Berlin, America/New_York, UTC and an Outlook display-name zone; started before 2026,
// some ended by COUNT or by UNTIL in UTC; with EXDATEs and RECURRENCE-ID overrides (moved
// within the day or to other days, some right after their series, some at the end of the
// file).
void writeSeriesEvents(Writer &w, Rng &rng, long long count);

}  // namespace gen
