#include "calendar/time/defined_zone.h"

#include "calendar/time/date_time.h"
#include "calendar/time/zone_changes.h"

#include <QDate>

#include <algorithm>

namespace velloran {

namespace {

int yearOfDay(qint64 julianDay)
{
    return QDate::fromJulianDay(julianDay).year();
}

// The index of a change near the time, as libical's search finds it: the time is compared
// with the changes' moments.
qsizetype nearbyChange(const std::vector<ZoneChange> &changes, qint64 time)
{
    qsizetype lower = 0;
    qsizetype middle = 0;
    qsizetype upper = qsizetype(changes.size());
    while (lower < upper) {
        middle = (lower + upper) / 2;
        const qint64 moment = changes[size_t(middle)].moment;
        if (time == moment)
            break;
        if (time < moment)
            upper = middle;
        else
            lower = middle + 1;
    }
    return middle;
}

// The wall time from which a change applies: where the clock goes back, the later reading of
// the hour it repeats, else the reading before the change.
qint64 wallStart(const ZoneChange &change)
{
    return change.moment + std::min(change.offset, change.previous);
}

}  // namespace

std::shared_ptr<DefinedZone> DefinedZone::fromText(QByteArrayView vtimezone)
{
    ZoneDefinition definition = readZoneDefinition(vtimezone);
    if (!definition.hasObservances)
        return nullptr;
    return std::shared_ptr<DefinedZone>(
        new DefinedZone(std::make_unique<ZoneChanges>(std::move(definition))));
}

DefinedZone::DefinedZone(std::unique_ptr<ZoneChanges> changes) : m_changes(std::move(changes)) {}

DefinedZone::~DefinedZone() = default;

// As libical has always answered: from a change near the wall time, step to the last change
// that applies; before the first, the offset before it; in the hour a change repeats, standard
// time's offset.
int DefinedZone::offsetAtWall(qint64 julianDay, int secondOfDay) const
{
    const std::vector<ZoneChange> &changes = m_changes->through(yearOfDay(julianDay) + 1);
    if (changes.empty())
        return 0;
    const qint64 wall = (julianDay - kEpochJulianDay) * kSecondsPerDay + secondOfDay;
    qsizetype index = nearbyChange(changes, wall);
    qsizetype applies = -1;
    int step = 1;
    for (;;) {
        const ZoneChange &change = changes[size_t(index)];
        if (wall >= wallStart(change))
            applies = index;
        else
            step = -1;
        if (step == -1 && applies >= 0)
            break;
        if (index == 0 && step < 0)
            return change.previous;
        index += step;
        if (index >= qsizetype(changes.size()))
            break;
    }
    const ZoneChange *change = &changes[size_t(applies)];
    if (change->offset < change->previous && applies > 0 &&
        wall < change->moment + change->previous) {
        const ZoneChange &before = changes[size_t(applies - 1)];
        if (change->daylight && !before.daylight)
            change = &before;
    }
    return change->offset;
}

int DefinedZone::offsetAtEpoch(qint64 epoch) const
{
    const int year = yearOfDay(floorDiv(epoch, kSecondsPerDay) + kEpochJulianDay);
    const std::vector<ZoneChange> &changes = m_changes->through(year + 1);
    if (changes.empty())
        return 0;
    const auto after = std::upper_bound(
        changes.begin(), changes.end(), epoch,
        [](qint64 moment, const ZoneChange &change) { return moment < change.moment; });
    return after == changes.begin() ? changes.front().previous : std::prev(after)->offset;
}

bool DefinedZone::isWholeAt(qint64 epoch) const
{
    return m_changes->isWholeAt(epoch);
}

}  // namespace velloran
