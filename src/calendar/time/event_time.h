#pragma once

#include "calendar/time/date_time.h"
#include "calendar/time/time_zones.h"
#include "calendar/time/zone_names.h"

#include <QByteArrayView>

#include <optional>

namespace velloran {

// A time as the calendar writes it: a wall date and time in one of the calendar's zones. A date
// without a time counts as 12:00:00 local.
struct WrittenTime {
    WallTime wall;
    int zone = TimeZones::kLocal;
    bool isDate = false;
};

// A DURATION: days and weeks count on the wall clock, the rest is exact.
struct Length {
    qint64 days = 0;
    qint64 seconds = 0;
};
std::optional<Length> parseDuration(QByteArrayView value);
// A length as it counts from a start: on a date, whole days written in hours or seconds
// (PT24H, PT86400S) are days, so an all-day event ends at the same wall time of a later day
// however the clock changes between.
Length lengthFrom(const WrittenTime &start, Length length);

// Reads the times of an event's lines. The date digits are YYYYMMDD (a stray letter after them,
// as in "20131210Z", is ignored), the time digits HHMMSS after a "T". Times in UTC ("Z") or with
// a TZID are read in that zone (see ZoneNames); others and dates are local as written.
class EventTimeReader {
public:
    EventTimeReader(TimeZones &zones, const ZoneDefinitions &definitions)
        : m_zones(zones), m_names(zones, definitions)
    {
    }

    // The time of a DTSTART, DTEND or RECURRENCE-ID line; nothing without a usable value.
    std::optional<WrittenTime> read(QByteArrayView line);
    // One value of a list such as RDATE or EXDATE, in the zone the line's TZID names.
    std::optional<WrittenTime> readValue(QByteArrayView value, int tzidZone);
    // The zone a line's TZID parameter names; local time without one.
    int zoneOfLine(QByteArrayView line);
    // The zone the calendar is kept in (see ZoneNames::calendarZone).
    int calendarZone() { return m_names.calendarZone(); }

    LocalMoment toLocal(const WrittenTime &time)
    {
        return m_zones.fromWallTime(time.wall.date, time.wall.secondOfDay, time.zone);
    }
    qint64 toEpoch(const WrittenTime &time)
    {
        return m_zones.wallToEpoch(time.wall.date, time.wall.secondOfDay, time.zone);
    }
    // The moment a length after a start: days on the start's wall clock, then exact seconds.
    qint64 after(const WrittenTime &start, const Length &length);

    TimeZones &zones() { return m_zones; }

private:
    TimeZones &m_zones;
    ZoneNames m_names;
};

}  // namespace velloran
