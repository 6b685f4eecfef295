#include "calendar/time/zone_changes.h"

#include <algorithm>

namespace velloran {

namespace {

qint64 startOfYear(int year)
{
    return (QDate(year, 1, 1).toJulianDay() - kEpochJulianDay) * kSecondsPerDay;
}

int yearOf(qint64 epoch)
{
    return QDate::fromJulianDay(floorDiv(epoch, kSecondsPerDay) + kEpochJulianDay).year();
}

bool byMoment(const ZoneChange &a, const ZoneChange &b)
{
    return a.moment < b.moment;
}

ZoneChange changeAt(qint64 moment, const Observance &observance)
{
    return {moment, observance.offsetTo, observance.offsetFrom, observance.daylight};
}

// Whether an onset of the rule lies past its UNTIL. A DATE UNTIL is before any time of its day,
// as libical compares them.
bool isPastUntil(const WallTime &onset, const YearlyRule &rule)
{
    if (!rule.until)
        return false;
    return rule.untilIsDate ? onset.date >= rule.until->date : *rule.until < onset;
}

}  // namespace

ZoneChanges::ZoneChanges(ZoneDefinition definition)
    : m_observances(std::move(definition.observances)), m_readInPart(definition.readInPart)
{
    int firstRuleYear = kLastZoneYear + 1;
    for (size_t i = 0; i < m_observances.size(); ++i) {
        const Observance &observance = m_observances[i];
        for (const qint64 onset : observance.onsets)
            m_changes.push_back(changeAt(onset, observance));
        if (observance.rule) {
            m_rules.push_back({i});
            firstRuleYear = std::min(firstRuleYear, observance.rule->start.date.year());
        }
    }
    std::stable_sort(m_changes.begin(), m_changes.end(), byMoment);
    m_builtThrough = std::min(kLastZoneYear, firstRuleYear - 1);
}

const std::vector<ZoneChange> &ZoneChanges::through(int year)
{
    while (m_builtThrough < std::min(year, kLastZoneYear) && !m_stopped) {
        if (!addYear(m_builtThrough + 1)) {
            // Past a bound: the zone stays as far as it was built.
            m_stopped = true;
            m_wholeUntil = startOfYear(m_builtThrough + 1) - kSecondsPerDay;
        } else {
            ++m_builtThrough;
        }
    }
    if (m_builtThrough == kLastZoneYear && !m_stopped) {
        m_stopped = true;
        const bool rulesGoOn = std::any_of(m_rules.begin(), m_rules.end(),
                                           [](const RuleState &rule) { return !rule.ended; });
        if (rulesGoOn)
            m_wholeUntil = startOfYear(kLastZoneYear + 1) - kSecondsPerDay;
    }
    return m_changes;
}

bool ZoneChanges::isWholeAt(qint64 epoch)
{
    if (m_readInPart)
        return false;
    // A change early in the next year may fall in this one on UTC's clock.
    through(yearOf(epoch) + 1);
    return epoch < m_wholeUntil;
}

bool ZoneChanges::addYear(int year)
{
    std::vector<ZoneChange> &added = m_added;
    added.clear();
    for (RuleState &rule : m_rules) {
        if (!rule.ended)
            ruleOnsetsInYear(rule, year, added, m_steps);
    }
    if (m_steps > kMaxZoneSteps || qsizetype(m_changes.size() + added.size()) > kMaxZoneChanges)
        return false;
    if (!std::is_sorted(added.begin(), added.end(), byMoment))
        std::stable_sort(added.begin(), added.end(), byMoment);
    const bool inOrder =
        m_changes.empty() || added.empty() || !byMoment(added.front(), m_changes.back());
    const auto middle = m_changes.insert(m_changes.end(), added.begin(), added.end());
    if (!inOrder)
        std::inplace_merge(m_changes.begin(), middle, m_changes.end(), byMoment);
    return true;
}

// The onsets of an observance's rule in a year, as libical's iterator gives them: from DTSTART
// on (which is an onset of its own), up to UNTIL, COUNT of them counting DTSTART.
void ZoneChanges::ruleOnsetsInYear(RuleState &state, int year, std::vector<ZoneChange> &changes,
                                   qint64 &steps)
{
    const Observance &observance = m_observances[state.observance];
    const YearlyRule &rule = *observance.rule;
    if (year < rule.start.date.year())
        return;
    ++steps;
    if (rule.until && year > rule.until->date.year()) {
        state.ended = true;
        return;
    }
    if (!rule.isOnCycle(year))
        return;
    std::vector<WallTime> &onsets = m_onsets;
    onsets.clear();
    rule.onsetsInYear(year, onsets, steps);
    for (const WallTime &onset : onsets) {
        if (onset < rule.start)
            continue;
        if (isPastUntil(onset, rule) || (rule.count > 0 && state.made >= rule.count)) {
            state.ended = true;
            return;
        }
        ++state.made;
        if (rule.start < onset) {
            const qint64 wall =
                (onset.date.toJulianDay() - kEpochJulianDay) * kSecondsPerDay + onset.secondOfDay;
            changes.push_back(changeAt(wall - observance.offsetFrom, observance));
        }
    }
}

}  // namespace velloran
