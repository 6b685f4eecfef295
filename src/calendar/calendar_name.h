#pragma once

#include "calendar/calendar_lines.h"

#include <QString>

namespace velloran {

// The calendar's own name: the X-WR-CALNAME that calendar services write before the first
// component, its escapes decoded; empty without one.
QString calendarName(const CalendarLines &lines);

// What a body fetched from the web holds: a whole calendar (BEGIN:VCALENDAR first, END:VCALENDAR
// last), a web page (a login or error page instead of the calendar), a calendar cut off before
// its end, or something else.
enum class CalendarShape { Whole, WebPage, CutOff, NotCalendar };
CalendarShape calendarShape(const CalendarLines &lines);

}  // namespace velloran
