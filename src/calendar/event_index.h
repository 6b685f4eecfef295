#pragma once

#include "calendar/chunked_storage.h"
#include "calendar/local_clock.h"

#include <QByteArrayView>

#include <optional>

namespace velloran {

class CalendarLines;

// A property's value as written, escapes and all, and whether it holds a backslash.
struct RawText {
    QByteArrayView value;
    bool escaped = false;
};

// One VEVENT as the table needs it: its times read and its texts found, as views into the
// calendar's lines.
struct ScannedEvent {
    std::optional<LocalMoment> start;  // nothing when there is no usable DTSTART
    std::optional<LocalMoment> end;    // nothing without a usable DTEND
    RawText summary;                   // of the SUMMARY lines glued together
    RawText description;               // of the DESCRIPTION lines glued together
    RawText location;                  // of the last LOCATION line
    RawText categories;                // of the last CATEGORIES line
    size_t firstAttendee = 0;          // ATTENDEE lines, whole
    size_t attendeeCount = 0;
};

// The events of a calendar in file order, scanned once per file so that a rebuild of the table
// (other columns, separator or range) starts from them.
class EventIndex {
public:
    static EventIndex scan(const CalendarLines &lines);

    size_t size() const { return m_events.size(); }
    const ScannedEvent &operator[](size_t i) const { return m_events[i]; }
    // The ATTENDEE lines of the events, in order: an event's are firstAttendee and on.
    QByteArrayView attendee(size_t i) const { return m_attendees[i]; }

private:
    ChunkedList<ScannedEvent> m_events;
    ChunkedList<QByteArrayView> m_attendees;
    TextPool m_glued;  // repeated SUMMARY or DESCRIPTION lines glued together
};

}  // namespace velloran
