#pragma once

#include "calendar/limits.h"
#include "calendar/series/series.h"

#include <QByteArrayView>

#include <optional>

namespace velloran {

class EventTimeReader;
struct RawEvent;

// Reads a series from its VEVENT: the rules, RDATEs and EXDATEs. The start is the event's
// DTSTART, read already. datesCut is set when the RDATEs ran over their limit.
Series readSeries(size_t event, const RawEvent &raw, const WrittenTime &start,
                  std::optional<Length> length, EventTimeReader &times, bool &datesCut);

// The length of each occurrence from DTSTART and DTEND: exact for a time, whole days for a date.
Length lengthBetween(const WrittenTime &start, const WrittenTime &end, EventTimeReader &times);

// A VEVENT with RECURRENCE-ID and UID, waiting for its series to be found.
struct OverrideCandidate {
    size_t event = 0;
    QByteArrayView uid;
    WrittenTime recurrenceId;
    bool thisAndFuture = false;
    qint64 start = 0;
    std::optional<qint64> end;
};
OverrideCandidate readOverrideCandidate(size_t event, const RawEvent &raw, qint64 start,
                                        std::optional<qint64> end, EventTimeReader &times);

// The moment of the series' occurrence that a RECURRENCE-ID names, if it names one: the same
// moment, or the same day when one of the two is a date and the other a time.
// Tries that make nothing are counted down from triesLeft (see WalkBudget).
std::optional<qint64> findOccurrence(const Series &series, const WrittenTime &recurrenceId,
                                     EventTimeReader &times, qint64 &triesLeft);

}  // namespace velloran
