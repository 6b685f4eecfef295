#pragma once

namespace velloran {

// What a file or a body fetched from the web holds, by one rule for both: a whole calendar (a
// BEGIN:VCALENDAR line, normally the first, and END:VCALENDAR last), a web page (a login or error
// page, an HTML file), a calendar cut off before its end (written or sent only in part), or
// something else (a text file, a picture, text in an encoding that is not read).
enum class CalendarShape { Whole, WebPage, CutOff, NotCalendar };

}  // namespace velloran
