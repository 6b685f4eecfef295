/*
 * Collects the moments of a repeating series that fall between `from` and `to`. Candidates come in
 * three groups, in this order: DTSTART, then the listed dates from the first one not before
 * `from`, then each rule's walk over a wall-clock window widened by a day at both ends. One
 * filter, `keep`, drops moments outside the window or excluded, and it stops the work once
 * `budget.maxMoments` moments are kept. The result is then sorted by epoch, and moments that share
 * an epoch are merged into one.
 */
#include "calendar/series_moments.h"

#include "calendar/time_zones.h"

#include <algorithm>

namespace velloran {

namespace {

bool isExcluded(const Series &series, const SeriesMoment &moment)
{
    // Both lists must be sorted in rising order for binary_search. A moment is excluded when its
    // epoch is an excluded moment or its wall date is an excluded day.
    return std::binary_search(series.excludedMoments.begin(), series.excludedMoments.end(),
                              moment.epoch) ||
           std::binary_search(series.excludedDays.begin(), series.excludedDays.end(),
                              moment.wall.date);
}

// A wall time a day away from a moment's, so that a window on the wall clock holds every
// moment of a window of moments whatever the offsets in between.
WallTime wallBefore(TimeZones &zones, qint64 epoch, int zone)
{
    WallTime wall = zones.epochToWall(epoch, zone);
    wall.date = wall.date.addDays(-1);
    return wall;
}

}  // namespace

void seriesMoments(const Series &series, TimeZones &zones, qint64 from, qint64 to, qint64 ruleEnd,
                   WalkBudget &budget, std::vector<SeriesMoment> &out)
{
    out.clear();
    const int zone = series.start.zone;
    // Returns true to let the caller go on. Moments outside the window or excluded return true
    // without being kept; false comes only from a full budget.
    auto keep = [&](const SeriesMoment &moment) {
        if (moment.epoch < from || moment.epoch > to || isExcluded(series, moment))
            return true;
        // The check comes before the push, so `out` never holds more than maxMoments. Duplicates
        // still count here, because they are merged only at the end.
        if (out.size() >= budget.maxMoments) {
            budget.cut = true;
            return false;
        }
        out.push_back(moment);
        return true;
    };
    // DTSTART is always offered, whether or not the series has rules or dates.
    keep({series.start.wall, series.startEpoch, std::nullopt});
    // lower_bound needs series.dates sorted by epoch.
    const auto firstDate = std::lower_bound(
        series.dates.begin(), series.dates.end(), from,
        [](const SeriesMoment &moment, qint64 epoch) { return moment.epoch < epoch; });
    // Stops at the first date past `to`, or as soon as the budget is full.
    for (auto date = firstDate; date != series.dates.end() && date->epoch <= to; ++date) {
        if (!keep(*date))
            break;
    }
    const WallTime fromWall = wallBefore(zones, from, zone);
    for (const RecurrenceRule &rule : series.rules) {
        // A rule that isBounded walks up to `to`; any other rule is also held to ruleEnd, and is
        // skipped when that lies before `from`.
        const qint64 end = rule.isBounded() ? to : std::min(to, ruleEnd);
        if (end < from)
            continue;
        WallTime endWall = zones.epochToWall(end, zone);
        // A day past the end's wall time, mirroring wallBefore, so that no offset change leaves
        // out a moment at the far end.
        endWall.date = endWall.date.addDays(1);
        rule.walk(fromWall, endWall, budget, [&](const WallTime &wall) {
            const qint64 epoch = zones.wallToEpoch(wall.date, wall.secondOfDay, zone);
            // A time past `end` returns true without being kept, so the walk runs on to endWall;
            // only a full budget stops it early.
            return epoch > end || keep({wall, epoch, std::nullopt});
        });
    }
    // Being stable, the sort keeps equal epochs in the order they were added: DTSTART, then dates,
    // then rules. std::unique keeps the first of each run, so DTSTART's entry wins over a rule's
    // or a date's at the same moment.
    std::stable_sort(out.begin(), out.end(), [](const SeriesMoment &a, const SeriesMoment &b) {
        return a.epoch < b.epoch;
    });
    // DTSTART, a rule and an RDATE may name the same moment: it is one occurrence.
    out.erase(std::unique(
                  out.begin(), out.end(),
                  [](const SeriesMoment &a, const SeriesMoment &b) { return a.epoch == b.epoch; }),
              out.end());
}

}  // namespace velloran
