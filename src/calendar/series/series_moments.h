#pragma once

#include "calendar/series/series.h"

#include <vector>

namespace velloran {

class TimeZones;

// The occurrences of a series that start from `from` to `to` (moments, inclusive), in time
// order: its DTSTART, what its rules and RDATEs make, less its EXDATEs. A rule's COUNT counts
// DTSTART as its first occurrence, whether the rule makes it or not. A rule without COUNT or
// UNTIL stops at ruleEnd. At most the budget's maxMoments earliest are kept; when there were
// more, the budget is marked cut.
void seriesMoments(const Series &series, TimeZones &zones, qint64 from, qint64 to, qint64 ruleEnd,
                   WalkBudget &budget, std::vector<SeriesMoment> &out);

}  // namespace velloran
