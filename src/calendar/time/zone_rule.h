#pragma once

#include "calendar/time/date_time.h"

#include <QList>

#include <optional>
#include <vector>

struct icalrecurrencetype;

namespace velloran {

// The rule by which a time zone's observance repeats, as time zones change their clocks: once
// or a few times a year, on days named by month and weekday or day of the month, at one time of
// day. Its onsets are worked out a year at a time, so that a year costs a bounded number of steps
// whatever the rule says.
struct YearlyRule {
    WallTime start;    // the observance's DTSTART
    int interval = 1;  // in years
    qint64 count = 0;  // occurrences from DTSTART on; 0 for no count
    std::optional<WallTime> until;
    bool untilIsDate = false;         // a DATE UNTIL ends before that day
    QList<int> months;                // 1-12, ascending
    QList<int> monthDays;             // 1 to 31, or -1 (the last) to -31
    QList<QPair<int, int>> weekdays;  // (ordinal in the month or 0 for every one, Qt's weekday)
    QList<int> setPositions;          // picked from the year's onsets, from 1 or from -1
    int secondOfDay = 0;

    // The onsets the rule's parts give in a year, in time order, before DTSTART, UNTIL and
    // COUNT are applied; steps counts the days looked at.
    void onsetsInYear(int year, std::vector<WallTime> &onsets, qint64 &steps) const;
    bool isOnCycle(int year) const;
};

// The rule as a time zone's yearly rule, or nothing when it is not one: another frequency
// (a zone that changed its clock every minute, hour or day is no time zone), parts no zone
// writer uses (weeks of the year, days of the year), several times of day, or weekdays without
// months. Days of the month without months fall in DTSTART's month, as libical reads them.
// UNTIL written in UTC is read on the clock before the change (offsetFrom), as the onsets are.
std::optional<YearlyRule> yearlyRule(const icalrecurrencetype &rule, const WallTime &start,
                                     int offsetFrom);

}  // namespace velloran
