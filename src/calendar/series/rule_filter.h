#pragma once

#include "calendar/time/date_time.h"

#include <QDate>

#include <bitset>

struct icalrecurrencetype;

namespace velloran {

// The parts of a rule of days, hours, minutes or seconds that pick among the times its frequency
// gives: BYMONTH, BYMONTHDAY and BYYEARDAY (a negative value counting from the end), BYDAY (its
// weekday; a position has no meaning for such rules), and BYHOUR, BYMINUTE and BYSECOND where they
// pick rather than add times. A walk passes over the days, hours and minutes they rule out, so a
// rule whose parts seldom meet (every minute of 1 March at 09:00) costs little; a part the rule
// does not have allows everything.
class RuleFilter {
public:
    // How finely a walk skips: whole days, hours or minutes.
    enum class Grain { Day, Hour, Minute };

    explicit RuleFilter(const icalrecurrencetype &rule);

    bool allowsDay(const QDate &day) const;
    bool allows(const WallTime &wall) const;
    // Whether no time at all passes: a part allows no value, or its days of the month and year
    // are days that no month or year has (30 February).
    bool allowsNothing() const;
    // The first wall second from `at` that lies in an allowed day, hour and minute (to the
    // grain), or one past `last` when there is none up to it. A second ruled out moves to the
    // start of the next allowed day, hour or minute.
    qint64 nextAllowed(qint64 at, qint64 last, Grain grain) const;

private:
    QDate nextAllowedDay(QDate day, const QDate &last) const;
    bool allowsDate(const QDate &day) const;

    std::bitset<13> m_months;        // 1-12
    std::bitset<32> m_monthDays;     // 1-31 from the start of the month
    std::bitset<32> m_monthDaysEnd;  // 1-31 from its end
    std::bitset<367> m_yearDays;     // 1-366 from the start of the year
    std::bitset<367> m_yearDaysEnd;  // 1-366 from its end
    std::bitset<8> m_weekdays;       // 1 Monday - 7 Sunday
    std::bitset<24> m_hours;
    std::bitset<60> m_minutes;
    std::bitset<61> m_seconds;  // 60: a leap second, which no wall time has
};

// False for a rule of months or years whose BYMONTH and BYMONTHDAY (or without it, the day of
// DTSTART) name no day that any year has, such as 30 February, when it has no BYDAY, BYYEARDAY or
// BYWEEKNO; true for any other rule. libical searches such a rule to the year 20000 inside one
// call.
bool namesAnyDay(const icalrecurrencetype &rule, int startDay);

}  // namespace velloran
