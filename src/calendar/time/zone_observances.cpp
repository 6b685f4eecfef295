#include "calendar/time/zone_observances.h"

#include "calendar/limits.h"
#include "calendar/reading/property_line.h"
#include "calendar/time/libical_setup.h"

#include <QByteArray>

#include <libical/ical.h>

#include <algorithm>
#include <cstdlib>

namespace velloran {

namespace {

// The moment of a wall time read on a clock offset seconds east of UTC; nothing when the date
// does not exist.
std::optional<qint64> momentOf(const icaltimetype &time, int offset)
{
    const WallTime wall =
        carriedWallTime(time.year, time.month, time.day, time.hour, time.minute, time.second);
    if (!wall.date.isValid())
        return std::nullopt;
    return (wall.date.toJulianDay() - kEpochJulianDay) * kSecondsPerDay + wall.secondOfDay - offset;
}

// DTSTART as a rule starts from, when each of its parts is in range.
WallTime ruleStart(const icaltimetype &time)
{
    const QDate date(time.year, time.month, time.day);
    if (time.hour < 0 || time.hour > 23 || time.minute < 0 || time.minute > 59 || time.second < 0 ||
        time.second > 59)
        return {};
    return {date, time.hour * 3600 + time.minute * 60 + time.second};
}

struct Properties {
    std::optional<icaltimetype> start;
    std::optional<int> offsetFrom;
    std::optional<int> offsetTo;
};

Properties propertiesOf(icalcomponent *block)
{
    Properties found;
    for (icalproperty *p = icalcomponent_get_first_property(block, ICAL_ANY_PROPERTY); p;
         p = icalcomponent_get_next_property(block, ICAL_ANY_PROPERTY)) {
        switch (icalproperty_isa(p)) {
        case ICAL_DTSTART_PROPERTY:
            found.start = icalproperty_get_dtstart(p);
            break;
        case ICAL_TZOFFSETFROM_PROPERTY:
            found.offsetFrom = icalproperty_get_tzoffsetfrom(p);
            break;
        case ICAL_TZOFFSETTO_PROPERTY:
            found.offsetTo = icalproperty_get_tzoffsetto(p);
            break;
        default:
            break;
        }
    }
    return found;
}

// An RDATE's moment as libical has always read it: a date at DTSTART's time of day in UTC, a
// time in UTC as it is, any other time on the clock before the change.
std::optional<qint64> rdateMoment(icalproperty *rdate, const icaltimetype &start, int offsetFrom)
{
    const icaldatetimeperiodtype value = icalproperty_get_rdate(rdate);
    icaltimetype time = icaltime_is_null_time(value.time) ? value.period.start : value.time;
    if (time.is_date) {
        time.hour = start.hour;
        time.minute = start.minute;
        time.second = start.second;
        return momentOf(time, 0);
    }
    return momentOf(time, icaltime_is_utc(time) ? 0 : offsetFrom);
}

// The observance of one STANDARD or DAYLIGHT block, as libical expands it: DTSTART is an onset,
// and so is each RDATE and each onset of the rule. Nothing without DTSTART and TZOFFSETTO (a
// block without TZOFFSETFROM keeps its offset, as Outlook for Mac writes zones without changes).
std::optional<Observance> observanceOf(icalcomponent *block, qsizetype &onsetsLeft,
                                       bool &readInPart)
{
    const Properties found = propertiesOf(block);
    if (!found.start || !found.offsetTo)
        return std::nullopt;
    Observance observance;
    observance.daylight = icalcomponent_isa(block) == ICAL_XDAYLIGHT_COMPONENT;
    observance.offsetTo = *found.offsetTo;
    observance.offsetFrom = found.offsetFrom.value_or(*found.offsetTo);
    if (std::abs(observance.offsetTo) >= kSecondsPerDay ||
        std::abs(observance.offsetFrom) >= kSecondsPerDay) {
        readInPart = true;
        return std::nullopt;
    }
    const auto addOnset = [&](std::optional<qint64> moment) {
        if (!moment)
            return;
        if (onsetsLeft <= 0) {
            readInPart = true;
            return;
        }
        --onsetsLeft;
        observance.onsets.push_back(*moment);
    };
    addOnset(momentOf(*found.start, observance.offsetFrom));
    for (icalproperty *p = icalcomponent_get_first_property(block, ICAL_RDATE_PROPERTY); p;
         p = icalcomponent_get_next_property(block, ICAL_RDATE_PROPERTY))
        addOnset(rdateMoment(p, *found.start, observance.offsetFrom));
    for (icalproperty *p = icalcomponent_get_first_property(block, ICAL_RRULE_PROPERTY); p;
         p = icalcomponent_get_next_property(block, ICAL_RRULE_PROPERTY)) {
        // A rule that is no time zone's gives its DTSTART once; so does a second rule.
        const auto rule = observance.rule
                              ? std::nullopt
                              : yearlyRule(icalproperty_get_rrule(p), ruleStart(*found.start),
                                           observance.offsetFrom);
        if (rule)
            observance.rule = rule;
        else
            readInPart = true;
    }
    return observance;
}

bool isObservanceStart(QByteArrayView line)
{
    return equalsNoCase(line, "BEGIN:STANDARD") || equalsNoCase(line, "BEGIN:DAYLIGHT");
}

}  // namespace

namespace {

struct Reading {
    ZoneDefinition zone;
    qsizetype bytesLeft = kMaxObservanceBytes;
    qsizetype onsetsLeft = kMaxWrittenOnsets;
};

// Reads one STANDARD or DAYLIGHT block, BEGIN to END, as libical reads it; false past the
// bound on bytes.
bool readBlock(QByteArrayView block, Reading &reading)
{
    reading.bytesLeft -= block.size();
    if (reading.bytesLeft < 0)
        return false;
    const QByteArray text = block.toByteArray();
    icalcomponent *component = icalcomponent_new_from_string(text.constData());
    if (!component)
        return true;
    const icalcomponent_kind kind = icalcomponent_isa(component);
    if (kind == ICAL_XSTANDARD_COMPONENT || kind == ICAL_XDAYLIGHT_COMPONENT) {
        if (auto observance = observanceOf(component, reading.onsetsLeft, reading.zone.readInPart))
            reading.zone.observances.push_back(std::move(*observance));
    }
    icalcomponent_free(component);
    return true;
}

}  // namespace

ZoneDefinition readZoneDefinition(QByteArrayView vtimezone)
{
    setUpLibical();
    Reading reading;
    ZoneDefinition &zone = reading.zone;
    int depth = 0;
    qsizetype blockStart = -1;
    for (qsizetype offset = 0; offset < vtimezone.size();) {
        qsizetype end = vtimezone.indexOf('\n', offset);
        if (end < 0)
            end = vtimezone.size();
        const QByteArrayView line = vtimezone.sliced(offset, end - offset);
        const qsizetype lineStart = offset;
        offset = end + 1;
        if (startsWithNoCase(line, "BEGIN:")) {
            // The observances are the VTIMEZONE's own blocks, at depth 1.
            if (++depth == 2 && isObservanceStart(line)) {
                zone.hasObservances = true;
                if (int(zone.observances.size()) >= kMaxObservances) {
                    zone.readInPart = true;
                    break;
                }
                blockStart = lineStart;
            }
        } else if (startsWithNoCase(line, "END:") && --depth == 1 && blockStart >= 0) {
            const QByteArrayView block =
                vtimezone.sliced(blockStart, std::min(offset, vtimezone.size()) - blockStart);
            blockStart = -1;
            if (!readBlock(block, reading)) {
                zone.readInPart = true;
                break;
            }
        }
    }
    return std::move(reading.zone);
}

}  // namespace velloran
