#include "series_plan.h"

#include <bit>

namespace gen {

namespace {

constexpr unsigned kWorkdays = 0x1F;  // Monday to Friday

std::int64_t mondayOf(std::int64_t day)
{
    return day - weekdayOf(day);
}

int monthsSince(Civil first, Civil now)
{
    return (now.year - first.year) * 12 + now.month - first.month;
}

// Whether a day of the month is the position-th of its weekdays in that month (-1 the last).
bool isNthInMonth(std::int64_t day, unsigned weekdays, int position)
{
    const Civil c = civilFromDays(day);
    const std::int64_t monthStart = day - c.day + 1;
    const std::int64_t nextMonth =
        c.month == 12 ? daysFromCivil(c.year + 1, 1, 1) : daysFromCivil(c.year, c.month + 1, 1);
    int before = 0, after = 0;
    for (std::int64_t d = monthStart; d < nextMonth; ++d) {
        if ((weekdays >> weekdayOf(d) & 1u) != 0 && d != day)
            ++(d < day ? before : after);
    }
    return position > 0 ? before == position - 1 : after == -position - 1;
}

// Whether the rule falls on a day, COUNT and UNTIL aside.
bool fallsOn(const SeriesPlan &plan, std::int64_t day)
{
    if (day < plan.firstDay)
        return false;
    const Civil first = civilFromDays(plan.firstDay), now = civilFromDays(day);
    switch (plan.frequency) {
    case Frequency::Daily:
        return (day - plan.firstDay) % plan.interval == 0;
    case Frequency::Weekly:
        return (plan.weekdays >> weekdayOf(day) & 1u) != 0 &&
               (mondayOf(day) - mondayOf(plan.firstDay)) / 7 % plan.interval == 0;
    case Frequency::Monthly:
        if (monthsSince(first, now) % plan.interval != 0)
            return false;
        if (plan.weekdays == 0)
            return now.day == first.day;
        return (plan.weekdays >> weekdayOf(day) & 1u) != 0 &&
               isNthInMonth(day, plan.weekdays, plan.monthPosition);
    case Frequency::Yearly:
        return now.month == first.month && now.day == first.day;
    }
    return false;
}

// That many distinct working days.
unsigned someWorkdays(Rng &rng, int count)
{
    unsigned days = 0;
    while (std::popcount(days) < count)
        days |= 1u << rng.below(5);
    return days;
}

void planShape(SeriesPlan &plan, Rng &rng)
{
    const int kind = rng.below(100);
    plan.minute = rng.between(7 * 4, 17 * 4) * 15;
    plan.length = rng.between(2, 6) * 15;
    if (kind < 35) {  // stand-ups: every day, or every working day
        plan.frequency = kind < 10 ? Frequency::Daily : Frequency::Weekly;
        plan.weekdays = kind < 10 ? 0 : kWorkdays;
        plan.minute = rng.between(8 * 4, 10 * 4) * 15;
        plan.length = 15;
    } else if (kind < 72) {  // a weekly meeting on one to three days
        plan.weekdays = someWorkdays(rng, kind < 60 ? rng.between(2, 3) : 1);
    } else if (kind < 84) {  // fortnightly, on one or two days
        plan.weekdays = someWorkdays(rng, rng.between(1, 2));
        plan.interval = 2;
    } else if (kind < 97) {
        plan.frequency = Frequency::Monthly;
        constexpr unsigned kMonthly[] = {kWorkdays, 1u << 4, 1u << 1, 1u << 0, 0};
        constexpr int kPositions[] = {-1, -1, 2, 1, 0};  // last workday, last Friday, ...
        const int which = rng.below(5);
        plan.weekdays = kMonthly[which];
        plan.monthPosition = kPositions[which];
    } else {  // a birthday: all-day, every year
        plan.frequency = Frequency::Yearly;
        plan.allDay = true;
        plan.length = 1;
    }
}

// COUNT or UNTIL for some: ends before, inside and after the benchmark year.
void planEnd(SeriesPlan &plan, Rng &rng)
{
    const int end = rng.below(100);
    const std::int64_t lastDay = daysFromCivil(2025, 3, 1) + rng.below(3 * 365);
    if (lastDay < plan.firstDay || plan.allDay)
        return;
    if (end < 15)
        plan.count = int(occurrenceDays(plan, lastDay).size());
    else if (end < 40)
        plan.untilDay = lastDay;
}

}  // namespace

int weekdayOf(std::int64_t day)
{
    return int((day % 7 + 10) % 7);  // 1970-01-01 was a Thursday
}

SeriesPlan planSeries(Rng &rng)
{
    SeriesPlan plan;
    const int zone = rng.below(100);
    plan.zone = zone < 45   ? Zone::Berlin
                : zone < 60 ? Zone::NewYork
                : zone < 75 ? Zone::Utc
                            : Zone::DisplayName;
    planShape(plan, rng);
    // Started before the benchmark year: birthdays long ago, meetings in 2019-2025.
    plan.firstDay =
        plan.allDay ? daysFromCivil(1960 + rng.below(50), rng.between(1, 12), rng.between(1, 28))
                    : daysFromCivil(2019, 1, 1) + rng.below(7 * 365);
    // DTSTART on the first day the rule falls on, as calendar programs write it.
    while (!fallsOn(plan, plan.firstDay))
        ++plan.firstDay;
    planEnd(plan, rng);
    return plan;
}

std::vector<std::int64_t> occurrenceDays(const SeriesPlan &plan, std::int64_t lastDay)
{
    std::vector<std::int64_t> days;
    if (plan.untilDay >= 0 && plan.untilDay < lastDay)
        lastDay = plan.untilDay;
    for (std::int64_t day = plan.firstDay; day <= lastDay; ++day) {
        if (plan.count > 0 && int(days.size()) == plan.count)
            break;
        if (fallsOn(plan, day))
            days.push_back(day);
    }
    return days;
}

}  // namespace gen
