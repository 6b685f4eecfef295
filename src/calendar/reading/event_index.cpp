/*
 * Gathers a calendar's events in two passes. add, once per scanned event, stores its display texts
 * in one pool and copies the lines its times come from into a second pool, keeping m_events and
 * m_timeLines index for index. finish, called once after the last add, re-reads those lines, sets
 * each event's start and end moments, builds series, matches overrides to series by UID and then
 * frees the time-line storage. m_lastWritten ends as the latest moment any event, end or series
 * date names.
 */
#include "calendar/reading/event_index.h"

#include "calendar/reading/attendee_names.h"
#include "calendar/reading/event_scanner.h"
#include "calendar/reading/line_unfolder.h"
#include "calendar/reading/property_line.h"
#include "calendar/series/series_reader.h"
#include "calendar/time/event_time.h"
#include "calendar/time/zone_definitions.h"

#include <QHash>

#include <algorithm>
#include <cstring>
#include <limits>

namespace velloran {

namespace {

// Sizes are stored as quint32, so every kept length is clipped to its range.
constexpr qsizetype kLongestText = std::numeric_limits<quint32>::max();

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
    // DTEND takes precedence: DURATION is read only when no DTEND line exists.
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
    // The budget is set once, before the loop, and handed to every findOccurrence call.
    qint64 triesLeft = kSearchTries;
    for (const OverrideCandidate &candidate : candidates) {
        const int index = seriesByUid.value(candidate.uid, -1);
        // A UID that belongs to no series leaves the candidate an event on its own.
        if (index < 0)
            continue;
        Series &owner = series[size_t(index)];
        const auto replaces = findOccurrence(owner, candidate.recurrenceId, times, triesLeft);
        if (!replaces)
            continue;
        const int zone = owner.start.zone;
        // The shift is measured in wall seconds in the series' zone: an occurrence at 09:00 moved
        // to 11:00 gives 7200.
        const qint64 shift = wallSeconds(times.zones().epochToWall(candidate.start, zone)) -
                             wallSeconds(times.zones().epochToWall(*replaces, zone));
        Override found{candidate.event, *replaces, candidate.thisAndFuture, shift, std::nullopt};
        // seconds stays unset when the override has no end.
        if (candidate.end)
            found.seconds = *candidate.end - candidate.start;
        owner.overrides.push_back(found);
        events[candidate.event].replacesOccurrence = true;
    }
    for (Series &owner : series) {
        // Stable, so overrides replacing the same occurrence keep the order of their events in the
        // file.
        std::stable_sort(
            owner.overrides.begin(), owner.overrides.end(),
            [](const Override &a, const Override &b) { return a.replaces < b.replaces; });
    }
}

}  // namespace

void EventIndex::add(const RawEvent &raw)
{
    ScannedEvent event;
    // Texts are kept before the event is pushed, and the time lines right after, so number n in
    // m_events and in m_timeLines is the same event.
    keepTexts(event, raw);
    m_events.push_back(event);
    keepTimeLines(raw);
}

// The event's texts go into the pool one after another.
void EventIndex::keepTexts(ScannedEvent &event, const RawEvent &raw)
{
    m_attendees.clear();
    appendAttendeeNames(m_attendees, raw.attendees);
    // text() finds a text by summing the sizes before it, so this order is the order it reads
    // back.
    const std::array<QByteArrayView, kEventTexts> texts = {
        propertyValue(raw.summary), propertyValue(raw.description), propertyValue(raw.location),
        propertyValue(raw.categories), QByteArrayView(m_attendees)};
    qsizetype total = 0;
    for (size_t i = 0; i < texts.size(); ++i) {
        // A text is cut at 4 GiB, far beyond what any calendar holds in one property.
        const qsizetype size = std::min<qsizetype>(texts[i].size(), kLongestText);
        event.textSizes[i] = quint32(size);
        // Bit i marks a text holding a backslash, so only those need decoding when shown.
        if (texts[i].first(size).contains('\\'))
            event.escapedTexts |= quint8(1U << i);
        total += size;
    }
    if (total == 0)
        return;
    // A single allot places all of an event's texts side by side, and one pointer plus the sizes
    // finds each.
    char *at = m_texts.allot(total);
    event.texts = at;
    for (size_t i = 0; i < texts.size(); ++i) {
        if (event.textSizes[i] == 0)
            continue;  // an empty view may have no data at all
        std::memcpy(at, texts[i].data(), event.textSizes[i]);
        at += event.textSizes[i];
    }
}

// The lines finish() reads the event's times from: those of a series or an override also say
// which occurrences it has or replaces.
void EventIndex::keepTimeLines(const RawEvent &raw)
{
    m_rest.clear();
    // Plain events keep only their start, end and duration; the rest is needed only to build
    // series and match overrides.
    if (raw.isSeries() || !raw.recurrenceId.isEmpty()) {
        for (QByteArrayView line : {raw.uid, raw.recurrenceId}) {
            if (!line.isEmpty())
                m_rest.append(line).append('\n');
        }
        for (const auto *lines : {&raw.rules, &raw.dates, &raw.exdates}) {
            for (QByteArrayView line : *lines)
                m_rest.append(line).append('\n');
        }
    }
    // The four parts lie one after another in this order; the first three sizes go to kept.sizes
    // and the last to restSize.
    const std::array<QByteArrayView, 4> parts = {raw.start, raw.end, raw.duration, m_rest};
    KeptTimes kept;
    qsizetype total = 0;
    for (size_t i = 0; i < parts.size(); ++i) {
        const auto size = quint32(std::min<qsizetype>(parts[i].size(), kLongestText));
        (i < kept.sizes.size() ? kept.sizes[i] : kept.restSize) = size;
        total += size;
    }
    if (total > 0) {
        char *at = m_timeLinePool.allot(total);
        kept.lines = at;
        for (size_t i = 0; i < parts.size(); ++i) {
            const qsizetype size = i < kept.sizes.size() ? kept.sizes[i] : kept.restSize;
            // memcpy is skipped for empty parts, whose views may have no data.
            if (size > 0)
                std::memcpy(at, parts[i].data(), size_t(size));
            at += size;
        }
    }
    m_timeLines.push_back(kept);
}

RawText EventIndex::text(const ScannedEvent &event, EventText which) const
{
    // Example: sizes {5, 0, 3, ...} and the location asked for give start texts + 5 and size 3.
    const char *start = event.texts;
    for (size_t i = 0; i < size_t(which); ++i)
        start += event.textSizes[i];
    return {QByteArrayView(start, event.textSizes[size_t(which)]),
            (event.escapedTexts & (1U << int(which))) != 0};
}

void EventIndex::finish(const ZoneDefinitions &definitions)
{
    EventTimeReader times(m_zones, definitions);
    RawEvent raw;
    std::vector<OverrideCandidate> overrides;
    QHash<QByteArrayView, int> seriesByUid;
    for (size_t number = 0; number < m_events.size(); ++number) {
        raw.clear();
        const KeptTimes &kept = m_timeLines[number];
        const char *at = kept.lines;
        // Rebuilds the three views in the order keepTimeLines stored them; at then points at the
        // rest lines.
        const std::array<QByteArrayView *, 3> written = {&raw.start, &raw.end, &raw.duration};
        for (size_t i = 0; i < written.size(); ++i) {
            *written[i] = QByteArrayView(at, kept.sizes[i]);
            at += kept.sizes[i];
        }
        QByteArrayView line;
        // Each rest line ends with a line feed, as keepTimeLines wrote it, so nextLine reads them
        // back one by one.
        for (qsizetype offset = 0; nextLine(QByteArrayView(at, kept.restSize), offset, line);)
            keepProperty(line, raw);

        ScannedEvent &event = m_events[number];
        const EventTimes read = readTimes(raw, times);
        event.start = read.startMoment;
        event.end = read.end;
        // An event whose start cannot be read gets neither a series nor an override.
        if (!event.start)
            continue;
        // Without an end, m_lastWritten stands in for it, so only the start counts.
        m_lastWritten = std::max(
            {m_lastWritten, event.start->epoch, event.end ? event.end->epoch : m_lastWritten});
        // A RECURRENCE-ID with a UID makes a candidate even when the event has rules too; one
        // without a UID falls through to the series test.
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
    matchOverrides(overrides, m_series, seriesByUid, times, m_events);
    // The seriesByUid keys are views into these kept lines, so the pool is released only after
    // matchOverrides has run.
    m_timeLinePool = TextPool();
    m_timeLines = ChunkedList<KeptTimes>();
    m_rest = QByteArray();
}

}  // namespace velloran
