/*
 * Wraps a libical time zone built from the text of a VTIMEZONE block and answers UTC offsets from
 * it. fromText parses the text, keeps it only when it is a VTIMEZONE with a STANDARD or DAYLIGHT
 * observance, and hands the parsed component to a new icaltimezone, which the object owns until
 * its destructor frees it. Both offset queries turn a Julian day and a second of the day into an
 * icaltimetype, then ask libical for the offset either at that wall time of the zone or at that
 * UTC moment.
 */
#include "calendar/defined_zone.h"

#include "calendar/date_time.h"
#include "calendar/libical_setup.h"

#include <QByteArray>
#include <QDate>

#include <libical/ical.h>

namespace velloran {

// Keeps libical's type out of the header.
struct DefinedZone::Zone {
    icaltimezone *zone;
};

namespace {

// Splits the second of the day into its parts: 45296 gives 12:34:56.
icaltimetype wallTime(qint64 julianDay, int secondOfDay)
{
    const QDate date = QDate::fromJulianDay(julianDay);
    icaltimetype time = icaltime_null_time();
    time.year = date.year();
    time.month = date.month();
    time.day = date.day();
    time.hour = secondOfDay / 3600;
    time.minute = secondOfDay / 60 % 60;
    time.second = secondOfDay % 60;
    return time;
}

bool hasObservance(icalcomponent *component)
{
    return icalcomponent_get_first_component(component, ICAL_XSTANDARD_COMPONENT) ||
           icalcomponent_get_first_component(component, ICAL_XDAYLIGHT_COMPONENT);
}

}  // namespace

std::shared_ptr<DefinedZone> DefinedZone::fromText(QByteArrayView vtimezone)
{
    // libical is set up before its first call here.
    setUpLibical();
    const QByteArray text = vtimezone.toByteArray();
    icalcomponent *component = icalcomponent_new_from_string(text.constData());
    if (!component)
        return nullptr;
    if (icalcomponent_isa(component) != ICAL_VTIMEZONE_COMPONENT || !hasObservance(component)) {
        icalcomponent_free(component);
        return nullptr;
    }
    icaltimezone *zone = icaltimezone_new();
    // The zone takes the component over.
    if (!icaltimezone_set_component(zone, component)) {
        icalcomponent_free(component);
        icaltimezone_free(zone, 1);
        return nullptr;
    }
    return std::shared_ptr<DefinedZone>(new DefinedZone(new Zone{zone}));
}

DefinedZone::~DefinedZone()
{
    icaltimezone_free(m_zone->zone, 1);
    delete m_zone;
}

int DefinedZone::offsetAtWall(qint64 julianDay, int secondOfDay) const
{
    icaltimetype time = wallTime(julianDay, secondOfDay);
    int daylight = 0;
    return icaltimezone_get_utc_offset(m_zone->zone, &time, &daylight);
}

int DefinedZone::offsetAtEpoch(qint64 epoch) const
{
    // Floor division keeps days before 1970 right: epoch -1 gives day -1 and second 86399, so
    // 23:59:59 on 1969-12-31.
    const qint64 day = floorDiv(epoch, kSecondsPerDay);
    icaltimetype time = wallTime(day + kEpochJulianDay, int(epoch - day * kSecondsPerDay));
    int daylight = 0;
    return icaltimezone_get_utc_offset_of_utc_time(m_zone->zone, &time, &daylight);
}

}  // namespace velloran
