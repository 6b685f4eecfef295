/*
 * Turns a libical recurrence into a YearlyRule and expands that rule one year at a time.
 * yearlyRule copies the BY parts out of libical's arrays, refuses any part or value outside a time
 * zone's shape, and fills in DTSTART's month and time of day where the rule leaves them out.
 * onsetsInYear walks the rule's ascending months, asks daysOfMonth for a bitmask of the days each
 * month names, appends the matching wall times in order, and then narrows them by BYSETPOS.
 * DTSTART, UNTIL, COUNT and the interval are applied by the caller, which can test a year with
 * isOnCycle.
 */
#include "calendar/time/zone_rule.h"

#include <libical/ical.h>

#include <algorithm>

namespace velloran {

namespace {

// Copies the values up to the first ICAL_RECURRENCE_ARRAY_MAX, which ends a BY array before its
// full size, or all size of them when there is none.
QList<int> byValues(const short *values, int size)
{
    QList<int> list;
    for (int i = 0; i < size && values[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i)
        list.append(values[i]);
    return list;
}

// True for an empty list. With zeroAllowed false, a 0 fails even inside the range, since
// BYMONTHDAY and BYSETPOS have no 0th.
bool allWithin(const QList<int> &values, int low, int high, bool zeroAllowed = true)
{
    return std::all_of(values.begin(), values.end(),
                       [&](int v) { return v >= low && v <= high && (zeroAllowed || v != 0); });
}

// libical's weekdays count from Sunday (1), Qt's from Monday (1).
int qtWeekday(int icalWeekday)
{
    // Sunday 1 gives (1 + 5) % 7 + 1 = 7, Monday 2 gives 1, and Saturday 7 gives 6.
    return (icalWeekday + 5) % 7 + 1;
}

// The days of a month that the rule's day parts name, one bit per day (bit 1 for the 1st).
quint32 daysOfMonth(const YearlyRule &rule, int year, int month, qint64 &steps)
{
    const QDate first(year, month, 1);
    const int length = first.daysInMonth();
    const int firstWeekday = first.dayOfWeek();
    // Counts on from the 1st's weekday: with the 1st on a Wednesday (3), the 6th is (2 + 5) % 7 +
    // 1 = 1, a Monday.
    auto weekdayOf = [&](int day) { return (firstWeekday - 1 + day - 1) % 7 + 1; };
    quint32 days = 0;
    if (!rule.monthDays.isEmpty()) {
        for (const int written : rule.monthDays) {
            ++steps;
            // Negative days count back from the month's end: -1 in a 30-day month is 30 + 1 - 1 =
            // 30. A day the month lacks, such as 31 in April or -31 in February (28 + 1 - 31 =
            // -2), is skipped.
            const int day = written > 0 ? written : length + 1 + written;
            if (day < 1 || day > length)
                continue;
            // Here BYDAY only filters by weekday, because hasZoneShape refuses ordinals alongside
            // BYMONTHDAY.
            const bool weekdayFits =
                rule.weekdays.isEmpty() ||
                std::any_of(rule.weekdays.begin(), rule.weekdays.end(),
                            [&](const QPair<int, int> &w) { return w.second == weekdayOf(day); });
            if (weekdayFits)
                days |= 1u << day;
        }
    } else if (!rule.weekdays.isEmpty()) {
        for (const auto &[ordinal, weekday] : rule.weekdays) {
            // The first such weekday: in a month starting on a Wednesday (3), the first Monday (1)
            // is on (1 - 3 + 7) % 7 + 1 = 6.
            const int firstOne = (weekday - firstWeekday + 7) % 7 + 1;
            // With 31 days and the first one on the 6th, (31 - 6) / 7 + 1 = 4 Mondays: the 6th,
            // 13th, 20th and 27th.
            const int count = (length - firstOne) / 7 + 1;  // of this weekday in the month
            steps += count;
            if (ordinal == 0) {
                for (int day = firstOne; day <= length; day += 7)
                    days |= 1u << day;
            } else if (ordinal > 0 && ordinal <= count) {
                days |= 1u << (firstOne + 7 * (ordinal - 1));
            } else if (ordinal < 0 && -ordinal <= count) {
                // Negative ordinals count back from the last one: -1 with a count of 4 gives 6 + 7
                // * 3 = 27. An ordinal past the count, such as a fifth Monday here, sets no bit.
                days |= 1u << (firstOne + 7 * (count + ordinal));
            }
        }
    } else if (rule.start.date.day() <= length) {
        // With neither part, the onset keeps DTSTART's day of the month, and a month too short for
        // it gives no day.
        ++steps;
        days |= 1u << rule.start.date.day();
    }
    return days;
}

}  // namespace

bool YearlyRule::isOnCycle(int year) const
{
    // Years before DTSTART's year are off the cycle. yearlyRule sets interval to at least 1, so
    // the modulo has a nonzero divisor.
    return year >= start.date.year() && (year - start.date.year()) % interval == 0;
}

void YearlyRule::onsetsInYear(int year, std::vector<WallTime> &onsets, qint64 &steps) const
{
    // Onsets already in the vector are kept; only those from first on belong to this year and are
    // narrowed below.
    const size_t first = onsets.size();
    for (const int month : months) {
        const quint32 days = daysOfMonth(*this, year, month, steps);
        // The months are ascending and the days are read from the lowest bit up, so the year's
        // onsets come out in time order, which the BYSETPOS indexes rely on.
        for (int day = 1; day <= 31; ++day) {
            if (days >> day & 1)
                onsets.push_back({QDate(year, month, day), secondOfDay});
        }
    }
    if (setPositions.isEmpty())
        return;
    std::vector<WallTime> picked;
    const qsizetype size = qsizetype(onsets.size() - first);
    for (const int position : setPositions) {
        // With 5 onsets, position 2 picks index 1 and position -1 picks index 4; positions past
        // either end are dropped.
        const qsizetype index = position > 0 ? position - 1 : size + position;
        if (index >= 0 && index < size)
            picked.push_back(onsets[first + size_t(index)]);
    }
    // Two positions can pick the same onset (1 and -5 of five), so the picks are put back in time
    // order and equal ones are kept once, equality meaning that neither is less than the other.
    std::sort(picked.begin(), picked.end());
    picked.erase(
        std::unique(picked.begin(), picked.end(),
                    [](const WallTime &a, const WallTime &b) { return !(a < b) && !(b < a); }),
        picked.end());
    // The picks replace the year's full list, so a year where no position matches gives no onsets
    // at all.
    onsets.resize(first);
    onsets.insert(onsets.end(), picked.begin(), picked.end());
}

namespace {

// The onsets' time of day: DTSTART's, or a single BYHOUR, BYMINUTE or BYSECOND in its stead.
std::optional<int> onsetSecond(const icalrecurrencetype &rule, const WallTime &start)
{
    const QList<int> hours = byValues(rule.by_hour, ICAL_BY_HOUR_SIZE);
    const QList<int> minutes = byValues(rule.by_minute, ICAL_BY_MINUTE_SIZE);
    const QList<int> seconds = byValues(rule.by_second, ICAL_BY_SECOND_SIZE);
    // More than one value in any part, or a value outside a day's clock, refuses the rule.
    if (hours.size() > 1 || minutes.size() > 1 || seconds.size() > 1 || !allWithin(hours, 0, 23) ||
        !allWithin(minutes, 0, 59) || !allWithin(seconds, 0, 59))
        return std::nullopt;
    // Missing parts come from DTSTART's time: a start at 02:30:00 (9000 s) with BYHOUR=3 gives 3 *
    // 3600 + 30 * 60 + 0 = 12600.
    return hours.value(0, start.secondOfDay / 3600) * 3600 +
           minutes.value(0, start.secondOfDay / 60 % 60) * 60 +
           seconds.value(0, start.secondOfDay % 60);
}

// BYDAY's weekdays with their ordinals in the month; false for one no month has.
bool readWeekdays(const icalrecurrencetype &rule, YearlyRule &yearly)
{
    // Each BYDAY entry packs a weekday and its ordinal. libical's helpers split them, with the
    // weekday counting from Sunday as 1.
    for (const int day : byValues(rule.by_day, ICAL_BY_DAY_SIZE)) {
        const int weekday = icalrecurrencetype_day_day_of_week(short(day));
        const int ordinal = icalrecurrencetype_day_position(short(day));
        // A bad entry ends the read; the weekdays appended so far stay in yearly, which yearlyRule
        // then discards.
        if (weekday < 1 || weekday > 7 || ordinal < -5 || ordinal > 5)
            return false;
        yearly.weekdays.append({ordinal, qtWeekday(weekday)});
    }
    return true;
}

bool hasZoneShape(const icalrecurrencetype &rule, const YearlyRule &yearly)
{
    const bool ordinals = std::any_of(yearly.weekdays.begin(), yearly.weekdays.end(),
                                      [](const QPair<int, int> &day) { return day.first != 0; });
    // This runs before yearlyRule adds DTSTART's month, so an empty BYMONTH passes the month test
    // but makes any BYDAY fail the last test.
    return byValues(rule.by_week_no, ICAL_BY_WEEKNO_SIZE).isEmpty() &&
           byValues(rule.by_year_day, ICAL_BY_YEARDAY_SIZE).isEmpty() &&
           allWithin(yearly.months, 1, 12) && allWithin(yearly.monthDays, -31, 31, false) &&
           allWithin(yearly.setPositions, -366, 366, false) &&
           !(ordinals && !yearly.monthDays.isEmpty()) &&
           (!yearly.months.isEmpty() || yearly.weekdays.isEmpty());
}

// UNTIL on the clock of the onsets; false when its date does not exist.
bool readUntil(const icalrecurrencetype &rule, int offsetFrom, YearlyRule &yearly)
{
    // A rule without UNTIL passes and leaves yearly.until empty.
    if (icaltime_is_null_time(rule.until))
        return true;
    const icaltimetype until = rule.until;
    yearly.untilIsDate = until.is_date;
    // Only a UTC date-time is moved, by adding offsetFrom to its seconds field: UNTIL 06:00:00Z
    // with offsetFrom -14400 is passed as 06:00 with second -14400. A DATE or a floating time
    // keeps its fields.
    const int shift = icaltime_is_utc(until) && !until.is_date ? offsetFrom : 0;
    yearly.until = carriedWallTime(until.year, until.month, until.day, until.hour, until.minute,
                                   until.second + shift);
    return yearly.until->date.isValid();
}

}  // namespace

std::optional<YearlyRule> yearlyRule(const icalrecurrencetype &rule, const WallTime &start,
                                     int offsetFrom)
{
    // Only FREQ=YEARLY with a valid DTSTART date is read.
    if (rule.freq != ICAL_YEARLY_RECURRENCE || !start.date.isValid())
        return std::nullopt;
    YearlyRule yearly;
    yearly.start = start;
    // An INTERVAL of 0 or less is read as 1, and a negative COUNT as no count.
    yearly.interval = std::max<int>(1, rule.interval);
    yearly.count = std::max(0, rule.count);
    yearly.months = byValues(rule.by_month, ICAL_BY_MONTH_SIZE);
    yearly.monthDays = byValues(rule.by_month_day, ICAL_BY_MONTHDAY_SIZE);
    yearly.setPositions = byValues(rule.by_set_pos, ICAL_BY_SETPOS_SIZE);
    const std::optional<int> second = onsetSecond(rule, start);
    // The checks stop at the first failure, and any failure returns nothing rather than a partly
    // filled rule.
    if (!second || !readWeekdays(rule, yearly) || !hasZoneShape(rule, yearly) ||
        !readUntil(rule, offsetFrom, yearly))
        return std::nullopt;
    yearly.secondOfDay = *second;
    // BYMONTHDAY alone, or no day part at all, falls in DTSTART's month. The sort and unique then
    // give onsetsInYear ascending months, each once, so BYMONTH=3,3,1 becomes 1,3.
    if (yearly.months.isEmpty())
        yearly.months.append(start.date.month());
    std::sort(yearly.months.begin(), yearly.months.end());
    yearly.months.erase(std::unique(yearly.months.begin(), yearly.months.end()),
                        yearly.months.end());
    return yearly;
}

}  // namespace velloran
