#pragma once

#include <QtGlobal>

#include <libical/ical.h>

#include <optional>
#include <vector>

namespace velloran {

// The times one stretch of a rule of hours, minutes or seconds makes (see RecurrenceRule's walk in
// stretches), worked out by arithmetic: every `interval` units from the stretch's start, and in
// each unit the minutes and seconds the rule names, or those of its start. libical makes the same
// times, but each of them costs it far more, and a rule with an INTERVAL above 1 whose parts pick
// among its own unit (FREQ=MINUTELY;INTERVAL=2;BYMINUTE=0) is walked through every time it makes.
class StretchTimes {
public:
    // The times of a rule as it is made in stretches: of hours, minutes or seconds, with only
    // the parts finer than its unit, each in rising order. Nothing for any other rule.
    static std::optional<StretchTimes> of(const icalrecurrencetype &stretchRule);

    // Calls visit(wallSecond) for each time from `first`, the start of a unit of the rule, to
    // `last`, in rising order, until visit returns false. False when visit stopped it.
    template <typename Visit>
    bool make(qint64 first, qint64 last, Visit &&visit) const
    {
        for (qint64 unit = first; unit <= last; unit += m_step) {
            for (const int offset : m_offsets) {
                if (unit + offset > last)
                    return true;
                if (!visit(unit + offset))
                    return false;
            }
        }
        return true;
    }

private:
    StretchTimes(qint64 step, std::vector<int> offsets)
        : m_step(step), m_offsets(std::move(offsets))
    {
    }

    qint64 m_step;
    std::vector<int> m_offsets;  // seconds into a unit, rising
};

}  // namespace velloran
