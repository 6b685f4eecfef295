/*
 * StretchTimes::of takes a rule of hours, minutes or seconds that has no COUNT and no day, month,
 * hour or position parts. It gives the period, the unit times INTERVAL, and the offsets in seconds
 * within that period that the rule picks. Any other rule gives nothing.
 */
#include "calendar/series/stretch_times.h"

namespace velloran {

namespace {

bool isUnset(const short *parts)
{
    return parts[0] == ICAL_RECURRENCE_ARRAY_MAX;
}

// A part's values when they rise from 0 and stay below `end`; nothing for any other part.
std::optional<std::vector<int>> risingValues(const short *parts, int size, int end)
{
    std::vector<int> values;
    for (int i = 0; i < size && parts[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i) {
        // A negative, out of range, repeated or falling value, as in BYMINUTE=30,15, makes the
        // part unusable.
        if (parts[i] < 0 || parts[i] >= end || (!values.empty() && parts[i] <= values.back()))
            return std::nullopt;
        values.push_back(parts[i]);
    }
    return values;
}

}  // namespace

std::optional<StretchTimes> StretchTimes::of(const icalrecurrencetype &rule)
{
    const bool hours = rule.freq == ICAL_HOURLY_RECURRENCE;
    const bool minutes = rule.freq == ICAL_MINUTELY_RECURRENCE;
    if ((!hours && !minutes && rule.freq != ICAL_SECONDLY_RECURRENCE) || rule.interval < 1 ||
        rule.count != 0 || !isUnset(rule.by_hour) || !isUnset(rule.by_day) ||
        !isUnset(rule.by_month_day) || !isUnset(rule.by_year_day) || !isUnset(rule.by_week_no) ||
        !isUnset(rule.by_month) || !isUnset(rule.by_set_pos))
        return std::nullopt;
    // A rule of minutes or seconds may not name minutes, and a rule of seconds may not name
    // seconds.
    if (!hours && !isUnset(rule.by_minute))
        return std::nullopt;
    if (!hours && !minutes && !isUnset(rule.by_second))
        return std::nullopt;
    const auto minuteValues = risingValues(rule.by_minute, ICAL_BY_MINUTE_SIZE, 60);
    const auto secondValues = risingValues(rule.by_second, ICAL_BY_SECOND_SIZE, 60);
    if (!minuteValues || !secondValues)
        return std::nullopt;
    // The stretch rule names the finer parts of a rule of hours or minutes, from its start.
    if ((hours && minuteValues->empty()) || ((hours || minutes) && secondValues->empty()))
        return std::nullopt;
    std::vector<int> offsets;
    // Example: FREQ=HOURLY;INTERVAL=2;BYMINUTE=0,30;BYSECOND=0 gives offsets 0 and 1800 in a
    // period of 7200 seconds.
    for (const int minute : hours ? *minuteValues : std::vector<int>{0}) {
        for (const int second : hours || minutes ? *secondValues : std::vector<int>{0})
            offsets.push_back(minute * 60 + second);
    }
    const qint64 unit = hours ? 3600 : minutes ? 60 : 1;
    return StretchTimes(unit * rule.interval, std::move(offsets));
}

}  // namespace velloran
