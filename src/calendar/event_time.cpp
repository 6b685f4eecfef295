/*
 * Turns the value of a DTSTART or DTEND line into a local moment. read cuts the value at a colon,
 * splits it into date and time at a "T", picks a zone for the time (UTC for a trailing "Z", a
 * looked-up zone for a TZID parameter, local otherwise), carries the parts into a wall time and
 * converts it through the local clock. Zones are looked up by the last TZID seen, then by a cache
 * keyed by id that also holds failed lookups.
 */
#include "calendar/event_time.h"

#include "calendar/date_time.h"
#include "calendar/leading_number.h"
#include "calendar/property_line.h"

#include <algorithm>

namespace velloran {

namespace {

// Reads up to length digits at position, or 0 past the end: in "093000", position 2, length 2
// gives 30.
int numberAt(QByteArrayView text, qsizetype position, qsizetype length)
{
    if (position >= text.size())
        return 0;
    return leadingInt(text.sliced(position, std::min(length, text.size() - position)));
}

QTimeZone zoneFromId(const QByteArray &id)
{
    // An id the system knows is used directly; a Windows id is mapped to its default IANA zone.
    QTimeZone zone(id);
    if (zone.isValid())
        return zone;
    const QByteArray iana = QTimeZone::windowsIdToDefaultIanaId(id);
    return iana.isEmpty() ? QTimeZone() : QTimeZone(iana);
}

}  // namespace

std::optional<LocalMoment> EventTimeReader::read(QByteArrayView line)
{
    QByteArrayView value = propertyValue(line);
    if (const qsizetype colon = value.indexOf(':'); colon >= 0)
        value = value.first(colon);
    if (value.isEmpty())
        return std::nullopt;

    // Split at "T": exactly two pieces are a date and a time; otherwise the time is noon.
    qsizetype firstT = -1;
    int pieces = 1;
    for (qsizetype i = 0; i < value.size(); ++i) {
        // "20240305T093000" has one "T" and so two pieces; a value with two or more "T"s counts as
        // having no time, and only its text before the first "T" is read as the date.
        if (value[i] == 'T' || value[i] == 't') {
            if (pieces++ == 1)
                firstT = i;
        }
    }
    const bool hasTime = pieces == 2;
    const QByteArrayView date = firstT < 0 ? value : value.first(firstT);
    const QByteArrayView time = hasTime ? value.sliced(firstT + 1) : QByteArrayView("120000");

    QTimeZone zone;
    // A date without a time stays in local time, whatever its TZID says.
    if (hasTime) {
        if (time.endsWith('Z') || time.endsWith('z'))
            zone = QTimeZone::utc();
        else if (const auto tzid = parameterValue(line, "TZID"))
            zone = zoneNamed(*tzid);
    }
    const WallTime wall =
        carriedWallTime(numberAt(date, 0, 4), numberAt(date, 4, 2),
                        leadingInt(date.last(std::min<qsizetype>(2, date.size()))),
                        numberAt(time, 0, 2), numberAt(time, 2, 2), numberAt(time, 4, 2));
    // A carried date that does not exist, such as year 0, makes the line unusable.
    if (!wall.date.isValid())
        return std::nullopt;
    return m_clock.fromWallTime(wall.date, wall.secondOfDay, zone);
}

QTimeZone EventTimeReader::zoneNamed(QByteArrayView tzid)
{
    // The null check keeps the first lookup from matching the empty last id.
    if (!m_lastTzid.isNull() && tzid == m_lastTzid)
        return m_lastZone;
    m_lastTzid = tzid.toByteArray();
    m_lastZone = lookUpZone(m_lastTzid);
    return m_lastZone;
}

QTimeZone EventTimeReader::lookUpZone(const QByteArray &key)
{
    auto found = m_zones.constFind(key);
    if (found != m_zones.constEnd())
        return *found;
    QTimeZone zone = zoneFromId(key);
    // Evolution and others write "/vendor/version/Area/City": try the trailing names.
    const QList<QByteArray> parts = key.split('/');
    // "/vendor/version/Area/City" splits into five parts, the first empty; the loop tries
    // "version/Area/City", then "Area/City", and never the whole key again.
    for (qsizetype take = std::min<qsizetype>(3, parts.size() - 1); !zone.isValid() && take >= 2;
         --take)
        zone = zoneFromId(parts.sliced(parts.size() - take).join('/'));
    // Failed lookups are cached too, as invalid zones, so an unknown id is looked up once.
    m_zones.insert(key, zone);
    return zone;
}

}  // namespace velloran
