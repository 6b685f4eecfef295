#include "calendar/recurrence_rule.h"

#include "calendar/event_time.h"
#include "calendar/libical_setup.h"
#include "calendar/time_zones.h"

#include <QByteArray>

#include <libical/ical.h>

namespace velloran {

struct RecurrenceRule::Rule {
    icalrecurrencetype recurrence;
    icaltimetype start;
    bool isDate;
    int secondOfDay;  // of a date's occurrences: noon, as for any date
};

struct RecurrenceRule::Iterator::State {
    icalrecur_iterator *iterator = nullptr;
    const Rule *rule = nullptr;
};

namespace {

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

qint64 wallSeconds(const WallTime &wall)
{
    return wall.date.toJulianDay() * kSecondsPerDay + wall.secondOfDay;
}

WallTime wallFromSeconds(qint64 seconds)
{
    const qint64 day = floorDiv(seconds, kSecondsPerDay);
    return {QDate::fromJulianDay(day), int(seconds - day * kSecondsPerDay)};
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
        until.zone = nullptr;
        return;
    }
    if (until.is_date) {
        until.is_date = 0;
        until.hour = 23;
        until.minute = 59;
        until.second = 59;
        return;
    }
    if (icaltime_is_utc(until)) {
        const QDate date = dateOf(until);
        const qint64 epoch = (date.toJulianDay() - kEpochJulianDay) * kSecondsPerDay +
                             secondOfDayOf(until);
        until = icalWall(zones.epochToWall(epoch, start.zone), false);
    }
    until.zone = nullptr;
}

}  // namespace

std::optional<RecurrenceRule> RecurrenceRule::parse(QByteArrayView value, const WrittenTime &start,
                                                    TimeZones &zones)
{
    setUpLibical();
    const QByteArray text = value.toByteArray();
    icalrecurrencetype recurrence = icalrecurrencetype_from_string(text.constData());
    icalerror_clear_errno();
    if (recurrence.freq == ICAL_NO_RECURRENCE || recurrence.interval < 1)
        return std::nullopt;
    if (recurrence.rscale) {
        // Calendars other than the Gregorian one are not ours to read.
        free(recurrence.rscale);
        return std::nullopt;
    }
    const icaltimetype startTime = icalWall(start.wall, start.isDate);
    if (!icaltime_is_valid_time(startTime))
        return std::nullopt;
    moveUntil(recurrence, start, zones);
    // libical refuses some rules only when it starts iterating them.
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

RecurrenceRule::Iterator::Iterator(const Rule &rule, const WallTime &from)
    : m_state(std::make_unique<State>())
{
    m_state->rule = &rule;
    const icalrecurrencetype &recurrence = rule.recurrence;
    const WallTime start{dateOf(rule.start), rule.isDate ? 0 : secondOfDayOf(rule.start)};
    const bool jump = recurrence.count == 0 && wallSeconds(from) > wallSeconds(start);
    if (jump && recurrence.freq < ICAL_DAILY_RECURRENCE) {
        // libical's own jump loses the phase of an interval under a day: start afresh from the
        // last whole interval before from, which makes the same occurrences from there on.
        static constexpr qint64 kUnit[] = {1, 60, 3600};
        const qint64 step = kUnit[recurrence.freq] * recurrence.interval;
        const qint64 skipped = (wallSeconds(from) - wallSeconds(start)) / step * step;
        m_state->iterator = icalrecur_iterator_new(
            recurrence, icalWall(wallFromSeconds(wallSeconds(start) + skipped), false));
    } else {
        m_state->iterator = icalrecur_iterator_new(recurrence, rule.start);
        if (jump && m_state->iterator)
            icalrecur_iterator_set_start(m_state->iterator, icalWall(from, rule.isDate));
    }
    icalerror_clear_errno();
}

RecurrenceRule::Iterator::~Iterator()
{
    if (m_state->iterator)
        icalrecur_iterator_free(m_state->iterator);
}

std::optional<WallTime> RecurrenceRule::Iterator::next()
{
    if (!m_state->iterator)
        return std::nullopt;
    const icaltimetype time = icalrecur_iterator_next(m_state->iterator);
    icalerror_clear_errno();
    if (icaltime_is_null_time(time))
        return std::nullopt;
    const QDate date = dateOf(time);
    if (!date.isValid())
        return std::nullopt;
    return WallTime{date, m_state->rule->isDate ? m_state->rule->secondOfDay : secondOfDayOf(time)};
}

}  // namespace velloran
