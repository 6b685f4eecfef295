#include "calendar/event_scanner.h"

#include "calendar/property_line.h"

namespace velloran {

namespace {

void clear(RawEvent &event)
{
    event = RawEvent{{}, {}, {}, {}, {}, {}, std::move(event.attendees)};
    event.attendees.clear();
}

// A second SUMMARY or DESCRIPTION line is glued to the first, name and all. The first one
// shares the calendar's memory; gluing copies.
void glue(QByteArray &text, QByteArrayView line)
{
    if (text.isNull())
        text = QByteArray::fromRawData(line.data(), line.size());
    else
        text.append(line);
}

}  // namespace

bool EventScanner::next(RawEvent &event)
{
    bool inEvent = false;
    while (m_index < m_lines.size()) {
        const QByteArrayView line = m_lines.at(m_index++);
        if (equalsNoCase(line, "BEGIN:VEVENT")) {
            inEvent = true;
            clear(event);
        } else if (!inEvent) {
            continue;
        } else if (equalsNoCase(line, "BEGIN:VALARM")) {
            m_inAlarm = true;
        } else if (equalsNoCase(line, "END:VALARM")) {
            m_inAlarm = false;
        } else if (equalsNoCase(line, "END:VEVENT")) {
            return true;
        } else if (!m_inAlarm) {
            capture(line, event);
        }
    }
    return false;
}

void EventScanner::capture(QByteArrayView line, RawEvent &event) const
{
    const QByteArrayView name = propertyName(line);
    if (startsWithNoCase(name, "DTSTART"))
        event.start = line;
    else if (startsWithNoCase(name, "DTEND"))
        event.end = line;
    else if (startsWithNoCase(name, "SUMMARY"))
        glue(event.summary, line);
    else if (startsWithNoCase(name, "LOCATION"))
        event.location = line;
    else if (startsWithNoCase(name, "DESCRIPTION"))
        glue(event.description, line);
    else if (startsWithNoCase(name, "CATEGORIES"))
        event.categories = line;
    else if (startsWithNoCase(name, "ATTENDEE"))
        event.attendees.push_back(line);
}

}  // namespace velloran
