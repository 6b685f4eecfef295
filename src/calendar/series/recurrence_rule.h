#pragma once

#include "calendar/limits.h"
#include "calendar/time/date_time.h"

#include <QByteArrayView>

#include <functional>
#include <memory>
#include <optional>

namespace velloran {

class TimeZones;
struct WrittenTime;

// How far walks over a series' occurrences may go, counted so that a file gives the same table
// on any machine at any load (the bounds and their reasons are in limits.h): a walk that tries
// kLongestSearch times in a row without an occurrence stops looking, and once the walks of a
// table have used up triesLeft, a walk stops looking at its first try without an occurrence.
struct WalkBudget {
    qint64 stepsLeft = 0;   // occurrences the rules may make, counted down
    size_t maxMoments = 0;  // occurrences kept by one walk
    qint64 triesLeft = 0;   // tries that made nothing, counted down
    bool cut = false;       // set when the steps or maxMoments stopped a walk
    bool gaveUp = false;    // set when a walk stopped looking
};

// One RRULE of a series, read and iterated by libical on the series' wall clock, so that a
// 09:00 meeting stays at 09:00 across a change of daylight saving time.
class RecurrenceRule {
public:
    // Nothing when the rule cannot be read. A UNTIL in UTC is moved to the start's wall clock;
    // for a start that is a date, its date is taken on the clock of calendarZone, the zone the
    // calendar is kept in (Exchange ends a series of days at midnight of its organiser's zone).
    static std::optional<RecurrenceRule> parse(QByteArrayView value, const WrittenTime &start,
                                               TimeZones &zones, int calendarZone);

    // A rule with COUNT or UNTIL ends by itself.
    bool isBounded() const;
    // The rule's COUNT; 0 without one.
    int count() const;
    // Whether the rule makes its DTSTART itself, as it does when the start fits it (worked out
    // once, with a budget of its own).
    bool makesStart() const;

    // Calls visit(wall) for the rule's occurrences from `from` to `to` on the wall clock, in
    // order, until visit returns false. Every occurrence made counts down the budget's steps,
    // those before `from` too (a rule with COUNT is made from its start); when they run out, the
    // budget is marked cut, and when the walk stops looking, gaveUp. A rule does not make its
    // DTSTART unless the DTSTART fits it.
    void walk(const WallTime &from, const WallTime &to, WalkBudget &budget,
              const std::function<bool(const WallTime &)> &visit) const;

private:
    struct Rule;
    explicit RecurrenceRule(std::shared_ptr<const Rule> rule) : m_rule(std::move(rule)) {}
    void walkDays(const WallTime &from, const WallTime &to, WalkBudget &budget,
                  const std::function<bool(const WallTime &)> &visit) const;
    void walkCycles(const WallTime &from, const WallTime &to, WalkBudget &budget,
                    const std::function<bool(const WallTime &)> &visit) const;
    void walkStretches(const WallTime &from, const WallTime &to, WalkBudget &budget,
                       const std::function<bool(const WallTime &)> &visit) const;
    bool makeStretch(qint64 first, qint64 last, WalkBudget &budget,
                     const std::function<bool(const WallTime &)> &visit) const;

    std::shared_ptr<const Rule> m_rule;
};

}  // namespace velloran
