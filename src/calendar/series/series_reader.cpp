#include "calendar/series/series_reader.h"

#include "calendar/limits.h"
#include "calendar/reading/event_scanner.h"
#include "calendar/reading/property_line.h"
#include "calendar/series/series_moments.h"

#include <QSet>

#include <algorithm>
#include <limits>

namespace velloran {

namespace {

// Calls visit(value) for each value of a list line (RDATE, EXDATE), split at ",".
template <typename Visit>
void forEachValue(QByteArrayView line, Visit &&visit)
{
    QByteArrayView values = propertyValue(line);
    while (!values.isEmpty()) {
        const qsizetype comma = values.indexOf(',');
        const QByteArrayView value = comma < 0 ? values : values.first(comma);
        if (!visit(value.trimmed()))
            return;
        values = comma < 0 ? QByteArrayView() : values.sliced(comma + 1);
    }
}

// A time in a series of dates stands for its day on its own clock (a date-time EXDATE or
// RDATE in the organiser's zone, as Exchange writes them): wherever the table is read, it names
// the same day.
WrittenTime onSeriesClock(WrittenTime written, const WrittenTime &start)
{
    if (start.isDate && !written.isDate)
        written = WrittenTime{{written.wall.date, start.wall.secondOfDay}, start.zone, true};
    return written;
}

// An RDATE value: a date, a time, or a period written start/end or start/duration.
std::optional<SeriesMoment> readDate(QByteArrayView value, int zone, const WrittenTime &start,
                                     EventTimeReader &times)
{
    const qsizetype slash = value.indexOf('/');
    auto written = times.readValue(slash < 0 ? value : value.first(slash), zone);
    if (!written)
        return std::nullopt;
    written = onSeriesClock(*written, start);
    SeriesMoment moment;
    moment.epoch = times.toEpoch(*written);
    moment.wall = written->isDate && start.isDate
                      ? written->wall
                      : times.zones().epochToWall(moment.epoch, start.zone);
    if (slash >= 0) {
        const QByteArrayView endText = value.sliced(slash + 1);
        if (const auto length = parseDuration(endText))
            moment.periodEnd = times.after(*written, lengthFrom(*written, *length));
        else if (const auto end = times.readValue(endText, zone))
            moment.periodEnd = times.toEpoch(*end);
    }
    return moment;
}

// Each moment is kept once, as written first (the same moment written again adds no occurrence),
// so the limit counts distinct moments.
void readDates(Series &series, const RawEvent &raw, EventTimeReader &times, bool &datesCut)
{
    QSet<qint64> seen;
    for (QByteArrayView line : raw.dates) {
        const int zone = times.zoneOfLine(line);
        forEachValue(line, [&](QByteArrayView value) {
            const auto moment = readDate(value, zone, series.start, times);
            if (!moment || seen.contains(moment->epoch))
                return true;
            if (series.dates.size() >= kMaxDatesPerSeries) {
                datesCut = true;
                return false;
            }
            seen.insert(moment->epoch);
            series.dates.push_back(*moment);
            return true;
        });
    }
    std::stable_sort(
        series.dates.begin(), series.dates.end(),
        [](const SeriesMoment &a, const SeriesMoment &b) { return a.epoch < b.epoch; });
}

// An EXDATE date leaves out the occurrence of that day; a time, the occurrence at that moment
// (for a series of dates, the one of that time's day on its own clock).
void readExclusions(Series &series, const RawEvent &raw, EventTimeReader &times)
{
    for (QByteArrayView line : raw.exdates) {
        const int zone = times.zoneOfLine(line);
        forEachValue(line, [&](QByteArrayView value) {
            const auto written = times.readValue(value, zone);
            if (!written)
                return true;
            if (written->isDate || series.start.isDate)
                series.excludedDays.push_back(written->wall.date);
            else
                series.excludedMoments.push_back(times.toEpoch(*written));
            return true;
        });
    }
    std::sort(series.excludedMoments.begin(), series.excludedMoments.end());
    std::sort(series.excludedDays.begin(), series.excludedDays.end());
}

}  // namespace

Length lengthBetween(const WrittenTime &start, const WrittenTime &end, EventTimeReader &times)
{
    if (start.isDate && end.isDate)
        return {start.wall.date.daysTo(end.wall.date), 0};
    return {0, times.toEpoch(end) - times.toEpoch(start)};
}

Series readSeries(size_t event, const RawEvent &raw, const WrittenTime &start,
                  std::optional<Length> length, EventTimeReader &times, bool &datesCut)
{
    Series series;
    series.event = event;
    series.start = start;
    series.startEpoch = times.toEpoch(start);
    series.length = length;
    // Only a series of dates reads its UNTIL on the calendar's clock.
    const int calendarZone = start.isDate ? times.calendarZone() : TimeZones::kUtc;
    for (QByteArrayView line : raw.rules) {
        if (auto rule =
                RecurrenceRule::parse(propertyValue(line), start, times.zones(), calendarZone))
            series.rules.push_back(std::move(*rule));
    }
    readDates(series, raw, times, datesCut);
    readExclusions(series, raw, times);
    return series;
}

OverrideCandidate readOverrideCandidate(size_t event, const RawEvent &raw, qint64 start,
                                        std::optional<qint64> end, EventTimeReader &times)
{
    OverrideCandidate candidate;
    candidate.event = event;
    candidate.uid = propertyValue(raw.uid);
    if (const auto recurrenceId = times.read(raw.recurrenceId))
        candidate.recurrenceId = *recurrenceId;
    const auto range = parameterValue(raw.recurrenceId, "RANGE");
    candidate.thisAndFuture = range && equalsNoCase(*range, "THISANDFUTURE");
    candidate.start = start;
    candidate.end = end;
    return candidate;
}

std::optional<qint64> findOccurrence(const Series &series, const WrittenTime &recurrenceId,
                                     EventTimeReader &times, qint64 &triesLeft)
{
    if (!recurrenceId.wall.date.isValid())
        return std::nullopt;
    const bool sameForm = recurrenceId.isDate == series.start.isDate;
    const qint64 moment = times.toEpoch(recurrenceId);
    // By the day, any moment of that day on either side of the date line may be meant.
    const qint64 margin = sameForm ? 0 : 2 * kSecondsPerDay;
    WalkBudget budget{kStepsToFindOccurrence, std::numeric_limits<size_t>::max(), triesLeft};
    std::vector<SeriesMoment> moments;
    seriesMoments(series, times.zones(), moment - margin, moment + margin,
                  std::numeric_limits<qint64>::max(), budget, moments);
    triesLeft = budget.triesLeft;
    for (const SeriesMoment &candidate : moments) {
        if (sameForm ? candidate.epoch == moment : candidate.wall.date == recurrenceId.wall.date)
            return candidate.epoch;
    }
    return std::nullopt;
}

}  // namespace velloran
