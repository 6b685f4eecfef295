#pragma once

#include "calendar/limits.h"
#include "calendar/time/zone_observances.h"

#include <limits>
#include <vector>

namespace velloran {

// A moment at which a zone's clock changes, with the offsets before and after it.
struct ZoneChange {
    qint64 moment = 0;
    int offset = 0;
    int previous = 0;
    bool daylight = false;
};

// The changes of a zone that a calendar defines, in time order: the onsets written out from the
// start, those of the observances' rules worked out a year at a time as far as they are asked for,
// up to the last year libical has always worked zones out to. A zone whose rules would give more
// changes or cost more steps than its bounds (limits.h) is worked out up to the year before, and
// keeps that year's last offset from then on: it is used as far as it was built.
class ZoneChanges {
public:
    explicit ZoneChanges(ZoneDefinition definition);

    // The changes, worked out at least through the year, as far as the bounds allow.
    const std::vector<ZoneChange> &through(int year);
    // Whether the zone's offset at the moment is what its definition says, not what is left of
    // it after a bound.
    bool isWholeAt(qint64 epoch);

private:
    struct RuleState {
        size_t observance;  // its index
        qint64 made = 0;    // occurrences so far, for COUNT
        bool ended = false;
    };
    bool addYear(int year);
    void ruleOnsetsInYear(RuleState &state, int year, std::vector<ZoneChange> &changes,
                          qint64 &steps);

    std::vector<Observance> m_observances;
    std::vector<RuleState> m_rules;
    std::vector<ZoneChange> m_changes;
    // Kept from year to year, so that working out a year allocates nothing.
    std::vector<ZoneChange> m_added;
    std::vector<WallTime> m_onsets;
    int m_builtThrough = kLastZoneYear;
    qint64 m_steps = 0;
    bool m_readInPart = false;
    bool m_stopped = false;  // at a bound or at the last year
    qint64 m_wholeUntil = std::numeric_limits<qint64>::max();
};

}  // namespace velloran
