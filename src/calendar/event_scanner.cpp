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
