/*
 * Converts wall times to epoch seconds and epoch seconds to local wall times, caching each day's
 * UTC offsets at its first and last second. When the two match, conversion is plain arithmetic;
 * when they differ, the day holds a change of offset and the conversion goes through QDateTime.
 * Wall days are cached by zone slot and Julian day, local days by UTC day number; fromWallTime
 * chains the two directions.
 */
#include "calendar/local_clock.h"

#include <QDateTime>

namespace velloran {

namespace {

constexpr qint64 kSecondsPerDay = 86400;
constexpr qint64 kEpochJulianDay = 2440588;  // 1970-01-01

QDateTime wallDateTime(QDate date, int secondOfDay, const QTimeZone &zone)
{
    // Even 86399 seconds, at 86,399,000 milliseconds, fits in an int.
    const QTime time = QTime::fromMSecsSinceStartOfDay(secondOfDay * 1000);
    // An invalid zone stands for local time.
    return zone.isValid() ? QDateTime(date, time, zone) : QDateTime(date, time);
}

qint64 floorDiv(qint64 a, qint64 b)
{
    // Rounds toward minus infinity: -1 / 86400 gives -1, where plain division gives 0.
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

}  // namespace

LocalMoment LocalClock::fromWallTime(QDate date, int secondOfDay, const QTimeZone &zone)
{
    // Local wall times come back as written, except one that daylight saving skips, which
    // shows as the platform moves it.
    return epochToLocal(wallToEpoch(date, secondOfDay, zone));
}

LocalClock::DayOffsets LocalClock::wallDayOffsets(QDate date, const QTimeZone &zone)
{
    const auto key = qMakePair(zoneSlot(zone), date.toJulianDay());
    auto found = m_wallDays.constFind(key);
    if (found == m_wallDays.constEnd()) {
        const DayOffsets offsets{wallDateTime(date, 0, zone).offsetFromUtc(),
                                 wallDateTime(date, kSecondsPerDay - 1, zone).offsetFromUtc()};
        found = m_wallDays.insert(key, offsets);
    }
    return *found;
}

int LocalClock::zoneSlot(const QTimeZone &zone)
{
    // Slot 0 always holds the invalid zone, that is local time, so the last slot is always a valid
    // index.
    if (m_zones.isEmpty())
        m_zones.append(QTimeZone());
    // Consecutive lookups of the same zone skip the search.
    if (m_zones.at(m_lastSlot) == zone)
        return m_lastSlot;
    m_lastSlot = int(m_zones.indexOf(zone));
    if (m_lastSlot < 0) {
        m_lastSlot = int(m_zones.size());
        m_zones.append(zone);
    }
    return m_lastSlot;
}

qint64 LocalClock::wallToEpoch(QDate date, int secondOfDay, const QTimeZone &zone)
{
    const DayOffsets offsets = wallDayOffsets(date, zone);
    if (offsets.atStart != offsets.atEnd)
        return wallDateTime(date, secondOfDay, zone).toSecsSinceEpoch();
    // At 01:00 on 1970-01-02, one hour east of UTC: (2440589 - 2440588) * 86400 + 3600 - 3600 =
    // 86400.
    return (date.toJulianDay() - kEpochJulianDay) * kSecondsPerDay + secondOfDay - offsets.atStart;
}

LocalMoment LocalClock::epochToLocal(qint64 epoch)
{
    const qint64 utcDay = floorDiv(epoch, kSecondsPerDay);
    auto found = m_utcDays.constFind(utcDay);
    if (found == m_utcDays.constEnd()) {
        const qint64 dayStart = utcDay * kSecondsPerDay;
        const DayOffsets offsets{
            QDateTime::fromSecsSinceEpoch(dayStart, Qt::LocalTime).offsetFromUtc(),
            QDateTime::fromSecsSinceEpoch(dayStart + kSecondsPerDay - 1, Qt::LocalTime)
                .offsetFromUtc()};
        found = m_utcDays.insert(utcDay, offsets);
    }
    if (found->atStart != found->atEnd) {
        const QDateTime local = QDateTime::fromSecsSinceEpoch(epoch, Qt::LocalTime);
        return {epoch, local.date(), local.time().msecsSinceStartOfDay() / 1000};
    }
    // Epoch 0 with an offset of 3600 gives wall second 3600 of day 0, that is 01:00 on 1970-01-01.
    const qint64 wall = epoch + found->atStart;
    const qint64 wallDay = floorDiv(wall, kSecondsPerDay);
    return {epoch, QDate::fromJulianDay(wallDay + kEpochJulianDay),
            int(wall - wallDay * kSecondsPerDay)};
}

}  // namespace velloran
