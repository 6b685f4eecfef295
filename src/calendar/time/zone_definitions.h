#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>

namespace velloran {

// The time zones a calendar defines and the one it says it is kept in, gathered from its lines
// as they are read, so that times are read once all of them are known.
struct ZoneDefinitions {
    // TZID -> its VTIMEZONE block, lines each followed by "\n"; the first block of each TZID.
    QHash<QByteArray, QByteArray> blocks;
    QByteArray calendarZoneName;  // the value of X-WR-TIMEZONE
};

// Gathers the VTIMEZONE blocks and the X-WR-TIMEZONE outside them, one logical line at a time.
class ZoneDefinitionReader {
public:
    // first: the line's first letter, in upper case.
    void line(QByteArrayView line, char first);
    ZoneDefinitions take() { return std::move(m_found); }

private:
    ZoneDefinitions m_found;
    bool m_inBlock = false;
    QByteArray m_block;  // the open block's lines so far
    QByteArray m_tzid;   // its TZID as written
};

}  // namespace velloran
