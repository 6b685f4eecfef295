#include "calendar/recurrence_rule.h"

#include "calendar/event_time.h"
#include "calendar/libical_setup.h"
#include "calendar/time_zones.h"

#include <QByteArray>

#include <libical/ical.h>

#include <algorithm>
#include <numeric>
#include <vector>

namespace velloran {

struct RecurrenceRule::Rule {
    icalrecurrencetype recurrence;
    icaltimetype start;
    bool isDate;
    int secondOfDay;  // of a date's occurrences: noon, as for any date
    // A rule that repeats itself every cycleDays on the wall clock: the occurrences of its first
    // cycle from DTSTART, as libical makes them. Empty for any other rule.
    int cycleDays;
    std::vector<WallTime> cycle;
};

namespace {

// Between two looks at the deadline, libical makes at most this many occurrences.
// Rules that repeat over more days than this are walked by libical.
constexpr qint64 kLongestCycle = 7 * 53;
// libical's first cycles that must repeat each other before the rest is made from the first.
constexpr int kCyclesCompared = 2;

icaltimetype icalWall(const WallTime &wall, bool isDate)
{
    icaltimetype time = icaltime_null_time();
    time.year = wall.date.year();
    time.month = wall.date.month();
    time.day = wall.date.day();
    time.is_date = isDate ? 1 : 0;
    if (!isDate) {
        time.hour = wall.secondOfDay / 3600;
        time.minute = wall.secondOfDay / 60 % 60;
        time.second = wall.secondOfDay % 60;
    }
    return time;
}

QDate dateOf(const icaltimetype &time)
{
    return QDate(time.year, time.month, time.day);
}

int secondOfDayOf(const icaltimetype &time)
{
    return time.hour * 3600 + time.minute * 60 + time.second;
}

WallTime wallOf(const icaltimetype &time)
{
    return {dateOf(time), time.is_date ? 0 : secondOfDayOf(time)};
}

qint64 epochOf(const icaltimetype &utc)
{
    return (dateOf(utc).toJulianDay() - kEpochJulianDay) * kSecondsPerDay + secondOfDayOf(utc);
}

// UNTIL on the start's wall clock: a UTC one converted, a date for a timed start taken as the
// whole day, a time for a date start taken as its date (a UTC one on the calendar's clock).
void moveUntil(icalrecurrencetype &rule, const WrittenTime &start, TimeZones &zones,
               int calendarZone)
{
    icaltimetype &until = rule.until;
    if (icaltime_is_null_time(until))
        return;
    if (start.isDate) {
        if (!until.is_date && icaltime_is_utc(until))
            until = icalWall(zones.epochToWall(epochOf(until), calendarZone), true);
        until.is_date = 1;
        until.hour = until.minute = until.second = 0;
    } else if (until.is_date) {
        until.is_date = 0;
        until.hour = 23;
        until.minute = 59;
        until.second = 59;
    } else if (icaltime_is_utc(until)) {
        until = icalWall(zones.epochToWall(epochOf(until), start.zone), false);
    }
    until.zone = nullptr;
}

// The earlier of the rule's own UNTIL and a wall time: libical stops looking there.
icaltimetype untilAtMost(const icalrecurrencetype &rule, const WallTime &to, bool isDate)
{
    const icaltimetype limit = icalWall(to, isDate);
    if (icaltime_is_null_time(rule.until) || icaltime_compare(limit, rule.until) < 0)
        return limit;
    return rule.until;
}

// Whether a wall time lies after a UNTIL as libical compares them: by the day for dates.
bool isAfter(const WallTime &wall, const icaltimetype &until, bool isDate)
{
    if (icaltime_is_null_time(until))
        return false;
    return isDate ? dateOf(until) < wall.date : wallSeconds(wallOf(until)) < wallSeconds(wall);
}

bool isUnset(const short *parts)
{
    return parts[0] == ICAL_RECURRENCE_ARRAY_MAX;
}

// The days after which a rule's occurrences repeat on the wall clock: a rule of days or weeks
// whose only part is BYDAY without positions. 0 for any other rule.
qint64 cycleDaysOf(const icalrecurrencetype &rule)
{
    const bool weekly = rule.freq == ICAL_WEEKLY_RECURRENCE;
    if ((!weekly && rule.freq != ICAL_DAILY_RECURRENCE) || !isUnset(rule.by_second) ||
        !isUnset(rule.by_minute) || !isUnset(rule.by_hour) || !isUnset(rule.by_month_day) ||
        !isUnset(rule.by_year_day) || !isUnset(rule.by_week_no) || !isUnset(rule.by_month) ||
        !isUnset(rule.by_set_pos))
        return 0;
    bool byDay = false;
    for (int i = 0; i < ICAL_BY_DAY_SIZE && rule.by_day[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i) {
        if (icalrecurrencetype_day_position(rule.by_day[i]) != 0)
            return 0;
        byDay = true;
    }
    const qint64 interval = rule.interval;
    const qint64 days = weekly ? 7 * interval : byDay ? std::lcm(interval, qint64(7)) : interval;
    return days <= kLongestCycle ? days : 0;
}

// The occurrences of a rule's first cycle from its start, when libical's next cycles are the
// same moved on by whole cycles; empty otherwise. COUNT and UNTIL are left to the walk.
std::vector<WallTime> firstCycle(icalrecurrencetype recurrence, const icaltimetype &start,
                                 bool isDate, int secondOfDay, qint64 cycleDays)
{
    if (cycleDays == 0)
        return {};
    const qint64 begin = wallSeconds({dateOf(start), isDate ? secondOfDay : secondOfDayOf(start)});
    const qint64 cycleSeconds = cycleDays * kSecondsPerDay;
    const qint64 end = begin + kCyclesCompared * cycleSeconds;
    recurrence.count = 0;
    recurrence.until = icalWall(wallFromSeconds(end), isDate);
    std::vector<std::vector<WallTime>> cycles(kCyclesCompared);
    icalrecur_iterator *iterator = icalrecur_iterator_new(recurrence, start);
    for (icaltimetype time = iterator ? icalrecur_iterator_next(iterator) : icaltime_null_time();
         !icaltime_is_null_time(time); time = icalrecur_iterator_next(iterator)) {
        const WallTime wall{dateOf(time), isDate ? secondOfDay : secondOfDayOf(time)};
        const qint64 offset = wallSeconds(wall) - begin;
        if (!wall.date.isValid() || offset < 0 || offset >= end - begin)
            break;
        cycles[size_t(offset / cycleSeconds)].push_back(wall);
    }
    if (iterator)
        icalrecur_iterator_free(iterator);
    icalerror_clear_errno();
    for (size_t later = 1; later < cycles.size(); ++later) {
        if (cycles[later].size() != cycles[0].size())
            return {};
        for (size_t i = 0; i < cycles[0].size(); ++i) {
            const WallTime &wall = cycles[later][i];
            if (wall.secondOfDay != cycles[0][i].secondOfDay ||
                wall.date != cycles[0][i].date.addDays(qint64(later) * cycleDays))
                return {};
        }
    }
    return cycles[0];
}

// Whether a walk has made nothing for too long; the time it waited so is taken from the budget.
bool stalled(QElapsedTimer &sinceProgress, WalkBudget &budget)
{
    const qint64 waited = sinceProgress.elapsed();
    if (waited <= kLongestStallMs)
        return false;
    budget.stallMsLeft -= waited;
    return true;
}

// Makes occurrences with libical until it has none or visit says stop. False when the budget
// ran out first or libical made nothing for too long; sinceProgress is restarted by every
// occurrence made.
bool iterate(icalrecur_iterator *iterator, WalkBudget &budget, QElapsedTimer &sinceProgress,
             const std::function<bool(const icaltimetype &)> &visit)
{
    if (!iterator)
        return true;
    for (;;) {
        if (budget.stepsLeft <= 0)
            return false;
        --budget.stepsLeft;
        const icaltimetype time = icalrecur_iterator_next(iterator);
        if (stalled(sinceProgress, budget))
            return false;
        if (icaltime_is_null_time(time) || !dateOf(time).isValid())
            return true;
        sinceProgress.restart();
        if (!visit(time))
            return true;
    }
}

}  // namespace

std::optional<RecurrenceRule> RecurrenceRule::parse(QByteArrayView value, const WrittenTime &start,
                                                    TimeZones &zones, int calendarZone)
{
    setUpLibical();
    const QByteArray text = value.toByteArray();
    icalrecurrencetype recurrence = icalrecurrencetype_from_string(text.constData());
    icalerror_clear_errno();
    if (recurrence.rscale) {
        // Calendars other than the Gregorian one are not ours to read.
        free(recurrence.rscale);
        return std::nullopt;
    }
    if (recurrence.freq == ICAL_NO_RECURRENCE || recurrence.interval < 1)
        return std::nullopt;
    const icaltimetype startTime = icalWall(start.wall, start.isDate);
    if (!icaltime_is_valid_time(startTime))
        return std::nullopt;
    moveUntil(recurrence, start, zones, calendarZone);
    // libical refuses some rules only when it is asked to iterate them.
    icalrecur_iterator *probe = icalrecur_iterator_new(recurrence, startTime);
    icalerror_clear_errno();
    if (!probe)
        return std::nullopt;
    icalrecur_iterator_free(probe);
    const qint64 cycleDays = cycleDaysOf(recurrence);
    return RecurrenceRule(std::make_shared<const Rule>(
        Rule{recurrence, startTime, start.isDate, start.wall.secondOfDay, int(cycleDays),
             firstCycle(recurrence, startTime, start.isDate, start.wall.secondOfDay, cycleDays)}));
}

bool RecurrenceRule::isBounded() const
{
    return m_rule->recurrence.count > 0 || !icaltime_is_null_time(m_rule->recurrence.until);
}

int RecurrenceRule::count() const
{
    return m_rule->recurrence.count;
}

void RecurrenceRule::walk(const WallTime &from, const WallTime &to, WalkBudget &budget,
                          const std::function<bool(const WallTime &)> &visit) const
{
    if (to < from)
        return;
    if (budget.stallMsLeft <= 0) {
        budget.cut = true;
        return;
    }
    if (m_rule->recurrence.freq < ICAL_DAILY_RECURRENCE)
        walkWithinDays(from, to, budget, visit);
    else if (!m_rule->cycle.empty())
        walkCycles(from, to, budget, visit);
    else
        walkDays(from, to, budget, visit);
}

void RecurrenceRule::walkDays(const WallTime &from, const WallTime &to, WalkBudget &budget,
                              const std::function<bool(const WallTime &)> &visit) const
{
    const Rule &rule = *m_rule;
    icalrecurrencetype recurrence = rule.recurrence;
    recurrence.until = untilAtMost(recurrence, to, rule.isDate);
    icalrecur_iterator *iterator = icalrecur_iterator_new(recurrence, rule.start);
    if (iterator && recurrence.count == 0 && wallSeconds(wallOf(rule.start)) < wallSeconds(from))
        icalrecur_iterator_set_start(iterator, icalWall(from, rule.isDate));
    QElapsedTimer sinceProgress;
    sinceProgress.start();
    const bool finished = iterate(iterator, budget, sinceProgress, [&](const icaltimetype &time) {
        const WallTime wall{dateOf(time), rule.isDate ? rule.secondOfDay : secondOfDayOf(time)};
        return wall < from || visit(wall);
    });
    if (iterator)
        icalrecur_iterator_free(iterator);
    icalerror_clear_errno();
    budget.cut = budget.cut || !finished;
}

// A rule that repeats itself: its occurrences are those of its first cycle moved on by whole
// cycles, numbered from DTSTART for COUNT, up to UNTIL and `to` as libical stops. As in
// walkDays, a rule with COUNT is made from its start, so what lies before `from` counts down the
// budget's steps too.
void RecurrenceRule::walkCycles(const WallTime &from, const WallTime &to, WalkBudget &budget,
                                const std::function<bool(const WallTime &)> &visit) const
{
    const Rule &rule = *m_rule;
    const icaltimetype until = untilAtMost(rule.recurrence, to, rule.isDate);
    const auto perCycle = qint64(rule.cycle.size());
    const qint64 count = rule.recurrence.count;
    qint64 cycle = std::max<qint64>(0, floorDiv(wallSeconds(from) - wallSeconds(rule.cycle.back()),
                                                rule.cycleDays * kSecondsPerDay));
    if (count > 0)
        budget.stepsLeft -= std::min(cycle * perCycle, count);
    for (;; ++cycle) {
        for (qint64 i = 0; i < perCycle; ++i) {
            if (count > 0 && cycle * perCycle + i >= count)
                return;
            const WallTime &first = rule.cycle[size_t(i)];
            const WallTime wall{first.date.addDays(cycle * rule.cycleDays), first.secondOfDay};
            if (isAfter(wall, until, rule.isDate))
                return;
            const bool before = wall < from;
            if (before && count == 0)
                continue;
            if (budget.stepsLeft-- <= 0) {
                budget.cut = true;
                return;
            }
            if (!before && !visit(wall))
                return;
        }
    }
}

// Rules of seconds, minutes and hours are made in short stretches, each a fresh libical
// iterator from a start in step with the rule's interval, with the COUNT that is left and a
// UNTIL at the stretch's end: libical then never searches long, and a walk whose stretches
// make nothing for a while is given up.
void RecurrenceRule::walkWithinDays(const WallTime &from, const WallTime &to, WalkBudget &budget,
                                    const std::function<bool(const WallTime &)> &visit) const
{
    static constexpr qint64 kUnit[] = {1, 60, 3600};
    static constexpr qint64 kStretchUnits[] = {3600, 1440, 744};
    const Rule &rule = *m_rule;
    const auto frequency = size_t(rule.recurrence.freq);
    const qint64 step = kUnit[frequency] * rule.recurrence.interval;
    const qint64 stretch =
        std::max<qint64>(1, kStretchUnits[frequency] * kUnit[frequency] / step) * step;
    const qint64 start = wallSeconds(wallOf(rule.start));
    const qint64 last = std::min(wallSeconds(to), icaltime_is_null_time(rule.recurrence.until)
                                                      ? wallSeconds(to)
                                                      : wallSeconds(wallOf(rule.recurrence.until)));
    qint64 cursor = start;
    // Without COUNT the stretches may begin at the last interval before from.
    if (rule.recurrence.count == 0 && start < wallSeconds(from))
        cursor += (wallSeconds(from) - start) / step * step;
    int countLeft = rule.recurrence.count;
    bool more = true;
    QElapsedTimer sinceProgress;
    sinceProgress.start();
    for (; more && cursor <= last; cursor += stretch) {
        icalrecurrencetype recurrence = rule.recurrence;
        recurrence.count = countLeft;
        recurrence.until = icalWall(wallFromSeconds(std::min(last, cursor + stretch - 1)), false);
        icalrecur_iterator *iterator =
            icalrecur_iterator_new(recurrence, icalWall(wallFromSeconds(cursor), false));
        const bool finished =
            iterate(iterator, budget, sinceProgress, [&](const icaltimetype &time) {
                const WallTime wall = wallOf(time);
                const bool lastOfCount = rule.recurrence.count > 0 && --countLeft == 0;
                more = (wall < from || visit(wall)) && !lastOfCount;
                return more;
            });
        if (iterator)
            icalrecur_iterator_free(iterator);
        icalerror_clear_errno();
        if (!finished) {
            budget.cut = true;
            return;
        }
    }
}

}  // namespace velloran
