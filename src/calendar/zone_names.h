#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>

namespace velloran {

class CalendarLines;
class TimeZones;

// Finds the zone that a TZID names: the system's zone database first (IANA names, Windows names,
// Evolution's "/vendor/version/Area/City" by its trailing names), then the calendar's own
// VTIMEZONE of that TZID; a TZID with neither is local time.
class ZoneNames {
public:
    ZoneNames(TimeZones &zones, const CalendarLines &lines) : m_zones(zones), m_lines(lines) {}
    int zoneOf(QByteArrayView tzid);

private:
    int lookUp(const QByteArray &tzid);
    void findDefinitions();

    TimeZones &m_zones;
    const CalendarLines &m_lines;
    QHash<QByteArray, int> m_known;
    QByteArray m_lastTzid;  // most calendars name one zone over and over
    int m_lastZone = 0;
    bool m_definitionsFound = false;
    QHash<QByteArray, QByteArrayView> m_definitions;  // TZID -> its VTIMEZONE block
};

}  // namespace velloran
