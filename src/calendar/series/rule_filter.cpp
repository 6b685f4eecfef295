/*
 * Reads a libical rule's BY parts into bitsets and answers whether a wall date or second passes
 * them. The constructor fills each bitset with read, and a part the rule lacks becomes all bits
 * set. allowsDate checks the month and the day counted from either end of the month and year,
 * allowsDay adds the weekday, and allows adds hour, minute and second. nextAllowed moves forward
 * at the coarsest level first, using nextAllowedDay. namesAnyDay works on the raw rule alone and
 * uses no filter.
 */
#include "calendar/series/rule_filter.h"

#include <libical/ical.h>

#include <cstdlib>

namespace velloran {

namespace {

// Sets the bits of a part's values, a negative one counting from the end into fromEnd (dropped
// when there is none); every bit when the rule has no such part.
template <size_t N>
void read(const short *values, size_t size, std::bitset<N> &fromStart,
          std::bitset<N> *fromEnd = nullptr)
{
    // An array that starts with the end marker means the rule has no such part.
    if (values[0] == ICAL_RECURRENCE_ARRAY_MAX) {
        fromStart.set();
        if (fromEnd)
            fromEnd->set();
        return;
    }
    for (size_t i = 0; i < size && values[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i) {
        const int value = values[i];
        // BYMONTHDAY=-1 sets bit 1 of fromEnd, which is the last day. With no fromEnd, as for
        // BYMONTH, negative values are dropped, and so is any magnitude of N or more.
        std::bitset<N> *bits = value < 0 ? fromEnd : &fromStart;
        if (bits && size_t(std::abs(value)) < N)
            bits->set(size_t(std::abs(value)));
    }
}

}  // namespace

RuleFilter::RuleFilter(const icalrecurrencetype &rule)
{
    read(rule.by_month, ICAL_BY_MONTH_SIZE, m_months);
    read(rule.by_month_day, ICAL_BY_MONTHDAY_SIZE, m_monthDays, &m_monthDaysEnd);
    read(rule.by_year_day, ICAL_BY_YEARDAY_SIZE, m_yearDays, &m_yearDaysEnd);
    read(rule.by_hour, ICAL_BY_HOUR_SIZE, m_hours);
    read(rule.by_minute, ICAL_BY_MINUTE_SIZE, m_minutes);
    read(rule.by_second, ICAL_BY_SECOND_SIZE, m_seconds);
    // A BYDAY entry also holds a position, so only its weekday is read from it.
    if (rule.by_day[0] == ICAL_RECURRENCE_ARRAY_MAX) {
        m_weekdays.set();
        return;
    }
    for (int i = 0; i < ICAL_BY_DAY_SIZE && rule.by_day[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i) {
        // libical counts from Sunday = 1, Qt from Monday = 1.
        const int day = icalrecurrencetype_day_day_of_week(rule.by_day[i]);
        if (day >= 1 && day <= 7)
            m_weekdays.set(size_t((day + 5) % 7 + 1));
    }
}

// The day by its month and its place in the month and year, whatever its weekday.
bool RuleFilter::allowsDate(const QDate &day) const
{
    const auto monthDay = size_t(day.day());
    // On 31 January this is 31-31+1 = 1, the bit that -1 sets.
    const auto fromMonthEnd = size_t(day.daysInMonth() - day.day() + 1);
    const auto yearDay = size_t(day.dayOfYear());
    const auto fromYearEnd = size_t(day.daysInYear() - day.dayOfYear() + 1);
    return m_months[size_t(day.month())] &&
           (m_monthDays[monthDay] || m_monthDaysEnd[fromMonthEnd]) &&
           (m_yearDays[yearDay] || m_yearDaysEnd[fromYearEnd]);
}

bool RuleFilter::allowsDay(const QDate &day) const
{
    return allowsDate(day) && m_weekdays[size_t(day.dayOfWeek())];
}

// Each date of a common and of a leap year falls on every weekday in some year.
bool RuleFilter::allowsNothing() const
{
    if (m_weekdays.none() || m_hours.none() || m_minutes.none() || m_seconds.none())
        return true;
    if (m_monthDays.all() && m_yearDays.all())
        return m_months.none();
    // The weekday is checked apart from the date here, so two years are enough to cover every
    // date.
    for (const int year : {2023, 2024}) {
        for (QDate day(year, 1, 1); day.year() == year; day = day.addDays(1)) {
            if (allowsDate(day))
                return false;
        }
    }
    return true;
}

bool RuleFilter::allows(const WallTime &wall) const
{
    // The bound keeps second/3600 at most 23 before the hour bitset is indexed.
    const auto second = size_t(wall.secondOfDay);
    return second < size_t(kSecondsPerDay) && allowsDay(wall.date) && m_hours[second / 3600] &&
           m_minutes[second / 60 % 60] && m_seconds[second % 60];
}

// A month ruled out is passed over whole.
QDate RuleFilter::nextAllowedDay(QDate day, const QDate &last) const
{
    // The loop ends on an allowed day, on a day past last, or on an invalid QDate once the dates
    // run out.
    while (day.isValid() && day <= last && !allowsDay(day)) {
        // With BYMONTH=6, 14 March jumps to 1 April rather than being stepped through day by day.
        day = m_months[size_t(day.month())] ? day.addDays(1)
                                            : QDate(day.year(), day.month(), 1).addMonths(1);
    }
    return day;
}

qint64 RuleFilter::nextAllowed(qint64 at, qint64 last, Grain grain) const
{
    while (at <= last) {
        const WallTime wall = wallFromSeconds(at);
        const QDate day = nextAllowedDay(wall.date, wallFromSeconds(last).date);
        if (day != wall.date) {
            if (!day.isValid())
                return last + 1;
            at = wallSeconds({day, 0});
            continue;
        }
        const int hour = wall.secondOfDay / 3600;
        // Grain::Day checks only the day, Hour adds the hour, and Minute adds the minute as well.
        if (grain != Grain::Day && !m_hours[size_t(hour)]) {
            at = wallSeconds({wall.date, (hour + 1) * 3600});
            continue;
        }
        const int minute = wall.secondOfDay / 60 % 60;
        if (grain == Grain::Minute && !m_minutes[size_t(minute)]) {
            // At 09:05:30, with minute 5 ruled out, this gives (9*60+5+1)*60 = 33960, which is
            // 09:06:00.
            at = wallSeconds({wall.date, (hour * 60 + minute + 1) * 60});
            continue;
        }
        return at;
    }
    return at;
}

bool namesAnyDay(const icalrecurrencetype &rule, int startDay)
{
    const bool monthsOrYears =
        rule.freq == ICAL_MONTHLY_RECURRENCE || rule.freq == ICAL_YEARLY_RECURRENCE;
    // Only a rule of months or years with BYMONTH and no BYDAY, BYYEARDAY or BYWEEKNO is checked
    // further.
    if (!monthsOrYears || rule.by_month[0] == ICAL_RECURRENCE_ARRAY_MAX ||
        rule.by_day[0] != ICAL_RECURRENCE_ARRAY_MAX ||
        rule.by_year_day[0] != ICAL_RECURRENCE_ARRAY_MAX ||
        rule.by_week_no[0] != ICAL_RECURRENCE_ARRAY_MAX)
        return true;
    // February is 29 here, so a day counts if any year has it.
    static constexpr int kLongest[] = {0, 31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const short startDays[] = {short(startDay), ICAL_RECURRENCE_ARRAY_MAX};
    // Without BYMONTHDAY, the start's day becomes a one-value list ended by the marker.
    const short *days =
        rule.by_month_day[0] == ICAL_RECURRENCE_ARRAY_MAX ? startDays : rule.by_month_day;
    for (int m = 0; m < ICAL_BY_MONTH_SIZE && rule.by_month[m] != ICAL_RECURRENCE_ARRAY_MAX; ++m) {
        const int month = rule.by_month[m];
        if (month < 1 || month > 12)
            continue;
        for (int d = 0; d < ICAL_BY_MONTHDAY_SIZE && days[d] != ICAL_RECURRENCE_ARRAY_MAX; ++d) {
            // A value counted from the end is judged by its size, so -31 fails in April just as 31
            // does.
            const int day = std::abs(days[d]);
            if (day >= 1 && day <= kLongest[month])
                return true;
        }
    }
    return false;
}

}  // namespace velloran
