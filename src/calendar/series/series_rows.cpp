/*
 * Turns each series given to rowsOf into table rows for the occurrences starting from m_from to
 * m_to. Override rows and plain occurrence rows are both keyed by the moment of the occurrence
 * they stand for, then sorted and trimmed. m_rowsLeft and m_budget carry over between calls, so
 * each series lowers what later ones may list, and the next call rebuilds the returned vector.
 */
#include "calendar/series/series_rows.h"

#include "calendar/reading/event_index.h"
#include "calendar/time/time_zones.h"

#include <algorithm>
#include <cstdlib>

namespace velloran {

const std::vector<SeriesRow> &SeriesRows::rowsOf(const Series &series)
{
    m_keyed.clear();
    m_rows.clear();
    addOverrides(series);
    addOccurrences(series);
    std::stable_sort(m_keyed.begin(), m_keyed.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    // Example: 5 rows left overall, 20 per series and 8 rows collected keep the first 5 and leave
    // m_rowsLeft at 0.
    if (m_keyed.size() > std::min(m_rowsLeft, m_rowsPerSeries)) {
        m_keyed.resize(std::min(m_rowsLeft, m_rowsPerSeries));
        m_budget.cut = true;
    }
    m_rowsLeft -= m_keyed.size();
    for (const auto &keyed : m_keyed)
        m_rows.push_back(keyed.second);
    return m_rows;
}

// An override is listed by its own start, wherever the occurrence it replaces lies.
void SeriesRows::addOverrides(const Series &series)
{
    for (const Override &replacement : series.overrides) {
        const ScannedEvent &event = m_events[replacement.event];
        if (inRange(event.start->epoch))
            m_keyed.emplace_back(replacement.replaces,
                                 SeriesRow{replacement.event, event.ownTimes()});
    }
}

// The occurrences that no override replaces. One after an override for this and future
// occurrences takes that override's shift, length and texts.
void SeriesRows::addOccurrences(const Series &series)
{
    // The shifts are on the wall clock: a day more covers any change of offset.
    qint64 widest = 0;
    for (const Override &replacement : series.overrides) {
        if (replacement.thisAndFuture)
            widest = std::max(widest, std::llabs(replacement.shift) + kSecondsPerDay);
    }
    // A moment that an override replaces makes no row, so the list may hold that many more
    // moments.
    m_budget.maxMoments = std::min(m_rowsLeft, m_rowsPerSeries) + series.overrides.size();
    seriesMoments(series, m_zones, m_from - widest, m_to + widest, m_ruleEnd, m_budget, m_moments);
    auto replaced = series.overrides.begin();
    const Override *governing = nullptr;
    for (const SeriesMoment &moment : m_moments) {
        // Both lists run in time order, so each override is passed once. A THISANDFUTURE override
        // governs the moments after the one it replaces, and that moment itself is skipped.
        for (; replaced != series.overrides.end() && replaced->replaces <= moment.epoch;
             ++replaced) {
            if (replaced->replaces == moment.epoch)
                break;
            if (replaced->thisAndFuture)
                governing = &*replaced;
        }
        if (replaced != series.overrides.end() && replaced->replaces == moment.epoch)
            continue;
        if (!governing) {
            if (inRange(moment.epoch))
                m_keyed.emplace_back(moment.epoch,
                                     SeriesRow{series.event, plainOccurrence(series, moment)});
            continue;
        }
        // Example: an occurrence at 09:00 with a shift of 3600 starts at 10:00 on the series' wall
        // clock.
        const WallTime wall = wallFromSeconds(wallSeconds(moment.wall) + governing->shift);
        const qint64 start = m_zones.wallToEpoch(wall.date, wall.secondOfDay, series.start.zone);
        if (inRange(start)) {
            const auto end =
                governing->seconds ? std::optional(start + *governing->seconds) : std::nullopt;
            m_keyed.emplace_back(moment.epoch, SeriesRow{governing->event, timesAt(start, end)});
        }
    }
}

Occurrence SeriesRows::plainOccurrence(const Series &series, const SeriesMoment &moment)
{
    std::optional<qint64> end = moment.periodEnd;
    if (!end && series.length) {
        // The days go on the wall date and the seconds on the moment. A length of one day and 1800
        // seconds from 10:00 ends at 10:30 the next day.
        const QDate day = moment.wall.date.addDays(series.length->days);
        end = m_zones.wallToEpoch(day, moment.wall.secondOfDay, series.start.zone) +
              series.length->seconds;
    }
    return timesAt(moment.epoch, end);
}

Occurrence SeriesRows::timesAt(qint64 start, std::optional<qint64> end)
{
    Occurrence times{m_zones.epochToLocal(start), std::nullopt};
    if (end)
        times.end = m_zones.epochToLocal(*end);
    return times;
}

}  // namespace velloran
