/*
 * Builds the index of a calendar's events in one pass. The scanner hands out each VEVENT's raw
 * lines, one time reader turns DTSTART and DTEND into local moments, and the texts are kept as
 * views of their property values. Each event's attendee lines go into one list shared by all
 * events, and the event records where its run starts and how long it is.
 */
#include "calendar/event_index.h"

#include "calendar/calendar_lines.h"
#include "calendar/event_scanner.h"
#include "calendar/event_time.h"
#include "calendar/property_line.h"

namespace velloran {

EventIndex EventIndex::scan(const CalendarLines &lines)
{
    EventIndex index;
    // A single reader for the whole scan lets its zone caches carry over from one event to the
    // next.
    EventTimeReader times;
    EventScanner scanner(lines);
    RawEvent raw;
    const QByteArrayView buffer = lines.buffer();
    auto textOf = [&](QByteArrayView line) {
        // A single line is a view into the lines already; only glued lines need a copy.
        if (!liesWithin(line, buffer))
            line = index.m_glued.store(line);
        const QByteArrayView value = propertyValue(line);
        return RawText{value, value.indexOf('\\') >= 0};
    };
    while (scanner.next(raw)) {
        ScannedEvent event;
        event.start = times.read(raw.start);
        // An event without a DTEND line keeps its end empty.
        if (!raw.end.isEmpty())
            event.end = times.read(raw.end);
        event.summary = textOf(raw.summary);
        event.description = textOf(raw.description);
        event.location = textOf(raw.location);
        event.categories = textOf(raw.categories);
        // The run starts at the list's size before this event's lines are added: with 5 attendees
        // before it and 2 of its own, it gets first 5 and count 2.
        event.firstAttendee = index.m_attendees.size();
        event.attendeeCount = raw.attendees.size();
        for (QByteArrayView attendee : raw.attendees)
            index.m_attendees.push_back(attendee);
        index.m_events.push_back(event);
    }
    return index;
}

}  // namespace velloran
