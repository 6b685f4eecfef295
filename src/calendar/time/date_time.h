#pragma once

#include <QDateTime>
#include <QTimeZone>

namespace velloran {

inline constexpr qint64 kSecondsPerDay = 86400;
inline constexpr qint64 kEpochJulianDay = 2440588;  // 1970-01-01

// Division rounding toward minus infinity, for days of moments before 1970.
constexpr qint64 floorDiv(qint64 a, qint64 b)
{
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

// A wall date and time of day with out-of-range parts carried over; the date is invalid when
// the carried date does not exist (year 0).
struct WallTime {
    QDate date;
    int secondOfDay = 0;

    friend bool operator<(const WallTime &a, const WallTime &b)
    {
        return a.date < b.date || (a.date == b.date && a.secondOfDay < b.secondOfDay);
    }
};
WallTime carriedWallTime(int year, int month, int day, int hour, int minute, int second);

// A wall time as seconds counted from the start of the Julian day count, and back: for
// arithmetic on the wall clock.
inline qint64 wallSeconds(const WallTime &wall)
{
    return wall.date.toJulianDay() * kSecondsPerDay + wall.secondOfDay;
}
inline WallTime wallFromSeconds(qint64 seconds)
{
    const qint64 day = floorDiv(seconds, kSecondsPerDay);
    return {QDate::fromJulianDay(day), int(seconds - day * kSecondsPerDay)};
}

// A date-time built from its parts, carrying out-of-range parts over as a calendar would
// (day 0 is the last day of the month before, month 13 is January of the next year, hour 25 is
// 1 o'clock the next day). The result is in the given zone, or local time when none is given.
// Invalid when the carried date does not exist (year 0).
QDateTime makeDateTime(int year, int month, int day, int hour, int minute, int second,
                       const QTimeZone &zone = {});

}  // namespace velloran
