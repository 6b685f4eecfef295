#pragma once

#include "calendar/time/zone_rule.h"

#include <QByteArrayView>

#include <optional>
#include <vector>

namespace velloran {

// One STANDARD or DAYLIGHT block of a VTIMEZONE: the offsets before and after its onsets, and
// the onsets as written (DTSTART and RDATEs, as moments) and by its rule.
struct Observance {
    int offsetFrom = 0;  // seconds east of UTC
    int offsetTo = 0;
    bool daylight = false;
    std::vector<qint64> onsets;
    std::optional<YearlyRule> rule;
};

// What is read of a VTIMEZONE: its observances, each within bounds that no real zone comes near.
struct ZoneDefinition {
    std::vector<Observance> observances;
    bool hasObservances = false;  // whether it holds a STANDARD or DAYLIGHT block at all
    // Whether something was left out: observances or onsets past the bounds below, a rule
    // that is no time zone's (one by the minute, say), an offset of a day or more.
    bool readInPart = false;
};

// Reads the STANDARD and DAYLIGHT blocks of a VTIMEZONE's unfolded lines, each as libical
// reads it, up to the bounds.
ZoneDefinition readZoneDefinition(QByteArrayView vtimezone);

}  // namespace velloran
