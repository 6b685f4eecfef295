#pragma once

#include "calendar/reading/unfolded_lines.h"

#include <QString>

namespace velloran {

// The calendar's own name: the X-WR-CALNAME that calendar services write before the first
// component, its escapes decoded; empty without one.
QString calendarName(const UnfoldedLines &lines);

}  // namespace velloran
