#pragma once

struct icalrecurrencetype;

namespace velloran {

// libical picks BYSETPOS only in rules of months and years, from the days that each month or
// year of the rule has (its times of day aside). A position beyond every such set never matches,
// and libical looks for it month by month up to the year 20000 inside one call. This keeps the
// positions that some month's or year's set can reach, judged by the most days the rule's parts
// can give one; false when the rule had positions and none is left, so that it makes nothing.
bool keepReachablePositions(icalrecurrencetype &rule);

}  // namespace velloran
