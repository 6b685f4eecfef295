#pragma once

#include <QByteArrayView>

#include <memory>

namespace velloran {

class ZoneChanges;

// A time zone that a calendar defines itself in a VTIMEZONE block (its STANDARD and DAYLIGHT
// observances), for the zone names that the system's database does not know: Outlook's display
// names, "Customized Time Zone", Lotus and Citadel ids. Its offsets are looked up in its list of
// changes (see ZoneChanges), worked out once and as far as asked.
class DefinedZone {
public:
    // Nothing when the text is not a VTIMEZONE with at least one observance.
    static std::shared_ptr<DefinedZone> fromText(QByteArrayView vtimezone);
    ~DefinedZone();
    DefinedZone(const DefinedZone &) = delete;
    DefinedZone &operator=(const DefinedZone &) = delete;

    // Seconds east of UTC at a wall time of the zone (secondOfDay from midnight), as libical
    // has always given it: a wall time that a change skips or repeats has the offset after the
    // change, in a repeated hour standard time's where the change is to daylight time.
    int offsetAtWall(qint64 julianDay, int secondOfDay) const;
    // Seconds east of UTC at a moment.
    int offsetAtEpoch(qint64 epoch) const;
    // Whether the offset at the moment is what the definition says, rather than what is left
    // of it past a bound: the definition was read in part, or its changes were worked out only
    // up to an earlier year.
    bool isWholeAt(qint64 epoch) const;

private:
    explicit DefinedZone(std::unique_ptr<ZoneChanges> changes);
    // Worked out further as lookups ask for later years.
    std::unique_ptr<ZoneChanges> m_changes;
};

}  // namespace velloran
