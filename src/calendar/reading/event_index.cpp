#include "calendar/reading/event_index.h"

#include "calendar/reading/event_scanner.h"
#include "calendar/reading/property_line.h"
#include "calendar/reading/unfolded_lines.h"
#include "calendar/series/series_reader.h"
#include "calendar/time/event_time.h"

#include <QHash>

#include <algorithm>

namespace velloran {

namespace {

// The event's start and end, and the length each occurrence of it would have.
struct EventTimes {
    std::optional<WrittenTime> start;
    std::optional<LocalMoment> startMoment;
    std::optional<LocalMoment> end;
    std::optional<Length> length;
};

EventTimes readTimes(const RawEvent &raw, EventTimeReader &times)
{
    EventTimes read;
    read.start = times.read(raw.start);
    if (read.start)
        read.startMoment = times.toLocal(*read.start);
    if (!raw.end.isEmpty()) {
        if (const auto end = times.read(raw.end)) {
            read.end = times.toLocal(*end);
            // Only a series needs the length of its occurrences.
            if (read.start && raw.isSeries())
                read.length = lengthBetween(*read.start, *end, times);
        }
    } else if (read.start && !raw.duration.isEmpty()) {
        if (const auto length = parseDuration(propertyValue(raw.duration))) {
            read.length = lengthFrom(*read.start, *length);
            read.end = times.zones().epochToLocal(times.after(*read.start, *read.length));
        }
    }
    return read;
}

// Each override joins the series of its UID when it names one of the series' occurrences;
// otherwise it stays an event on its own.
void matchOverrides(const std::vector<OverrideCandidate> &candidates, std::vector<Series> &series,
                    const QHash<QByteArrayView, int> &seriesByUid, EventTimeReader &times,
                    ChunkedList<ScannedEvent> &events)
{
    qint64 triesLeft = kSearchTries;
    for (const OverrideCandidate &candidate : candidates) {
        const int index = seriesByUid.value(candidate.uid, -1);
        if (index < 0)
            continue;
        Series &owner = series[size_t(index)];
        const auto replaces = findOccurrence(owner, candidate.recurrenceId, times, triesLeft);
        if (!replaces)
            continue;
        const int zone = owner.start.zone;
        const qint64 shift = wallSeconds(times.zones().epochToWall(candidate.start, zone)) -
                             wallSeconds(times.zones().epochToWall(*replaces, zone));
        Override found{candidate.event, *replaces, candidate.thisAndFuture, shift, std::nullopt};
        if (candidate.end)
            found.seconds = *candidate.end - candidate.start;
        owner.overrides.push_back(found);
        events[candidate.event].replacesOccurrence = true;
    }
    for (Series &owner : series) {
        std::stable_sort(
            owner.overrides.begin(), owner.overrides.end(),
            [](const Override &a, const Override &b) { return a.replaces < b.replaces; });
    }
}

}  // namespace

EventIndex EventIndex::scan(const UnfoldedLines &lines)
{
    EventIndex index;
    index.scanEvents(lines);
    return index;
}

void EventIndex::scanEvents(const UnfoldedLines &lines)
{
    EventTimeReader times(m_zones, lines);
    EventScanner scanner(lines);
    RawEvent raw;
    const QByteArrayView buffer = lines.buffer();
    auto textOf = [&](QByteArrayView line) {
        // A single line is a view into the lines already; only glued lines need a copy.
        if (!liesWithin(line, buffer))
            line = m_glued.store(line);
        const QByteArrayView value = propertyValue(line);
        return RawText{value, value.indexOf('\\') >= 0};
    };
    std::vector<OverrideCandidate> overrides;
    QHash<QByteArrayView, int> seriesByUid;
    while (scanner.next(raw)) {
        const size_t number = m_events.size();
        const EventTimes read = readTimes(raw, times);
        ScannedEvent event;
        event.start = read.startMoment;
        event.end = read.end;
        event.summary = textOf(raw.summary);
        event.description = textOf(raw.description);
        event.location = textOf(raw.location);
        event.categories = textOf(raw.categories);
        event.firstAttendee = m_attendees.size();
        event.attendeeCount = quint32(raw.attendees.size());
        for (QByteArrayView attendee : raw.attendees)
            m_attendees.push_back(attendee);
        if (event.start) {
            m_lastWritten = std::max(
                {m_lastWritten, event.start->epoch, event.end ? event.end->epoch : m_lastWritten});
            if (!raw.recurrenceId.isEmpty() && !raw.uid.isEmpty()) {
                overrides.push_back(readOverrideCandidate(
                    number, raw, event.start->epoch,
                    event.end ? std::optional(event.end->epoch) : std::nullopt, times));
            } else if (raw.isSeries()) {
                event.series = qint32(m_series.size());
                m_series.push_back(
                    readSeries(number, raw, *read.start, read.length, times, m_datesCut));
                if (!m_series.back().dates.empty())
                    m_lastWritten = std::max(m_lastWritten, m_series.back().dates.back().epoch);
                if (!raw.uid.isEmpty())
                    seriesByUid.insert(propertyValue(raw.uid), event.series);
            }
        }
        m_events.push_back(event);
    }
    matchOverrides(overrides, m_series, seriesByUid, times, m_events);
}

}  // namespace velloran
