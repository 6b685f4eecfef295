#include "calendar/series/series_moments.h"

#include "calendar/time/time_zones.h"

#include <algorithm>

namespace velloran {

namespace {

bool isExcluded(const Series &series, const SeriesMoment &moment)
{
    return std::binary_search(series.excludedMoments.begin(), series.excludedMoments.end(),
                              moment.epoch) ||
           std::binary_search(series.excludedDays.begin(), series.excludedDays.end(),
                              moment.wall.date);
}

// The earliest and the latest wall time of the moments from one moment on, or up to one: the
// offset may change within a day of it, so the offset a day away counts too. (Rules of seconds
// would otherwise be walked a whole day beyond the window.)
WallTime earliestWallFrom(TimeZones &zones, qint64 epoch, int zone)
{
    WallTime dayLater = zones.epochToWall(epoch + kSecondsPerDay, zone);
    dayLater.date = dayLater.date.addDays(-1);
    return std::min(zones.epochToWall(epoch, zone), dayLater);
}

WallTime latestWallUpTo(TimeZones &zones, qint64 epoch, int zone)
{
    WallTime dayEarlier = zones.epochToWall(epoch - kSecondsPerDay, zone);
    dayEarlier.date = dayEarlier.date.addDays(1);
    return std::max(zones.epochToWall(epoch, zone), dayEarlier);
}

// Puts the moments in time order, each once (DTSTART, a rule and an RDATE may name the same
// moment), and keeps the earliest maxMoments.
void settle(std::vector<SeriesMoment> &moments, WalkBudget &budget)
{
    std::stable_sort(
        moments.begin(), moments.end(),
        [](const SeriesMoment &a, const SeriesMoment &b) { return a.epoch < b.epoch; });
    moments.erase(std::unique(moments.begin(), moments.end(),
                              [](const SeriesMoment &a, const SeriesMoment &b) {
                                  return a.epoch == b.epoch;
                              }),
                  moments.end());
    if (moments.size() > budget.maxMoments) {
        moments.resize(budget.maxMoments);
        budget.cut = true;
    }
}

}  // namespace

void seriesMoments(const Series &series, TimeZones &zones, qint64 from, qint64 to, qint64 ruleEnd,
                   WalkBudget &budget, std::vector<SeriesMoment> &out)
{
    out.clear();
    // DTSTART, the RDATEs and each rule give their moments in time order, one source after the
    // other. Between sources the list is settled to its earliest maxMoments, so a source stops
    // past the last of a full list.
    size_t taken = 0;
    qint64 last = to;
    auto nextSource = [&] {
        settle(out, budget);
        taken = 0;
        last = out.size() >= budget.maxMoments && !out.empty() ? out.back().epoch : to;
    };
    auto keep = [&](const SeriesMoment &moment) {
        // Past the range a rule's walk goes on to its own end; past a full list, no later moment
        // can get in.
        if (moment.epoch > to)
            return true;
        if (moment.epoch > last) {
            budget.cut = true;
            return false;
        }
        if (moment.epoch < from || isExcluded(series, moment))
            return true;
        if (taken >= budget.maxMoments) {
            budget.cut = true;
            return false;
        }
        ++taken;
        out.push_back(moment);
        return true;
    };
    keep({series.start.wall, series.startEpoch, std::nullopt});
    nextSource();
    const auto firstDate = std::lower_bound(
        series.dates.begin(), series.dates.end(), from,
        [](const SeriesMoment &moment, qint64 epoch) { return moment.epoch < epoch; });
    for (auto date = firstDate; date != series.dates.end() && date->epoch <= to; ++date) {
        if (!keep(*date))
            break;
    }
    const int zone = series.start.zone;
    const WallTime fromWall = earliestWallFrom(zones, from, zone);
    for (const RecurrenceRule &rule : series.rules) {
        nextSource();
        const qint64 end = rule.isBounded() ? to : std::min(to, ruleEnd);
        if (end < from)
            continue;
        // COUNT counts DTSTART as the first occurrence, made by the rule or not: a rule that
        // does not make it has one occurrence fewer, its last. Such a rule is visited from its
        // start to count them (libical makes them from there anyway).
        const int count = rule.count();
        const bool startCounted = count > 0 && !rule.makesStart();
        int made = 0;
        const WallTime walkFrom = startCounted ? series.start.wall : fromWall;
        rule.walk(walkFrom, latestWallUpTo(zones, end, zone), budget, [&](const WallTime &wall) {
            if (startCounted && ++made == count)
                return false;
            const qint64 epoch = zones.wallToEpoch(wall.date, wall.secondOfDay, zone);
            return epoch > end || keep({wall, epoch, std::nullopt});
        });
    }
    settle(out, budget);
}

}  // namespace velloran
