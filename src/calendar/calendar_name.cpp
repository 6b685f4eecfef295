/*
 * Reads a calendar's own name and judges whether its lines form a whole iCalendar object, using
 * the unfolded lines of CalendarLines and matching property names without regard to letter case.
 */
#include "calendar/calendar_name.h"

#include "calendar/property_line.h"

#include <string>

namespace velloran {

namespace {

bool isProperty(QByteArrayView line, QByteArrayView name)
{
    // The name must be followed by ':' or ';', so a longer property name that begins with it does
    // not match.
    return startsWithNoCase(line, name) && line.size() > name.size() &&
           (line[name.size()] == ':' || line[name.size()] == ';');
}

QByteArrayView lastLine(const CalendarLines &lines)
{
    const QByteArray &text = lines.buffer();
    if (text.isEmpty())
        return {};
    // Every line ends with a line feed, the last one too.
    const qsizetype start = text.lastIndexOf('\n', text.size() - 2) + 1;
    // Example: the buffer "A\nB\n" is searched back from index 2, finds the feed at 1 and gives
    // "B"; a single line gives start 0.
    return QByteArrayView(text).sliced(start, text.size() - 1 - start);
}

}  // namespace

QString calendarName(const CalendarLines &lines)
{
    QByteArrayView line;
    for (qsizetype offset = 0; lines.nextLine(offset, line);) {
        // Properties inside the first nested component, or after it, are not searched.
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

CalendarShape calendarShape(const CalendarLines &lines)
{
    QByteArrayView first;
    qsizetype offset = 0;
    if (!lines.nextLine(offset, first))
        return CalendarShape::NotCalendar;
    if (!equalsNoCase(first, "BEGIN:VCALENDAR"))
        return first.startsWith('<') ? CalendarShape::WebPage : CalendarShape::NotCalendar;
    return equalsNoCase(lastLine(lines), "END:VCALENDAR") ? CalendarShape::Whole
                                                          : CalendarShape::CutOff;
}

}  // namespace velloran
