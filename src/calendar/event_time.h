#pragma once

#include "calendar/local_clock.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QTimeZone>

#include <optional>

namespace velloran {

// Reads the moment of a DTSTART or DTEND line in local time. The date digits are YYYYMMDD, the
// time digits HHMMSS after a "T"; a date without a time counts as 12:00:00 local. Times in UTC
// ("Z") or with a known TZID are converted to local time; others are local as written.
class EventTimeReader {
public:
    // Nothing when the line has no usable value.
    std::optional<LocalMoment> read(QByteArrayView line);

private:
    QTimeZone zoneNamed(QByteArrayView tzid);
    QTimeZone lookUpZone(const QByteArray &tzid);

    QHash<QByteArray, QTimeZone> m_zones;
    QByteArray m_lastTzid;  // most calendars name one zone over and over
    QTimeZone m_lastZone;
    LocalClock m_clock;
};

}  // namespace velloran
