#include "calendar/reading/calendar_facts.h"

#include "calendar/reading/property_line.h"

#include <string>

namespace velloran {

namespace {

bool isProperty(QByteArrayView line, QByteArrayView name)
{
    return startsWithNoCase(line, name) && line.size() > name.size() &&
           (line[name.size()] == ':' || line[name.size()] == ';');
}

}  // namespace

void CalendarFacts::line(QByteArrayView line)
{
    // Every line passes here: its first letter rules out nearly all of them at once.
    const char first = line[0] >= 'a' && line[0] <= 'z' ? char(line[0] - 'a' + 'A') : line[0];
    const bool isStart = first == 'B' && equalsNoCase(line, "BEGIN:VCALENDAR");
    if (m_lines++ == 0) {
        m_firstIsStart = isStart;
        m_firstIsTag = first == '<';
    }
    m_holdsStart = m_holdsStart || isStart;
    m_lastIsEnd = first == 'E' && equalsNoCase(line, "END:VCALENDAR");
    if (!m_nameDone)
        readName(line);
    m_zones.line(line, first);
}

// A calendar starts with BEGIN:VCALENDAR; a stray line before it (a continuation that has
// nothing to continue) does not make it something else.
CalendarShape CalendarFacts::shape() const
{
    if (m_lines == 0)
        return CalendarShape::NotCalendar;
    if (!m_firstIsStart) {
        if (m_firstIsTag)
            return CalendarShape::WebPage;
        if (!m_holdsStart)
            return CalendarShape::NotCalendar;
    }
    return m_lastIsEnd ? CalendarShape::Whole : CalendarShape::CutOff;
}

void CalendarFacts::readName(QByteArrayView line)
{
    if (startsWithNoCase(line, "BEGIN:") && !equalsNoCase(line, "BEGIN:VCALENDAR")) {
        m_nameDone = true;
    } else if (isProperty(line, "X-WR-CALNAME")) {
        std::string name;
        appendUnescaped(name, propertyValue(line), EscapeStyle::Text);
        m_name = QString::fromStdString(name).trimmed();
        m_nameDone = true;
    }
}

}  // namespace velloran
