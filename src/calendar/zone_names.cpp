#include "calendar/zone_names.h"

#include "calendar/calendar_lines.h"
#include "calendar/defined_zone.h"
#include "calendar/property_line.h"
#include "calendar/time_zones.h"

#include <QList>
#include <QTimeZone>

#include <algorithm>
#include <string>

namespace velloran {

namespace {

QTimeZone systemZone(const QByteArray &id)
{
    QTimeZone zone(id);
    if (zone.isValid())
        return zone;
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

// The TZID property is text, so a writer escapes the commas of a name such as
// "(UTC+01:00) Amsterdam, Berlin, ..." there, while the TZID parameter quotes it instead.
QByteArray unescapedName(QByteArrayView tzid)
{
    if (!tzid.contains('\\'))
        return tzid.toByteArray();
    std::string name;
    appendUnescaped(name, tzid, EscapeStyle::Text);
    return QByteArray::fromStdString(name);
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
        findDefinitions();
        if (const auto text = m_definitions.constFind(tzid); text != m_definitions.constEnd()) {
            if (auto defined = DefinedZone::fromText(*text))
                zone = m_zones.add(std::move(defined));
        }
    }
    m_known.insert(tzid, zone);
    return zone;
}

// Collects the calendar's VTIMEZONE blocks by their TZID, once, when a zone name is not in the
// system's database. The unfolded lines of a block lie one after another in the buffer.
void ZoneNames::findDefinitions()
{
    if (m_definitionsFound)
        return;
    m_definitionsFound = true;
    QByteArrayView line;
    qsizetype blockStart = -1;
    QByteArrayView tzid;
    const QByteArrayView buffer = m_lines.buffer();
    for (qsizetype offset = 0, lineStart = 0; m_lines.nextLine(offset, line); lineStart = offset) {
        if (equalsNoCase(line, "BEGIN:VTIMEZONE")) {
            blockStart = lineStart;
            tzid = {};
        } else if (blockStart < 0) {
            continue;
        } else if (tzid.isEmpty() && startsWithNoCase(line, "TZID")) {
            tzid = propertyValue(line);
        } else if (equalsNoCase(line, "END:VTIMEZONE")) {
            const QByteArray name = unescapedName(tzid);
            if (!name.isEmpty() && !m_definitions.contains(name))
                m_definitions.insert(name, buffer.sliced(blockStart, offset - blockStart));
            blockStart = -1;
        }
    }
}

}  // namespace velloran
