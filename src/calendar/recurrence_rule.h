#pragma once

#include "calendar/date_time.h"

#include <QByteArrayView>
#include <QDeadlineTimer>

#include <functional>
#include <memory>
#include <optional>

namespace velloran {

class TimeZones;
struct WrittenTime;

// How far walks over a series' occurrences may go. libical takes its time over rules whose
// parts seldom or never meet (FREQ=SECONDLY;BYMONTH=2;BYMONTHDAY=30), so besides counts there
// is a deadline, checked between its calls.
struct WalkBudget {
    qint64 stepsLeft = 0;   // occurrences the rules may make, counted down
    size_t maxMoments = 0;  // occurrences kept by one walk
    QDeadlineTimer deadline;
    bool cut = false;  // set when a limit stopped a walk
};

// One RRULE of a series, read and iterated by libical on the series' wall clock, so that a
// 09:00 meeting stays at 09:00 across a change of daylight saving time.
class RecurrenceRule {
public:
    // Nothing when the rule cannot be read. A UNTIL in UTC is moved to the start's wall clock.
    static std::optional<RecurrenceRule> parse(QByteArrayView value, const WrittenTime &start,
                                               TimeZones &zones);

    // A rule with COUNT or UNTIL ends by itself.
    bool isBounded() const;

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
