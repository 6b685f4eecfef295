#include "calendar/recurrence_rule.h"

#include "calendar/event_time.h"
#include "calendar/libical_setup.h"
#include "calendar/time_zones.h"

#include <QByteArray>

#include <libical/ical.h>

#include <algorithm>

namespace velloran {

struct RecurrenceRule::Rule {
    icalrecurrencetype recurrence;
    icaltimetype start;
    bool isDate;
    int secondOfDay;  // of a date's occurrences: noon, as for any date
};

namespace {

// Between two looks at the deadline, libical makes at most this many occurrences.
constexpr qint64 kStepsBetweenDeadlineChecks = 4096;
constexpr int kTimePerWalk = 250;  // milliseconds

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

// UNTIL on the start's wall clock: a UTC one converted, a date for a timed start taken as the
// whole day, a time for a date start taken as its date.
void moveUntil(icalrecurrencetype &rule, const WrittenTime &start, TimeZones &zones)
{
    icaltimetype &until = rule.until;
    if (icaltime_is_null_time(until))
        return;
    if (start.isDate) {
        until.is_date = 1;
        until.hour = until.minute = until.second = 0;
    } else if (until.is_date) {
        until.is_date = 0;
        until.hour = 23;
        until.minute = 59;
        until.second = 59;
    } else if (icaltime_is_utc(until)) {
        const qint64 epoch =
            (dateOf(until).toJulianDay() - kEpochJulianDay) * kSecondsPerDay + secondOfDayOf(until);
        until = icalWall(zones.epochToWall(epoch, start.zone), false);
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

// Makes occurrences with libical until it has none or visit says stop. False when the budget
// ran out first.
bool iterate(icalrecur_iterator *iterator, WalkBudget &budget,
             const std::function<bool(const icaltimetype &)> &visit)
{
    if (!iterator)
        return true;
    for (;;) {
        if (budget.stepsLeft <= 0 ||
            (budget.stepsLeft % kStepsBetweenDeadlineChecks == 0 && budget.deadline.hasExpired()))
            return false;
        --budget.stepsLeft;
        const icaltimetype time = icalrecur_iterator_next(iterator);
        if (icaltime_is_null_time(time) || !dateOf(time).isValid() || !visit(time))
            return true;
    }
}

}  // namespace

std::optional<RecurrenceRule> RecurrenceRule::parse(QByteArrayView value, const WrittenTime &start,
                                                    TimeZones &zones)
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
    moveUntil(recurrence, start, zones);
    // libical refuses some rules only when it is asked to iterate them.
    icalrecur_iterator *probe = icalrecur_iterator_new(recurrence, startTime);
    icalerror_clear_errno();
    if (!probe)
        return std::nullopt;
    icalrecur_iterator_free(probe);
    return RecurrenceRule(std::make_shared<const Rule>(
        Rule{recurrence, startTime, start.isDate, start.wall.secondOfDay}));
}

bool RecurrenceRule::isBounded() const
{
    return m_rule->recurrence.count > 0 || !icaltime_is_null_time(m_rule->recurrence.until);
}

void RecurrenceRule::walk(const WallTime &from, const WallTime &to, WalkBudget &budget,
                          const std::function<bool(const WallTime &)> &visit) const
{
    if (to < from || budget.deadline.hasExpired()) {
        budget.cut = budget.cut || !(to < from);
        return;
    }
    // One slow rule leaves time for the others.
    const QDeadlineTimer overall = budget.deadline;
    budget.deadline = std::min(overall, QDeadlineTimer(kTimePerWalk));
    if (m_rule->recurrence.freq < ICAL_DAILY_RECURRENCE)
        walkWithinDays(from, to, budget, visit);
    else
        walkDays(from, to, budget, visit);
    budget.deadline = overall;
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
    const bool finished = iterate(iterator, budget, [&](const icaltimetype &time) {
        const WallTime wall{dateOf(time), rule.isDate ? rule.secondOfDay : secondOfDayOf(time)};
        return wall < from || visit(wall);
    });
    if (iterator)
        icalrecur_iterator_free(iterator);
    icalerror_clear_errno();
    budget.cut = budget.cut || !finished;
}

// Rules of seconds, minutes and hours are made in short stretches, each a fresh libical
// iterator from a start in step with the rule's interval, with the COUNT that is left and a
// UNTIL at the stretch's end: libical then never searches long, and the deadline is looked at
// between stretches.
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
    for (; more && cursor <= last; cursor += stretch) {
        if (budget.deadline.hasExpired()) {
            budget.cut = true;
            return;
        }
        icalrecurrencetype recurrence = rule.recurrence;
        recurrence.count = countLeft;
        recurrence.until = icalWall(wallFromSeconds(std::min(last, cursor + stretch - 1)), false);
        icalrecur_iterator *iterator =
            icalrecur_iterator_new(recurrence, icalWall(wallFromSeconds(cursor), false));
        const bool finished = iterate(iterator, budget, [&](const icaltimetype &time) {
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
