#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QHash>
#include <QTimeZone>

namespace velloran {

// Reads the moment of a DTSTART or DTEND line in local time. The date digits are YYYYMMDD, the
// time digits HHMMSS after a "T"; a date without a time counts as 12:00:00 local. Times in UTC
// ("Z") or with a known TZID are converted to local time; others are local as written.
class EventTimeReader {
public:
    // Invalid when the line has no usable value.
    QDateTime read(QByteArrayView line);

private:
    QTimeZone zoneNamed(QByteArrayView tzid);

    QHash<QByteArray, QTimeZone> m_zones;
};

}  // namespace velloran
