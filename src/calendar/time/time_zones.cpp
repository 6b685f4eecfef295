/*
 * Keeps the calendar's zones in a list indexed by number, with local time in slot 0 and UTC in
 * slot 1, and converts between wall times and moments in them. Each later zone is either a
 * platform QTimeZone or a DefinedZone. Offsets at the first and last second of each (zone, day)
 * are cached, for wall days and UTC days separately. An exact lookup is made only when those two
 * offsets differ.
 */
#include "calendar/time/time_zones.h"

#include "calendar/time/defined_zone.h"

#include <QDateTime>

#include <algorithm>

namespace velloran {

namespace {

// An invalid zone stands for local time, which QDateTime without a zone reads.
QDateTime wallDateTime(QDate date, int secondOfDay, const QTimeZone &zone)
{
    const QTime time = QTime::fromMSecsSinceStartOfDay(secondOfDay * 1000);
    return zone.isValid() ? QDateTime(date, time, zone) : QDateTime(date, time);
}

}  // namespace

TimeZones::TimeZones()
{
    m_zones.append(Zone{});
    m_zones.append(Zone{QTimeZone::utc(), nullptr});
}

int TimeZones::add(const QTimeZone &zone)
{
    // The search starts at UTC, so adding UTC gives 1, and slot 0 is never matched.
    for (int i = kUtc; i < m_zones.size(); ++i) {
        if (m_zones.at(i).system == zone)
            return i;
    }
    m_zones.append(Zone{zone, nullptr});
    return int(m_zones.size() - 1);
}

int TimeZones::add(std::shared_ptr<const DefinedZone> zone)
{
    // Defined zones are not compared, so each call makes a new number.
    m_zones.append(Zone{QTimeZone(), std::move(zone)});
    return int(m_zones.size() - 1);
}

int TimeZones::exactOffsetAtWall(QDate date, int secondOfDay, int zone) const
{
    const Zone &z = m_zones.at(zone);
    if (z.defined)
        return z.defined->offsetAtWall(date.toJulianDay(), secondOfDay);
    return wallDateTime(date, secondOfDay, z.system).offsetFromUtc();
}

int TimeZones::exactOffsetAtEpoch(qint64 epoch, int zone) const
{
    const Zone &z = m_zones.at(zone);
    if (z.defined)
        return z.defined->offsetAtEpoch(epoch);
    return z.system.isValid() ? z.system.offsetFromUtc(QDateTime::fromSecsSinceEpoch(epoch))
                              : QDateTime::fromSecsSinceEpoch(epoch, Qt::LocalTime).offsetFromUtc();
}

bool TimeZones::isWholeAt(qint64 epoch, int zone) const
{
    const Zone &z = m_zones.at(zone);
    return !z.defined || z.defined->isWholeAt(epoch);
}

TimeZones::DayOffsets TimeZones::wallDayOffsets(QDate date, int zone)
{
    const auto key = qMakePair(zone, date.toJulianDay());
    auto found = m_wallDays.constFind(key);
    if (found == m_wallDays.constEnd()) {
        // The wall day's midnight read as if on UTC's clock, used only to ask whether the
        // definition is whole there.
        const qint64 dayStart = (date.toJulianDay() - kEpochJulianDay) * kSecondsPerDay;
        const DayOffsets offsets{exactOffsetAtWall(date, 0, zone),
                                 exactOffsetAtWall(date, int(kSecondsPerDay) - 1, zone),
                                 isWholeAt(dayStart, zone)};
        found = m_wallDays.insert(key, offsets);
    }
    // Set on cache hits too, so every conversion on a cut day is noticed.
    m_usedCutZone = m_usedCutZone || !found->whole;
    return *found;
}

qint64 TimeZones::wallToEpoch(QDate date, int secondOfDay, int zone)
{
    const DayOffsets offsets = wallDayOffsets(date, zone);
    const qint64 asUtc = (date.toJulianDay() - kEpochJulianDay) * kSecondsPerDay + secondOfDay;
    // The same offset at both ends of the day means no change is taken to fall in it; for example,
    // 10:00 at +3600 is 09:00 UTC.
    if (offsets.atStart == offsets.atEnd)
        return asUtc - offsets.atStart;
    // On the day of a change, as RFC 5545 reads such times: a wall time that occurs twice is
    // the first of its two moments; one that the change skips is read with the offset before.
    const qint64 before = asUtc - offsets.atStart;
    const qint64 after = asUtc - offsets.atEnd;
    // Take a change from +3600 to +7200 at 01:00 UTC. Wall 02:30 tries 01:30 and 00:30 UTC;
    // neither fits its offset, so 01:30 UTC is returned. On the change back, wall 02:30 fits both
    // 00:30 and 01:30 UTC, and the earlier moment is returned.
    const bool beforeFits = offsetAtEpoch(before, zone) == offsets.atStart;
    const bool afterFits = offsetAtEpoch(after, zone) == offsets.atEnd;
    if (beforeFits && afterFits)
        return std::min(before, after);
    return afterFits ? after : before;
}

int TimeZones::offsetAtEpoch(qint64 epoch, int zone)
{
    // floorDiv keeps moments before 1970 in their own day: -1 falls on day -1, not day 0.
    const qint64 utcDay = floorDiv(epoch, kSecondsPerDay);
    const auto key = qMakePair(zone, utcDay);
    auto found = m_utcDays.constFind(key);
    if (found == m_utcDays.constEnd()) {
        const qint64 dayStart = utcDay * kSecondsPerDay;
        const DayOffsets offsets{exactOffsetAtEpoch(dayStart, zone),
                                 exactOffsetAtEpoch(dayStart + kSecondsPerDay - 1, zone),
                                 isWholeAt(dayStart, zone)};
        found = m_utcDays.insert(key, offsets);
    }
    m_usedCutZone = m_usedCutZone || !found->whole;
    // The exact lookup is made only on a day whose offset changes between its first and last
    // second.
    return found->atStart == found->atEnd ? found->atStart : exactOffsetAtEpoch(epoch, zone);
}

WallTime TimeZones::epochToWall(qint64 epoch, int zone)
{
    const qint64 wall = epoch + offsetAtEpoch(epoch, zone);
    const qint64 day = floorDiv(wall, kSecondsPerDay);
    return {QDate::fromJulianDay(day + kEpochJulianDay), int(wall - day * kSecondsPerDay)};
}

LocalMoment TimeZones::epochToLocal(qint64 epoch)
{
    const WallTime wall = epochToWall(epoch, kLocal);
    return {epoch, wall.date, wall.secondOfDay};
}

}  // namespace velloran
