/*
 * Finds the calendar's X-WR-CALNAME among the lines that come before its first component and
 * returns it with its escapes decoded and trimmed.
 */
#include "calendar/reading/calendar_name.h"

#include "calendar/reading/property_line.h"

#include <string>

namespace velloran {

namespace {

bool isProperty(QByteArrayView line, QByteArrayView name)
{
    // The name must be followed directly by ":" or ";", so a longer property name that only starts
    // with X-WR-CALNAME is not taken.
    return startsWithNoCase(line, name) && line.size() > name.size() &&
           (line[name.size()] == ':' || line[name.size()] == ';');
}

}  // namespace

QString calendarName(const UnfoldedLines &lines)
{
    QByteArrayView line;
    for (qsizetype offset = 0; lines.nextLine(offset, line);) {
        // BEGIN:VCALENDAR itself is passed over; any other BEGIN ends the search, so a name
        // written inside a component is ignored.
        if (startsWithNoCase(line, "BEGIN:") && !equalsNoCase(line, "BEGIN:VCALENDAR"))
            break;
        if (isProperty(line, "X-WR-CALNAME")) {
            std::string name;
            appendUnescaped(name, propertyValue(line), EscapeStyle::Text);
            return QString::fromStdString(name).trimmed();
        }
    }
    return {};
}

}  // namespace velloran
