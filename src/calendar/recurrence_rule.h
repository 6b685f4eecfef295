#pragma once

#include "calendar/date_time.h"

#include <QByteArrayView>

#include <memory>
#include <optional>

namespace velloran {

class TimeZones;
struct WrittenTime;

// One RRULE of a series, read and iterated by libical on the series' wall clock, so that a
// 09:00 meeting stays at 09:00 across a change of daylight saving time.
class RecurrenceRule {
public:
    // Nothing when the rule cannot be read. A UNTIL in UTC is moved to the start's wall clock.
    static std::optional<RecurrenceRule> parse(QByteArrayView value, const WrittenTime &start,
                                               TimeZones &zones);

    // A rule with COUNT or UNTIL ends by itself.
    bool isBounded() const;

    // Calls visit(wall) for the rule's occurrences at or after from, in order, until visit
    // returns false, the rule ends, or stepsLeft occurrences were made; each made occurrence
    // counts down stepsLeft. Returns false when it ran out of steps. A rule does not make its
    // DTSTART unless the DTSTART fits it.
    template <typename Visit>
    bool forEachFrom(const WallTime &from, qint64 &stepsLeft, Visit &&visit) const;

private:
    struct Rule;
    class Iterator;
    explicit RecurrenceRule(std::shared_ptr<const Rule> rule) : m_rule(std::move(rule)) {}

    std::shared_ptr<const Rule> m_rule;
};

class RecurrenceRule::Iterator {
public:
    Iterator(const Rule &rule, const WallTime &from);
    ~Iterator();
    Iterator(const Iterator &) = delete;
    Iterator &operator=(const Iterator &) = delete;
    std::optional<WallTime> next();

private:
    struct State;
    std::unique_ptr<State> m_state;
};

template <typename Visit>
bool RecurrenceRule::forEachFrom(const WallTime &from, qint64 &stepsLeft, Visit &&visit) const
{
    Iterator iterator(*m_rule, from);
    for (; stepsLeft > 0; --stepsLeft) {
        const std::optional<WallTime> wall = iterator.next();
        if (!wall)
            return true;
        if (*wall < from)
            continue;
        if (!visit(*wall))
            return true;
    }
    return false;
}

}  // namespace velloran
