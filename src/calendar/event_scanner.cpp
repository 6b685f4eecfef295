#include "calendar/event_scanner.h"

#include "calendar/property_line.h"

namespace velloran {

namespace {

void clear(RawEvent &event)
{
    // The lists keep their memory from one event to the next.
    event.start = event.end = event.location = event.categories = {};
    event.summary = event.description = QByteArray();
    event.uid = event.duration = event.recurrenceId = {};
    event.attendees.clear();
    event.rules.clear();
    event.dates.clear();
    event.exdates.clear();
}

// The line's property is name: the name is followed by parameters or the value.
bool isProperty(QByteArrayView line, QByteArrayView name)
{
    return startsWithNoCase(line, name) &&
           (line.size() == name.size() || line[name.size()] == ':' || line[name.size()] == ';');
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

char upperFirst(QByteArrayView line)
{
    const char c = line.isEmpty() ? '\0' : line[0];
    return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}

}  // namespace

bool EventScanner::next(RawEvent &event)
{
    bool inEvent = false;
    QByteArrayView line;
    while (m_lines.nextLine(m_offset, line)) {
        const char first = upperFirst(line);
        if (first == 'B' && equalsNoCase(line, "BEGIN:VEVENT")) {
            inEvent = true;
            clear(event);
        } else if (!inEvent) {
            continue;
        } else if (first == 'B' && equalsNoCase(line, "BEGIN:VALARM")) {
            m_inAlarm = true;
        } else if (first == 'E' && equalsNoCase(line, "END:VALARM")) {
            m_inAlarm = false;
        } else if (first == 'E' && equalsNoCase(line, "END:VEVENT")) {
            return true;
        } else if (!m_inAlarm) {
            capture(line, first, event);
        }
    }
    return false;
}

void EventScanner::capture(QByteArrayView line, char first, RawEvent &event) const
{
    // The names are tested as prefixes of the property name. None holds a ":" or a quote, so
    // testing the line itself gives the same answer without finding where the name ends; no
    // two start alike beyond their first letter but the three "D" names.
    switch (first) {
    case 'D':
        if (startsWithNoCase(line, "DTSTART"))
            event.start = line;
        else if (startsWithNoCase(line, "DTEND"))
            event.end = line;
        else if (startsWithNoCase(line, "DESCRIPTION"))
            glue(event.description, line);
        else if (isProperty(line, "DURATION"))
            event.duration = line;
        break;
    case 'R':
        if (isProperty(line, "RRULE"))
            event.rules.push_back(line);
        else if (isProperty(line, "RDATE"))
            event.dates.push_back(line);
        else if (isProperty(line, "RECURRENCE-ID"))
            event.recurrenceId = line;
        break;
    case 'E':
        if (isProperty(line, "EXDATE"))
            event.exdates.push_back(line);
        break;
    case 'U':
        if (isProperty(line, "UID"))
            event.uid = line;
        break;
    case 'S':
        if (startsWithNoCase(line, "SUMMARY"))
            glue(event.summary, line);
        break;
    case 'L':
        if (startsWithNoCase(line, "LOCATION"))
            event.location = line;
        break;
    case 'C':
        if (startsWithNoCase(line, "CATEGORIES"))
            event.categories = line;
        break;
    case 'A':
        if (startsWithNoCase(line, "ATTENDEE"))
            event.attendees.push_back(line);
        break;
    default:
        break;
    }
}

}  // namespace velloran
