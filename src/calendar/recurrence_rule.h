#pragma once

#include "calendar/date_time.h"

#include <QByteArrayView>
#include <QElapsedTimer>

#include <functional>
#include <memory>
#include <optional>

namespace velloran {

class TimeZones;
struct WrittenTime;

// How far walks over a series' occurrences may go. libical searches long on rules whose parts
// seldom or never meet (FREQ=SECONDLY;BYMONTH=2;BYMONTHDAY=30), making nothing meanwhile: a walk
// that makes nothing for a while is given up, and once such walks have taken their share of
// time, no more are started. A rule that keeps making occurrences is never cut for time, so a
// file gives the same table on a busy machine.
struct WalkBudget {
    qint64 stepsLeft = 0;    // occurrences the rules may make, counted down
    size_t maxMoments = 0;   // occurrences kept by one walk
    qint64 stallMsLeft = 0;  // time walks may spend making nothing, counted down
    bool cut = false;        // set when a limit stopped a walk
};

// A walk that makes nothing for this long is given up; such walks may take kStallBudgetMs in all
// for one table (or for matching a file's overrides) before no more are started.
inline constexpr qint64 kLongestStallMs = 100;
inline constexpr qint64 kStallBudgetMs = 1000;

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

    // Calls visit(wall) for the rule's occurrences from `from` to `to` on the wall clock, in
    // order, until visit returns false. Every occurrence made counts down the budget's steps,
    // those before `from` too (a rule with COUNT is made from its start); when the steps or the
    // time run out, the budget is marked cut. A rule does not make its DTSTART unless the
    // DTSTART fits it.
    void walk(const WallTime &from, const WallTime &to, WalkBudget &budget,
              const std::function<bool(const WallTime &)> &visit) const;

private:
    struct Rule;
    explicit RecurrenceRule(std::shared_ptr<const Rule> rule) : m_rule(std::move(rule)) {}
    void walkDays(const WallTime &from, const WallTime &to, WalkBudget &budget,
                  const std::function<bool(const WallTime &)> &visit) const;
    void walkCycles(const WallTime &from, const WallTime &to, WalkBudget &budget,
                    const std::function<bool(const WallTime &)> &visit) const;
    void walkWithinDays(const WallTime &from, const WallTime &to, WalkBudget &budget,
                        const std::function<bool(const WallTime &)> &visit) const;

    std::shared_ptr<const Rule> m_rule;
};

}  // namespace velloran
