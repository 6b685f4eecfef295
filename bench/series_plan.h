#pragma once

// A repeating event as gen_ics plans it before writing it: its rule in the shapes that calendar
// exports use most, from which both the RRULE text and the days it falls on are made, so that
// EXDATEs and RECURRENCE-IDs can name real occurrences.

#include "ics_writer.h"

#include <cstdint>
#include <vector>

namespace gen {

// Berlin, New York and UTC are in every zone database; the display-name zone only in the
// calendar's own VTIMEZONE.
enum class Zone { Berlin, NewYork, Utc, DisplayName };

enum class Frequency { Daily, Weekly, Monthly, Yearly };

struct SeriesPlan {
    Zone zone = Zone::Berlin;
    Frequency frequency = Frequency::Weekly;
    bool allDay = false;
    std::int64_t firstDay = 0;  // DTSTART's day, one the rule falls on
    int minute = 0;             // DTSTART's wall-clock time, minutes after midnight
    int length = 0;             // minutes; days for an all-day series
    int interval = 1;
    // Weekly: the days of the week (bit 0 Monday ... bit 6 Sunday). Monthly: the days among
    // which monthPosition picks; none for the day of the month of firstDay.
    unsigned weekdays = 0;
    int monthPosition = 0;       // 1 the first of the month, 2 the second, -1 the last
    int count = 0;               // COUNT, 0 without
    std::int64_t untilDay = -1;  // the last day of UNTIL, -1 without
};

// Monday 0 ... Sunday 6.
int weekdayOf(std::int64_t day);

// A series of a random zone, shape, start (2019-2025; birthdays long before) and end.
SeriesPlan planSeries(Rng &rng);

// The days the series falls on up to lastDay, in order, COUNT and UNTIL kept.
std::vector<std::int64_t> occurrenceDays(const SeriesPlan &plan, std::int64_t lastDay);

}  // namespace gen
