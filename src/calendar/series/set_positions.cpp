#include "calendar/series/set_positions.h"

#include <libical/ical.h>

#include <algorithm>
#include <bitset>
#include <cstdlib>

namespace velloran {

namespace {

// Days of an ISO year of weeks, the longest span that libical takes a year's days from.
constexpr int kLongestYear = 53 * 7;

int countOf(const short *parts, int size)
{
    int count = 0;
    while (count < size && parts[count] != ICAL_RECURRENCE_ARRAY_MAX)
        ++count;
    return count;
}

// The most days of a month of the rule: of its BYMONTH months in a leap year, else 31.
int longestMonth(const icalrecurrencetype &rule)
{
    static constexpr int kLongest[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const int months = countOf(rule.by_month, ICAL_BY_MONTH_SIZE);
    if (months == 0)
        return 31;
    int longest = 0;
    for (int i = 0; i < months; ++i) {
        const int month = rule.by_month[i];
        longest = std::max(longest, month >= 1 && month <= 12 ? kLongest[month - 1] : 31);
    }
    return longest;
}

// The most days that BYDAY picks from `days` days in a row: a weekday named without a position
// comes days / 7 times, and the first days % 7 of them once more; one with a position, once.
int mostWeekdays(const icalrecurrencetype &rule, int days)
{
    std::bitset<8> weekdays;
    int positioned = 0;
    for (int i = 0; i < ICAL_BY_DAY_SIZE && rule.by_day[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i) {
        if (icalrecurrencetype_day_position(rule.by_day[i]) != 0)
            ++positioned;
        else
            weekdays.set(size_t(icalrecurrencetype_day_day_of_week(rule.by_day[i])) % 8);
    }
    const int named = int(weekdays.count());
    return named * (days / 7) + std::min(named, days % 7) + positioned;
}

// The size libical gives the set of one month of a rule of months, at most. Each BYMONTHDAY
// value counts, twice when written twice, as libical counts them; without one, the day of DTSTART
// does. With BYDAY, libical counts the days of its weekdays, or of those the days BYMONTHDAY
// names.
int largestMonthSet(const icalrecurrencetype &rule)
{
    const int days = longestMonth(rule);
    const int monthDays = countOf(rule.by_month_day, ICAL_BY_MONTHDAY_SIZE);
    const bool byDay = rule.by_day[0] != ICAL_RECURRENCE_ARRAY_MAX;
    if (byDay && monthDays > 0)
        return std::min(mostWeekdays(rule, days), monthDays);
    if (byDay)
        return mostWeekdays(rule, days);
    return monthDays > 0 ? monthDays : 1;
}

// The same for one year of a rule of years. Without BYDAY, libical counts each BYYEARDAY, else
// each BYWEEKNO (a day of each week), else each BYMONTHDAY in each BYMONTH month (DTSTART's day
// and month standing in for those not written). With BYDAY, it counts the days of its weekdays
// in each BYMONTH month (a month written twice counting twice), else in the weeks BYWEEKNO names,
// else in the year.
int largestYearSet(const icalrecurrencetype &rule)
{
    const int yearDays = countOf(rule.by_year_day, ICAL_BY_YEARDAY_SIZE);
    const int weeks = countOf(rule.by_week_no, ICAL_BY_WEEKNO_SIZE);
    const int months = countOf(rule.by_month, ICAL_BY_MONTH_SIZE);
    const int monthDays = countOf(rule.by_month_day, ICAL_BY_MONTHDAY_SIZE);
    const bool byDay = rule.by_day[0] != ICAL_RECURRENCE_ARRAY_MAX;
    const int namedDays = yearDays > 0 ? yearDays
                          : weeks > 0  ? weeks
                                       : std::max(months, 1) * std::max(monthDays, 1);
    if (!byDay)
        return namedDays;
    const int weekdays = months > 0  ? months * mostWeekdays(rule, longestMonth(rule))
                         : weeks > 0 ? weeks * mostWeekdays(rule, 7)
                                     : mostWeekdays(rule, kLongestYear);
    // BYDAY keeps only those of its days that BYYEARDAY or BYMONTHDAY name, when either is written.
    return yearDays > 0 || monthDays > 0 ? std::min(weekdays, namedDays) : weekdays;
}

}  // namespace

bool keepReachablePositions(icalrecurrencetype &rule)
{
    const bool months = rule.freq == ICAL_MONTHLY_RECURRENCE;
    if (rule.by_set_pos[0] == ICAL_RECURRENCE_ARRAY_MAX ||
        (!months && rule.freq != ICAL_YEARLY_RECURRENCE))
        return true;
    const int most = months ? largestMonthSet(rule) : largestYearSet(rule);
    int kept = 0;
    for (int i = 0; i < ICAL_BY_SETPOS_SIZE && rule.by_set_pos[i] != ICAL_RECURRENCE_ARRAY_MAX;
         ++i) {
        const int position = rule.by_set_pos[i];
        if (position != 0 && std::abs(position) <= most)
            rule.by_set_pos[kept++] = short(position);
    }
    if (kept < ICAL_BY_SETPOS_SIZE)
        rule.by_set_pos[kept] = ICAL_RECURRENCE_ARRAY_MAX;
    return kept > 0;
}

}  // namespace velloran
