#pragma once

#include "calendar/reading/chunked_storage.h"
#include "calendar/series/series.h"
#include "calendar/time/time_zones.h"

#include <QByteArrayView>

#include <optional>
#include <vector>

namespace velloran {

class UnfoldedLines;

// A property's value as written, escapes and all, and whether it holds a backslash.
struct RawText {
    QByteArrayView value;
    bool escaped = false;
};

// One VEVENT as the table needs it: its times read and its texts found, as views into the
// calendar's lines.
struct ScannedEvent {
    std::optional<LocalMoment> start;  // nothing when there is no usable DTSTART
    std::optional<LocalMoment> end;    // from DTEND, or DTSTART + DURATION
    RawText summary;                   // of the SUMMARY lines glued together
    RawText description;               // of the DESCRIPTION lines glued together
    RawText location;                  // of the last LOCATION line
    RawText categories;                // of the last CATEGORIES line
    size_t firstAttendee = 0;          // ATTENDEE lines, whole
    quint32 attendeeCount = 0;
    qint32 series = -1;               // its index among the series, when it repeats
    bool replacesOccurrence = false;  // an override, listed in place of its series' occurrence

    Occurrence ownTimes() const { return {*start, end}; }
};

// The events of a calendar in file order, scanned once per file so that a rebuild of the table
// (other columns, separator or range) starts from them; with the repeating ones read as series
// and the zones their times are written in.
class EventIndex {
public:
    static EventIndex scan(const UnfoldedLines &lines);

    size_t size() const { return m_events.size(); }
    const ScannedEvent &operator[](size_t i) const { return m_events[i]; }
    // The ATTENDEE lines of the events, in order: an event's are firstAttendee and on.
    QByteArrayView attendee(size_t i) const { return m_attendees[i]; }

    const std::vector<Series> &series() const { return m_series; }
    const TimeZones &zones() const { return m_zones; }
    // The latest moment written in the file (starts, ends, RDATEs); 0 without events.
    qint64 lastWritten() const { return m_lastWritten; }
    // Whether a series held more RDATEs than are read.
    bool datesCut() const { return m_datesCut; }

private:
    void scanEvents(const UnfoldedLines &lines);

    ChunkedList<ScannedEvent> m_events;
    ChunkedList<QByteArrayView> m_attendees;
    TextPool m_glued;  // repeated SUMMARY or DESCRIPTION lines glued together
    TimeZones m_zones;
    std::vector<Series> m_series;
    qint64 m_lastWritten = 0;
    bool m_datesCut = false;
};

}  // namespace velloran
