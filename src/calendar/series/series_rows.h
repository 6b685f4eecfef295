#pragma once

#include "calendar/limits.h"
#include "calendar/series/series.h"
#include "calendar/series/series_moments.h"

#include <vector>

namespace velloran {

class EventIndex;
class TimeZones;

// A row of a series: the event whose texts it shows (the series or an override) and its times.
struct SeriesRow {
    size_t event = 0;
    Occurrence times;
};

// Lists the occurrences of the calendar's series whose start lies in a range, as table rows.
class SeriesRows {
public:
    // Rules without COUNT or UNTIL stop at ruleEnd.
    SeriesRows(const EventIndex &events, TimeZones &zones, qint64 from, qint64 to, qint64 ruleEnd,
               const SeriesLimits &limits = {})
        : m_events(events),
          m_zones(zones),
          m_from(from),
          m_to(to),
          m_ruleEnd(ruleEnd),
          m_rowsPerSeries(limits.rowsPerSeries),
          m_budget{limits.ruleSteps, limits.rowsPerSeries, kSearchTries},
          m_rowsLeft(limits.seriesRows)
    {
    }

    // The rows of one series in the order of the occurrences they stand for: each override in
    // place of the occurrence it replaces.
    const std::vector<SeriesRow> &rowsOf(const Series &series);
    // Whether a limit cut a series' rows short.
    bool cut() const { return m_budget.cut; }
    // Whether a rule stopped looking for its occurrences.
    bool gaveUp() const { return m_budget.gaveUp; }

private:
    void addOverrides(const Series &series);
    void addOccurrences(const Series &series);
    Occurrence plainOccurrence(const Series &series, const SeriesMoment &moment);
    Occurrence timesAt(qint64 start, std::optional<qint64> end);
    bool inRange(qint64 epoch) const { return epoch >= m_from && epoch <= m_to; }

    const EventIndex &m_events;
    TimeZones &m_zones;
    qint64 m_from;
    qint64 m_to;
    qint64 m_ruleEnd;
    size_t m_rowsPerSeries;
    WalkBudget m_budget;
    size_t m_rowsLeft;
    std::vector<SeriesMoment> m_moments;
    std::vector<std::pair<qint64, SeriesRow>> m_keyed;  // by the moment each row stands for
    std::vector<SeriesRow> m_rows;
};

}  // namespace velloran
