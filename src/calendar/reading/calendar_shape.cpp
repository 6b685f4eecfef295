#include "calendar/reading/calendar_shape.h"

#include "calendar/reading/property_line.h"

namespace velloran {

namespace {

QByteArrayView lastLine(const UnfoldedLines &lines)
{
    const QByteArray &text = lines.buffer();
    if (text.isEmpty())
        return {};
    // Every line ends with a line feed, the last one too.
    const qsizetype start = text.lastIndexOf('\n', text.size() - 2) + 1;
    return QByteArrayView(text).sliced(start, text.size() - 1 - start);
}

// A calendar starts with BEGIN:VCALENDAR; a stray line before it (a continuation that has
// nothing to continue) does not make it something else.
bool holdsCalendarStart(const UnfoldedLines &lines)
{
    QByteArrayView line;
    for (qsizetype offset = 0; lines.nextLine(offset, line);) {
        if (equalsNoCase(line, "BEGIN:VCALENDAR"))
            return true;
    }
    return false;
}

}  // namespace

CalendarShape calendarShape(const UnfoldedLines &lines)
{
    QByteArrayView first;
    qsizetype offset = 0;
    if (!lines.nextLine(offset, first))
        return CalendarShape::NotCalendar;
    if (!equalsNoCase(first, "BEGIN:VCALENDAR")) {
        if (first.startsWith('<'))
            return CalendarShape::WebPage;
        if (!holdsCalendarStart(lines))
            return CalendarShape::NotCalendar;
    }
    return equalsNoCase(lastLine(lines), "END:VCALENDAR") ? CalendarShape::Whole
                                                          : CalendarShape::CutOff;
}

}  // namespace velloran
