#pragma once

#include "calendar/calendar_lines.h"

#include <QString>

namespace velloran {

// The calendar's own name: the X-WR-CALNAME that calendar services write before the first
// component, its escapes decoded; empty without one.
QString calendarName(const CalendarLines &lines);

}  // namespace velloran
