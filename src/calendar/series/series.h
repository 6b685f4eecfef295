#pragma once

#include "calendar/series/recurrence_rule.h"
#include "calendar/time/event_time.h"

#include <QDate>

#include <optional>
#include <vector>

namespace velloran {

// One row's own times: an event's, or one occurrence's of a series.
struct Occurrence {
    LocalMoment start;
    std::optional<LocalMoment> end;
};

// An occurrence of a series before overrides: its start on the series' wall clock and as a
// moment, and for an RDATE written as a period, its own end.
struct SeriesMoment {
    WallTime wall;
    qint64 epoch = 0;
    std::optional<qint64> periodEnd;
};

// A VEVENT with RECURRENCE-ID that replaces an occurrence of its series.
struct Override {
    size_t event = 0;
    qint64 replaces = 0;            // the moment of the occurrence it replaces
    bool thisAndFuture = false;     // RANGE=THISANDFUTURE: it also moves the later occurrences
    qint64 shift = 0;               // its start less that occurrence's, on the series' wall clock
    std::optional<qint64> seconds;  // its length, when it has an end
};

// A repeating event as the scan reads it: its DTSTART, the length of each occurrence and what
// makes the occurrences (RRULE, RDATE, less EXDATE), with the overrides found for it.
struct Series {
    size_t event = 0;
    WrittenTime start;
    qint64 startEpoch = 0;
    std::optional<Length> length;  // nothing: the occurrences have no end
    std::vector<RecurrenceRule> rules;
    std::vector<SeriesMoment> dates;      // RDATE values, in time order
    std::vector<qint64> excludedMoments;  // EXDATE date-times, in order
    std::vector<QDate> excludedDays;      // EXDATE dates, on the series' wall clock, in order
    std::vector<Override> overrides;      // in the order of the moments they replace
};

}  // namespace velloran
