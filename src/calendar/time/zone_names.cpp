#include "calendar/time/zone_names.h"

#include "calendar/time/defined_zone.h"
#include "calendar/time/time_zones.h"
#include "calendar/time/zone_definitions.h"

#include <QFile>
#include <QList>
#include <QStringList>
#include <QTimeZone>

#include <algorithm>
#include <string>

namespace velloran {

using namespace Qt::Literals::StringLiterals;

namespace {

// Whether the system's time-zone database holds a zone of this name, aliases such as
// "US/Eastern" and "GMT" included. Qt takes any other name of letters for a rule of the POSIX TZ
// variable and makes it UTC: "Eastern" of Lotus Notes would then hide the zone the calendar
// defines under that name.
bool inZoneDatabase(const QByteArray &id)
{
    if (QTimeZone::isTimeZoneIdAvailable(id))
        return true;
    if (id.startsWith('/') || id.split('/').contains(".."))
        return false;
    QStringList folders{u"/usr/share/zoneinfo"_s, u"/usr/lib/zoneinfo"_s};
    if (const QString own = qEnvironmentVariable("TZDIR"); !own.isEmpty())
        folders.prepend(own);
    for (const QString &folder : folders) {
        QFile file(folder + u'/' + QString::fromLatin1(id));
        if (file.open(QIODevice::ReadOnly))
            return file.read(4) == "TZif";
    }
    return false;
}

QTimeZone systemZone(const QByteArray &id)
{
    if (inZoneDatabase(id))
        return QTimeZone(id);
    const QByteArray iana = QTimeZone::windowsIdToDefaultIanaId(id);
    return iana.isEmpty() ? QTimeZone() : QTimeZone(iana);
}

QTimeZone systemZoneOrTrailingNames(const QByteArray &tzid)
{
    QTimeZone zone = systemZone(tzid);
    const QList<QByteArray> parts = tzid.split('/');
    for (qsizetype take = std::min<qsizetype>(3, parts.size() - 1); !zone.isValid() && take >= 2;
         --take)
        zone = systemZone(parts.sliced(parts.size() - take).join('/'));
    return zone;
}

}  // namespace

int ZoneNames::zoneOf(QByteArrayView tzid)
{
    if (!m_lastTzid.isNull() && tzid == m_lastTzid)
        return m_lastZone;
    m_lastTzid = tzid.toByteArray();
    m_lastZone = lookUp(m_lastTzid);
    return m_lastZone;
}

int ZoneNames::lookUp(const QByteArray &tzid)
{
    if (const auto found = m_known.constFind(tzid); found != m_known.constEnd())
        return *found;
    int zone = TimeZones::kLocal;
    if (const QTimeZone system = systemZoneOrTrailingNames(tzid); system.isValid()) {
        zone = m_zones.add(system);
    } else {
        const auto &blocks = m_definitions.blocks;
        if (const auto text = blocks.constFind(tzid); text != blocks.constEnd()) {
            if (auto defined = DefinedZone::fromText(*text))
                zone = m_zones.add(std::move(defined));
        }
    }
    m_known.insert(tzid, zone);
    return zone;
}

int ZoneNames::calendarZone()
{
    if (m_calendarZone)
        return *m_calendarZone;
    const QByteArray &named = m_definitions.calendarZoneName;
    int zone = named.isEmpty() ? TimeZones::kLocal : zoneOf(named);
    if (zone == TimeZones::kLocal) {
        int defined = 0;
        const auto &blocks = m_definitions.blocks;
        for (auto name = blocks.keyBegin(); name != blocks.keyEnd(); ++name) {
            const int candidate = zoneOf(*name);
            if (candidate != TimeZones::kLocal && !keepsUtcClock(candidate)) {
                zone = candidate;
                ++defined;
            }
        }
        if (defined != 1)
            zone = TimeZones::kLocal;
    }
    m_calendarZone = zone == TimeZones::kLocal ? TimeZones::kUtc : zone;
    return *m_calendarZone;
}

// Whether a zone shows UTC's wall clock in winter and in summer, as "UTC", "GMT" and "Etc/UTC" do.
bool ZoneNames::keepsUtcClock(int zone)
{
    constexpr qint64 kWinter = 1'704'067'200;  // 2024-01-01 00:00 UTC
    constexpr qint64 kSummer = 1'719'792'000;  // 2024-07-01 00:00 UTC
    for (const qint64 epoch : {kWinter, kSummer}) {
        if (wallSeconds(m_zones.epochToWall(epoch, zone)) !=
            wallSeconds(m_zones.epochToWall(epoch, TimeZones::kUtc)))
            return false;
    }
    return true;
}

}  // namespace velloran
