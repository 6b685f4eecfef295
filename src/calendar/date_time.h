#pragma once

#include <QDateTime>
#include <QTimeZone>

namespace velloran {

// A wall date and time of day with out-of-range parts carried over; the date is invalid when
// the carried date does not exist (year 0).
struct WallTime {
    QDate date;
    int secondOfDay = 0;
};
WallTime carriedWallTime(int year, int month, int day, int hour, int minute, int second);

// A date-time built from its parts, carrying out-of-range parts over as a calendar would
// (day 0 is the last day of the month before, month 13 is January of the next year, hour 25 is
// 1 o'clock the next day). The result is in the given zone, or local time when none is given.
// Invalid when the carried date does not exist (year 0).
QDateTime makeDateTime(int year, int month, int day, int hour, int minute, int second,
                       const QTimeZone &zone = {});

}  // namespace velloran
