#pragma once

#include <QByteArrayView>

#include <memory>

namespace velloran {

// A time zone that a calendar defines itself in a VTIMEZONE block (its STANDARD and DAYLIGHT
// observances), for the zone names that the system's database does not know: Outlook's display
// names, "Customized Time Zone", Lotus and Citadel ids. libical reads the observances.
class DefinedZone {
public:
    // Nothing when the text is not a VTIMEZONE with at least one observance.
    static std::shared_ptr<DefinedZone> fromText(QByteArrayView vtimezone);
    ~DefinedZone();
    DefinedZone(const DefinedZone &) = delete;
    DefinedZone &operator=(const DefinedZone &) = delete;

    // Seconds east of UTC at a wall time of the zone (secondOfDay from midnight).
    int offsetAtWall(qint64 julianDay, int secondOfDay) const;
    // Seconds east of UTC at a moment.
    int offsetAtEpoch(qint64 epoch) const;

private:
    struct Zone;
    explicit DefinedZone(Zone *zone) : m_zone(zone) {}
    Zone *m_zone;
};

}  // namespace velloran
