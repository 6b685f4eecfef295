#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>

#include <optional>

namespace velloran {

class TimeZones;
struct ZoneDefinitions;

// Finds the zone that a TZID names: the system's zone database first (IANA names, Windows names,
// Evolution's "/vendor/version/Area/City" by its trailing names), then the calendar's own
// VTIMEZONE of that TZID; a TZID with neither is local time.
class ZoneNames {
public:
    ZoneNames(TimeZones &zones, const ZoneDefinitions &definitions)
        : m_zones(zones), m_definitions(definitions)
    {
    }
    int zoneOf(QByteArrayView tzid);
    // The zone the calendar is kept in: the one its X-WR-TIMEZONE names, else the one zone other
    // than UTC that it defines (VTIMEZONE), else UTC.
    int calendarZone();

private:
    int lookUp(const QByteArray &tzid);
    bool keepsUtcClock(int zone);

    TimeZones &m_zones;
    const ZoneDefinitions &m_definitions;
    QHash<QByteArray, int> m_known;
    QByteArray m_lastTzid;  // most calendars name one zone over and over
    int m_lastZone = 0;
    std::optional<int> m_calendarZone;
};

}  // namespace velloran
