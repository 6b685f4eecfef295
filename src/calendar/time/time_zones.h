#pragma once

#include "calendar/time/date_time.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QTimeZone>

#include <memory>

namespace velloran {

class DefinedZone;

// A moment as the table shows it: seconds since the epoch and the local wall date and time.
struct LocalMoment {
    qint64 epoch = 0;
    QDate date;
    int secondOfDay = 0;
};

// The zones in which a calendar writes its wall times, each known by a number, and the
// conversions between their wall times, moments and local time. Asking the platform for every
// event is slow on calendars of a hundred thousand events, while their days are few: so the
// offset is asked once per zone and day, and converted exactly only on days when it changes.
class TimeZones {
public:
    static constexpr int kLocal = 0;  // the computer's own zone: floating times and dates
    static constexpr int kUtc = 1;

    TimeZones();
    int add(const QTimeZone &zone);
    int add(std::shared_ptr<const DefinedZone> zone);

    // A wall time that a change of offset repeats is its first moment; one that a change skips
    // is read with the offset before the change.
    qint64 wallToEpoch(QDate date, int secondOfDay, int zone);
    WallTime epochToWall(qint64 epoch, int zone);
    LocalMoment epochToLocal(qint64 epoch);
    LocalMoment fromWallTime(QDate date, int secondOfDay, int zone)
    {
        return epochToLocal(wallToEpoch(date, secondOfDay, zone));
    }
    // Whether a time was converted in a zone that the calendar defines where the zone is cut:
    // read in part, or past the changes worked out of it (see DefinedZone::isWholeAt).
    bool usedCutZone() const { return m_usedCutZone; }

private:
    struct Zone {
        QTimeZone system;  // invalid for local time and for defined zones
        std::shared_ptr<const DefinedZone> defined;
    };
    struct DayOffsets {
        int atStart;
        int atEnd;
        bool whole;  // as the zone's definition says (see usedCutZone)
    };
    DayOffsets wallDayOffsets(QDate date, int zone);
    int offsetAtEpoch(qint64 epoch, int zone);
    int exactOffsetAtWall(QDate date, int secondOfDay, int zone) const;
    int exactOffsetAtEpoch(qint64 epoch, int zone) const;
    bool isWholeAt(qint64 epoch, int zone) const;

    QList<Zone> m_zones;
    QHash<QPair<int, qint64>, DayOffsets> m_wallDays;  // (zone, julian day)
    QHash<QPair<int, qint64>, DayOffsets> m_utcDays;   // (zone, UTC day since 1970)
    bool m_usedCutZone = false;
};

}  // namespace velloran
