/*
 * Collects each VTIMEZONE's lines, BEGIN to END, under its first TZID, together with the first
 * X-WR-TIMEZONE found outside the blocks, from lines fed in one at a time.
 */
#include "calendar/time/zone_definitions.h"

#include "calendar/reading/property_line.h"

#include <string>

namespace velloran {

namespace {

// The TZID property is text, so a writer escapes the commas of a name such as
// "(UTC+01:00) Amsterdam, Berlin, ..." there, while the TZID parameter quotes it instead.
QByteArray unescapedName(const QByteArray &tzid)
{
    if (!tzid.contains('\\'))
        return tzid;
    std::string name;
    appendUnescaped(name, tzid, EscapeStyle::Text);
    return QByteArray::fromStdString(name);
}

bool isCalendarZoneLine(QByteArrayView line)
{
    // The name must be followed by ':' or ';', so a longer property name that merely starts with
    // it is not taken.
    constexpr QByteArrayView name = "X-WR-TIMEZONE";
    return startsWithNoCase(line, name) && line.size() > name.size() &&
           (line[name.size()] == ':' || line[name.size()] == ';');
}

}  // namespace

void ZoneDefinitionReader::line(QByteArrayView line, char first)
{
    // Outside a block, only lines starting with B or X can matter.
    if (!m_inBlock && first != 'B' && first != 'X')
        return;
    if (first == 'B' && equalsNoCase(line, "BEGIN:VTIMEZONE")) {
        m_inBlock = true;
        m_block.clear();
        m_tzid.clear();
    } else if (!m_inBlock) {
        if (first == 'X' && m_found.calendarZoneName.isEmpty() && isCalendarZoneLine(line))
            m_found.calendarZoneName = propertyValue(line).trimmed().toByteArray();
        return;
    } else if (m_tzid.isEmpty() && startsWithNoCase(line, "TZID")) {
        m_tzid = propertyValue(line).toByteArray();
    } else if (first == 'E' && equalsNoCase(line, "END:VTIMEZONE")) {
        m_block.append(line).append('\n');
        const QByteArray name = unescapedName(m_tzid);
        // A block without a TZID, or one whose name is already stored, is dropped.
        if (!name.isEmpty() && !m_found.blocks.contains(name))
            m_found.blocks.insert(name, m_block);
        m_inBlock = false;
        m_block.clear();
        return;
    }
    m_block.append(line).append('\n');
}

}  // namespace velloran
