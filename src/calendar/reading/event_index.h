#pragma once

#include "calendar/reading/chunked_storage.h"
#include "calendar/series/series.h"
#include "calendar/time/time_zones.h"

#include <QByteArray>
#include <QByteArrayView>

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace velloran {

struct RawEvent;
struct ZoneDefinitions;

// A property's value as written, escapes and all, and whether it holds a backslash.
struct RawText {
    QByteArrayView value;
    bool escaped = false;
};

// The texts of an event that the table shows: the values of SUMMARY and DESCRIPTION (of their
// lines glued together), of the last LOCATION and CATEGORIES, and the Attendees column's text.
enum class EventText { Summary, Description, Location, Categories, Attendees };
inline constexpr int kEventTexts = 5;

// One VEVENT as the table needs it: its times read and where its texts lie.
struct ScannedEvent {
    std::optional<LocalMoment> start;  // nothing when there is no usable DTSTART
    std::optional<LocalMoment> end;    // from DTEND, or DTSTART + DURATION
    const char *texts = nullptr;       // its texts, one after another
    std::array<quint32, kEventTexts> textSizes{};
    quint8 escapedTexts = 0;          // a bit for each text that holds a backslash
    bool replacesOccurrence = false;  // an override, listed in place of its series' occurrence
    qint32 series = -1;               // its index among the series, when it repeats

    Occurrence ownTimes() const { return {*start, end}; }
};

// The events of a calendar in file order, scanned once per file so that a rebuild of the table
// (other columns, separator or range) starts from them; with the repeating ones read as series
// and the zones their times are written in. Of each event only what the table shows is kept.
class EventIndex {
public:
    // Keeps an event as the scan finds it: its texts, and the lines of its times, which finish()
    // reads.
    void add(const RawEvent &raw);
    // Reads the events' times and series, once the calendar's own zones are all known.
    void finish(const ZoneDefinitions &definitions);

    size_t size() const { return m_events.size(); }
    const ScannedEvent &operator[](size_t i) const { return m_events[i]; }
    RawText text(const ScannedEvent &event, EventText which) const;

    const std::vector<Series> &series() const { return m_series; }
    const TimeZones &zones() const { return m_zones; }
    // The latest moment written in the file (starts, ends, RDATEs); 0 without events.
    qint64 lastWritten() const { return m_lastWritten; }
    // Whether a series held more RDATEs than are read.
    bool datesCut() const { return m_datesCut; }

private:
    void keepTexts(ScannedEvent &event, const RawEvent &raw);
    void keepTimeLines(const RawEvent &raw);

    // Until finish(): the lines an event's times are read from, one after another: DTSTART,
    // DTEND and DURATION (each empty when missing), then for a series or an override the lines
    // that make or name its occurrences, each followed by "\n".
    struct KeptTimes {
        const char *lines = nullptr;
        std::array<quint32, 3> sizes{};
        quint32 restSize = 0;
    };

    ChunkedList<ScannedEvent> m_events;
    TextPool m_texts;
    TextPool m_timeLinePool;
    ChunkedList<KeptTimes> m_timeLines;
    std::string m_attendees;  // the Attendees text being made
    QByteArray m_rest;        // a series' lines being gathered
    TimeZones m_zones;
    std::vector<Series> m_series;
    qint64 m_lastWritten = 0;
    bool m_datesCut = false;
};

}  // namespace velloran
