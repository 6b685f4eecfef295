#include "calendar/series/recurrence_rule.h"

#include "calendar/limits.h"
#include "calendar/series/rule_filter.h"
#include "calendar/series/rule_text.h"
#include "calendar/series/set_positions.h"
#include "calendar/series/stretch_times.h"
#include "calendar/time/event_time.h"
#include "calendar/time/libical_setup.h"
#include "calendar/time/time_zones.h"

#include <QByteArray>

#include <libical/ical.h>

#include <algorithm>
#include <array>
#include <numeric>
#include <vector>

namespace velloran {

// A rule of days or shorter as libical makes it in stretches, the parts left to the filter, the
// value of its own unit that libical picks first (firstOwnPick), and, for a rule of hours or
// shorter whose stretches are that simple, their times by arithmetic.
struct Stretches {
    icalrecurrencetype rule;
    RuleFilter filter;
    int firstOwn;
    std::optional<StretchTimes> times;
};

struct RecurrenceRule::Rule {
    icalrecurrencetype recurrence;
    icaltimetype start;
    bool isDate;
    int secondOfDay;  // of a date's occurrences: noon, as for any date
    // A rule that repeats itself every cycleDays on the wall clock: the occurrences of its first
    // cycle from DTSTART, as libical makes them. Empty for any other rule.
    int cycleDays;
    std::vector<WallTime> cycle;
    // How a rule of days or shorter that does not repeat in cycles is walked; null otherwise.
    std::unique_ptr<const Stretches> stretches;
    // Whether the rule makes its DTSTART itself, as it does when the start fits it.
    bool makesStart = false;
};

namespace {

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

// A UNTIL on a day or at a time that does not exist (37 March, 31 February, 24:00) carried over
// as a DTSTART there is: 6 April, 2 March, 00:00 of the next day. False when it names no day
// even so (the year 0).
bool carryUntil(icaltimetype &until)
{
    if (icaltime_is_null_time(until))
        return true;
    const WallTime wall =
        carriedWallTime(until.year, until.month, until.day, until.hour, until.minute, until.second);
    if (!wall.date.isValid())
        return false;
    until.year = wall.date.year();
    until.month = wall.date.month();
    until.day = wall.date.day();
    until.hour = wall.secondOfDay / 3600;
    until.minute = wall.secondOfDay / 60 % 60;
    until.second = wall.secondOfDay % 60;
    return true;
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

// libical reads a date before 1583 in the Julian calendar, where the calendar's dates are
// Gregorian ones: a weekly rule from the year 1000 made Wednesdays of its Mondays, and one from the
// year 1 took seconds to reach the present. Such a start is moved on by whole cycles of 400
// Gregorian years times the rule's interval: 146,097 days each, a whole number of weeks, months
// and years and of its interval in any unit, so that the same days and times of the week, month
// and year follow each other.
constexpr int kFirstGregorianYear = 1583;
constexpr qint64 kDaysIn400Years = 146'097;

// The days of the fewest such cycles that bring a start into 1583 or later; 0 for a later start,
// or where they would pass 2400 (libical is not to be trusted far ahead either).
qint64 gregorianShiftDays(const QDate &start, int interval)
{
    constexpr int kLastShiftedYear = 2400;
    if (start.year() >= kFirstGregorianYear)
        return 0;
    const qint64 cycleYears = 400 * qint64(interval);
    // QDate counts no year 0: one year more is at worst one cycle more.
    const qint64 cycles = (kFirstGregorianYear - start.year() + cycleYears - 1) / cycleYears;
    if (start.year() + cycles * cycleYears > kLastShiftedYear)
        return 0;
    return cycles * interval * kDaysIn400Years;
}

// The days of the most such cycles that keep a start before 1583 from passing `latest`.
qint64 gregorianShiftDays(const QDate &start, int interval, const QDate &latest)
{
    if (start.year() >= kFirstGregorianYear || !(start < latest))
        return 0;
    const qint64 cycleDays = interval * kDaysIn400Years;
    return (start.daysTo(latest) / cycleDays) * cycleDays;
}

icaltimetype shiftedDays(icaltimetype time, qint64 days)
{
    if (days == 0)
        return time;
    const QDate date = dateOf(time).addDays(days);
    time.year = date.year();
    time.month = date.month();
    time.day = date.day();
    return time;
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

// Makes occurrences with libical until it has none or visit says stop. False when the budget's
// steps ran out first.
bool iterate(icalrecur_iterator *iterator, WalkBudget &budget,
             const std::function<bool(const icaltimetype &)> &visit)
{
    if (!iterator)
        return true;
    for (;;) {
        if (budget.stepsLeft <= 0)
            return false;
        --budget.stepsLeft;
        const icaltimetype time = icalrecur_iterator_next(iterator);
        if (icaltime_is_null_time(time) || !dateOf(time).isValid() || !visit(time))
            return true;
    }
}

void clearPart(short *parts)
{
    parts[0] = ICAL_RECURRENCE_ARRAY_MAX;
}

// The time parts of a rule with the frequency from which each only picks among the times tried:
// BYHOUR for rules of hours and shorter, and so on.
struct TimePart {
    short *parts;
    icalrecurrencetype_frequency picksFrom;
};

std::array<TimePart, 3> timePartsOf(icalrecurrencetype &rule)
{
    return {{{rule.by_hour, ICAL_HOURLY_RECURRENCE},
             {rule.by_minute, ICAL_MINUTELY_RECURRENCE},
             {rule.by_second, ICAL_SECONDLY_RECURRENCE}}};
}

// Whether a rule is walked in stretches with its picking parts left to the filter: a rule of days
// and shorter without BYSETPOS.
bool isFiltered(const icalrecurrencetype &rule)
{
    return rule.freq <= ICAL_DAILY_RECURRENCE && isUnset(rule.by_set_pos);
}

// The first of the values that a rule of hours, minutes or seconds names of its own unit (BYMINUTE
// of FREQ=MINUTELY), when libical may pick those itself, going from one to the next: with
// INTERVAL=1 (libical passes over a larger one) and the values in rising order. -1 otherwise.
int firstOwnPick(const icalrecurrencetype &rule)
{
    if (rule.freq > ICAL_HOURLY_RECURRENCE || rule.interval != 1 || !isFiltered(rule))
        return -1;
    const bool hours = rule.freq == ICAL_HOURLY_RECURRENCE;
    const short *values = hours                                   ? rule.by_hour
                          : rule.freq == ICAL_MINUTELY_RECURRENCE ? rule.by_minute
                                                                  : rule.by_second;
    const int size = hours ? ICAL_BY_HOUR_SIZE : ICAL_BY_MINUTE_SIZE;
    if (isUnset(values))
        return -1;
    for (int i = 0; i < size && values[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i) {
        if (values[i] < 0 || values[i] >= (hours ? 24 : 60) ||
            (i > 0 && values[i] <= values[i - 1]))
            return -1;
    }
    return values[0];
}

// A rule of days or shorter as libical makes it in stretches: with the times of day it takes
// from DTSTART written out, so that a stretch may begin at the start of any day, hour or minute
// of the rule, and without the parts that only pick among the times it tries (the filter
// applies those, as RFC 5545 reads them), but for those of its own unit that libical may pick.
// COUNT is counted by the walk.
icalrecurrencetype stretchRuleOf(icalrecurrencetype rule, const icaltimetype &start)
{
    const bool filtered = isFiltered(rule);
    const bool ownPicked = firstOwnPick(rule) >= 0;
    if (filtered) {
        clearPart(rule.by_month);
        clearPart(rule.by_month_day);
        clearPart(rule.by_year_day);
        clearPart(rule.by_day);
    }
    const int startParts[] = {start.hour, start.minute, start.second};
    const std::array<TimePart, 3> parts = timePartsOf(rule);
    for (size_t i = 0; i < parts.size(); ++i) {
        if (rule.freq <= parts[i].picksFrom) {
            if (filtered && !(ownPicked && rule.freq == parts[i].picksFrom))
                clearPart(parts[i].parts);
        } else if (isUnset(parts[i].parts) && !start.is_date) {
            parts[i].parts[0] = short(startParts[i]);
            parts[i].parts[1] = ICAL_RECURRENCE_ARRAY_MAX;
        }
    }
    rule.count = 0;
    return rule;
}

// The parts that stretchRuleOf leaves to the filter.
icalrecurrencetype filterPartsOf(icalrecurrencetype rule)
{
    if (!isFiltered(rule)) {
        icalrecurrencetype_clear(&rule);
        return rule;
    }
    for (const TimePart &part : timePartsOf(rule)) {
        if (rule.freq > part.picksFrom)
            clearPart(part.parts);
    }
    return rule;
}

// How a rule of days or shorter is walked in stretches, in wall seconds: the times it tries are
// tryStep apart; stretches begin at origin and steps after it, last `stretch`, and libical is
// started `begin` into each; the walk passes over what the filter rules out by the grain. A
// stretch is a minute of a rule of seconds, an hour of minutes, a day of hours and a month of
// days. When libical picks the values of the rule's own unit (firstOwnPick), a stretch is made
// of whole minutes, hours or days, as many as a day has hours, and libical is started at the
// first value, for it takes its start for that value.
struct Stretching {
    qint64 tryStep;
    qint64 step;
    qint64 stretch;
    qint64 begin;
    qint64 origin;
    RuleFilter::Grain grain;
};

Stretching stretchingOf(const icalrecurrencetype &rule, int firstOwn, const WallTime &start)
{
    static constexpr qint64 kUnit[] = {1, 60, 3600, kSecondsPerDay};
    static constexpr RuleFilter::Grain kGrain[] = {RuleFilter::Grain::Minute,
                                                   RuleFilter::Grain::Hour, RuleFilter::Grain::Day,
                                                   RuleFilter::Grain::Day};
    const auto frequency = size_t(rule.freq);
    const qint64 unit = kUnit[frequency];
    Stretching plan{unit * rule.interval, 0, 0, 0, 0, kGrain[frequency]};
    if (firstOwn >= 0) {
        plan.step = kStretchSeconds[frequency];
        plan.stretch = kUnitsPerOwnStretch * plan.step;
        plan.begin = firstOwn * unit;
    } else {
        plan.step = plan.tryStep;
        plan.stretch = std::max<qint64>(1, kStretchSeconds[frequency] / plan.step) * plan.step;
    }
    const qint64 grid = firstOwn >= 0 ? plan.step : unit;
    plan.origin = floorDiv(wallSeconds(start), grid) * grid;
    return plan;
}

}  // namespace

std::optional<RecurrenceRule> RecurrenceRule::parse(QByteArrayView value, const WrittenTime &start,
                                                    TimeZones &zones, int calendarZone)
{
    setUpLibical();
    const QByteArray text = withCountInRange(value);
    icalrecurrencetype recurrence = icalrecurrencetype_from_string(text.constData());
    icalerror_clear_errno();
    if (recurrence.rscale) {
        // Calendars other than the Gregorian one are not ours to read.
        free(recurrence.rscale);
        return std::nullopt;
    }
    // A rule makes nothing whose parts name no day, whose BYSETPOS lies beyond every set, or
    // whose UNTIL lies in the year 0.
    if (recurrence.freq == ICAL_NO_RECURRENCE || recurrence.interval < 1 ||
        !namesAnyDay(recurrence, start.wall.date.day()) || !keepReachablePositions(recurrence) ||
        !carryUntil(recurrence.until))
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
    // Made where libical reads dates as Gregorian ones, and moved back.
    const qint64 shift = gregorianShiftDays(start.wall.date, recurrence.interval);
    std::vector<WallTime> cycle = firstCycle(recurrence, shiftedDays(startTime, shift),
                                             start.isDate, start.wall.secondOfDay, cycleDays);
    for (WallTime &wall : cycle)
        wall.date = wall.date.addDays(-shift);
    std::unique_ptr<const Stretches> stretches;
    if (recurrence.freq <= ICAL_DAILY_RECURRENCE && cycle.empty()) {
        const icalrecurrencetype stretchRule = stretchRuleOf(recurrence, startTime);
        const int firstOwn = firstOwnPick(recurrence);
        std::optional<StretchTimes> times;
        if (firstOwn < 0 && !start.isDate)
            times = StretchTimes::of(stretchRule);
        stretches = std::make_unique<const Stretches>(Stretches{
            stretchRule, RuleFilter(filterPartsOf(recurrence)), firstOwn, std::move(times)});
        // A rule whose parts allow no time at all has no occurrences to look for.
        if (stretches->filter.allowsNothing())
            return std::nullopt;
    }
    auto rule =
        std::make_shared<Rule>(Rule{recurrence, startTime, start.isDate, start.wall.secondOfDay,
                                    int(cycleDays), std::move(cycle), std::move(stretches)});
    const RecurrenceRule parsed(rule);
    WalkBudget budget{kMaxRuleSteps, 1, kSearchTries};
    parsed.walk(start.wall, start.wall, budget, [&](const WallTime &wall) {
        rule->makesStart = !(wall < start.wall) && !(start.wall < wall);
        return false;
    });
    return parsed;
}

bool RecurrenceRule::makesStart() const
{
    return m_rule->makesStart;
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
    if (!m_rule->cycle.empty())
        walkCycles(from, to, budget, visit);
    else if (m_rule->stretches)
        walkStretches(from, to, budget, visit);
    else
        walkDays(from, to, budget, visit);
}

// Rules of weeks, months and years are made by one libical iterator. It moves on by whole
// periods, so each of its calls does little, unless the rule's parts never meet: those that name
// no day of any year are not read (namesAnyDay), and libical ends its own searches in the year
// 20000.
void RecurrenceRule::walkDays(const WallTime &from, const WallTime &to, WalkBudget &budget,
                              const std::function<bool(const WallTime &)> &visit) const
{
    const Rule &rule = *m_rule;
    icalrecurrencetype recurrence = rule.recurrence;
    recurrence.until = untilAtMost(recurrence, to, rule.isDate);
    // Without COUNT, what lies before `from` is not made: a start before 1583 is moved on.
    const icaltimetype start =
        recurrence.count == 0
            ? shiftedDays(rule.start,
                          gregorianShiftDays(dateOf(rule.start), recurrence.interval, from.date))
            : rule.start;
    icalrecur_iterator *iterator = icalrecur_iterator_new(recurrence, start);
    if (iterator && recurrence.count == 0 && wallSeconds(wallOf(start)) < wallSeconds(from))
        icalrecur_iterator_set_start(iterator, icalWall(from, rule.isDate));
    const bool finished = iterate(iterator, budget, [&](const icaltimetype &time) {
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

// Rules of days and shorter are made in short stretches (see Stretching), each a fresh libical
// iterator from the start of a day, hour or minute in step with the rule's interval, with a UNTIL
// at the stretch's end: libical then never searches long. libical makes every time the frequency
// and interval give (with the times of day the rule names), and the rule's filter picks among them;
// days, hours and minutes that the filter rules out are passed over, so a rule whose parts seldom
// meet is walked only where it may meet. Each time picked out counts as a try, as does a stretch
// that makes nothing at all.
void RecurrenceRule::walkStretches(const WallTime &from, const WallTime &to, WalkBudget &budget,
                                   const std::function<bool(const WallTime &)> &visit) const
{
    const Rule &rule = *m_rule;
    const RuleFilter &filter = rule.stretches->filter;
    const WallTime startWall = wallOf(rule.start);
    const Stretching plan = stretchingOf(rule.recurrence, rule.stretches->firstOwn, startWall);
    const qint64 last = std::min(wallSeconds(to), icaltime_is_null_time(rule.recurrence.until)
                                                      ? wallSeconds(to)
                                                      : wallSeconds(wallOf(rule.recurrence.until)));
    qint64 cursor = plan.origin;
    // Without COUNT the stretches may begin at the last interval before from.
    if (rule.recurrence.count == 0 && plan.origin < wallSeconds(from))
        cursor += (wallSeconds(from) - plan.origin) / plan.step * plan.step;
    int countLeft = rule.recurrence.count;
    qint64 triesInARow = 0;
    // Counts tries; false when the walk is to stop looking.
    auto tried = [&](qint64 tries) {
        triesInARow += tries;
        budget.triesLeft -= tries;
        if (triesInARow < kLongestSearch && budget.triesLeft >= 0)
            return true;
        budget.gaveUp = true;
        return false;
    };
    for (bool more = true; more;) {
        const qint64 allowed = filter.nextAllowed(cursor, last, plan.grain);
        cursor += (allowed - cursor + plan.step - 1) / plan.step * plan.step;
        if (cursor > last)
            return;
        const qint64 end = std::min(last, cursor + plan.stretch - 1);
        bool made = false;
        const bool finished =
            makeStretch(cursor + plan.begin, end, budget, [&](const WallTime &wall) {
                made = true;
                if (wall < startWall)
                    return true;
                if (!filter.allows(wall)) {
                    ++budget.stepsLeft;  // a try, not an occurrence
                    more = tried(1);
                    return more;
                }
                triesInARow = 0;
                budget.triesLeft = std::min(kSearchTries, budget.triesLeft + kTriesPerOccurrence);
                const bool lastOfCount = rule.recurrence.count > 0 && --countLeft == 0;
                more = (wall < from || visit(wall)) && !lastOfCount;
                return more;
            });
        if (!finished) {
            budget.cut = true;
            return;
        }
        if (!made && !tried((end - cursor) / plan.tryStep + 1))
            return;
        cursor += plan.stretch;
    }
}

// Makes the times of one stretch from `first` to `last` (wall seconds) and calls visit for each
// until it returns false, by arithmetic where the rule allows, else by libical. Each time made
// counts down the budget's steps; false when they ran out.
bool RecurrenceRule::makeStretch(qint64 first, qint64 last, WalkBudget &budget,
                                 const std::function<bool(const WallTime &)> &visit) const
{
    const Rule &rule = *m_rule;
    if (const std::optional<StretchTimes> &times = rule.stretches->times) {
        bool outOfSteps = false;
        times->make(first, last, [&](qint64 time) {
            outOfSteps = budget.stepsLeft <= 0;
            if (outOfSteps)
                return false;
            --budget.stepsLeft;
            return visit(wallFromSeconds(time));
        });
        return !outOfSteps;
    }
    // A rule of days from a date makes dates; rules of hours and shorter make times.
    const bool dates = rule.isDate && rule.recurrence.freq == ICAL_DAILY_RECURRENCE;
    icalrecurrencetype recurrence = rule.stretches->rule;
    recurrence.until = icalWall(wallFromSeconds(last), dates);
    icalrecur_iterator *iterator =
        icalrecur_iterator_new(recurrence, icalWall(wallFromSeconds(first), dates));
    const bool finished = iterate(iterator, budget, [&](const icaltimetype &time) {
        return visit({dateOf(time), dates ? rule.secondOfDay : secondOfDayOf(time)});
    });
    if (iterator)
        icalrecur_iterator_free(iterator);
    icalerror_clear_errno();
    return finished;
}

}  // namespace velloran
