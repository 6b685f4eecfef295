#pragma once

#include "calendar/reading/calendar_shape.h"
#include "calendar/reading/line_unfolder.h"
#include "calendar/time/zone_definitions.h"

#include <QString>

namespace velloran {

// What a calendar file says about itself, worked out from its logical lines as they are read:
// its shape, its name, the zones it defines, and how many lines it has.
class CalendarFacts : public LineWatcher {
public:
    void line(QByteArrayView line) override;

    CalendarShape shape() const;
    // The X-WR-CALNAME that calendar services write before the first component, its escapes
    // decoded; empty without one.
    const QString &name() const { return m_name; }
    qsizetype lineCount() const { return m_lines; }
    ZoneDefinitions takeZones() { return m_zones.take(); }

private:
    void readName(QByteArrayView line);

    qsizetype m_lines = 0;
    bool m_firstIsStart = false;  // the first line is BEGIN:VCALENDAR
    bool m_firstIsTag = false;    // the first line starts with "<", as a web page does
    bool m_holdsStart = false;    // some line is BEGIN:VCALENDAR
    bool m_lastIsEnd = false;     // the line last seen is END:VCALENDAR
    bool m_nameDone = false;      // the name is found, or a component has begun
    QString m_name;
    ZoneDefinitionReader m_zones;
};

}  // namespace velloran
