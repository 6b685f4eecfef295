/*
 * Builds wall dates and times from parts that may be out of range. Months are carried into years
 * and seconds into days, and the day count is then added through QDate. makeDateTime turns the
 * result into a QDateTime in the given zone, or in local time when the zone is invalid.
 */
#include "calendar/time/date_time.h"

#include <cstdlib>

namespace velloran {

WallTime carriedWallTime(int year, int month, int day, int hour, int minute, int second)
{
    // Carry months into years, then days and seconds through the calendar.
    const auto months = std::div(qint64(year) * 12 + (month - 1), qint64(12));
    qint64 yearCarried = months.quot;
    qint64 monthIndex = months.rem;
    // std::div truncates toward zero, so a negative total leaves a negative remainder; this moves
    // it into 0 to 11.
    if (monthIndex < 0) {
        monthIndex += 12;
        --yearCarried;
    }
    // Year 0 does not exist in QDate's calendar, so it and years beyond the bounds give an invalid
    // WallTime.
    if (yearCarried == 0 || yearCarried < -9999 || yearCarried > 99999)
        return {};
    const qint64 seconds = qint64(hour) * 3600 + qint64(minute) * 60 + second;
    qint64 dayCarry = seconds / 86400;
    // Hour 25 gives 90000 seconds: one day carried and 3600 left. Hour -1 gives -3600, which
    // becomes 82800 with a day carried back.
    qint64 secondOfDay = seconds % 86400;
    if (secondOfDay < 0) {
        secondOfDay += 86400;
        --dayCarry;
    }
    // Starting from the month's first day and adding day - 1 makes day 0 the last day of the month
    // before.
    return {QDate(int(yearCarried), int(monthIndex) + 1, 1).addDays(day - 1 + dayCarry),
            int(secondOfDay)};
}

QDateTime makeDateTime(int year, int month, int day, int hour, int minute, int second,
                       const QTimeZone &zone)
{
    const WallTime wall = carriedWallTime(year, month, day, hour, minute, second);
    if (!wall.date.isValid())
        return {};
    const QTime time = QTime::fromMSecsSinceStartOfDay(wall.secondOfDay * 1000);
    return zone.isValid() ? QDateTime(wall.date, time, zone) : QDateTime(wall.date, time);
}

}  // namespace velloran
