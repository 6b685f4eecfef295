#pragma once

#include <QDate>
#include <QHash>
#include <QList>
#include <QTimeZone>

namespace velloran {

// A moment as the table shows it: seconds since the epoch and the local wall date and time.
struct LocalMoment {
    qint64 epoch = 0;
    QDate date;
    int secondOfDay = 0;
};

// Converts wall times to moments. Asking the platform for every event is slow on calendars of a
// hundred thousand events, while its days are few: so the UTC offset is asked once per zone and
// day, and the platform converts only on days when the offset changes (daylight saving).
class LocalClock {
public:
    // A wall time in zone (local time when the zone is invalid), as a local moment.
    LocalMoment fromWallTime(QDate date, int secondOfDay, const QTimeZone &zone);

private:
    struct DayOffsets {
        int atStart;
        int atEnd;
    };
    qint64 wallToEpoch(QDate date, int secondOfDay, const QTimeZone &zone);
    LocalMoment epochToLocal(qint64 epoch);
    DayOffsets wallDayOffsets(QDate date, const QTimeZone &zone);
    int zoneSlot(const QTimeZone &zone);

    QList<QTimeZone> m_zones;  // slot 0 is local time
    int m_lastSlot = 0;
    QHash<QPair<int, qint64>, DayOffsets> m_wallDays;  // (zone slot, julian day)
    QHash<qint64, DayOffsets> m_utcDays;               // UTC julian day -> local offsets
};

}  // namespace velloran
