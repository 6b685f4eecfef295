// A rule of days or weeks whose only part is BYDAY repeats itself from cycle to cycle, so its
// walk takes the occurrences of its first cycle from libical and moves them on by whole cycles
// instead of asking libical for each. Over a generated set of such rules, from a time and from a
// date, the walk lists what libical's own iterator lists.

#include "calendar/series/recurrence_rule.h"
#include "calendar/time/event_time.h"
#include "calendar/time/time_zones.h"
#include "support/qt_printers.h"

#include <libical/ical.h>

#include <gtest/gtest.h>

using namespace velloran;

namespace {

constexpr int kYears = 3;

// Every rule of the set: frequency, interval, weekdays and end, each with each.
QList<QByteArray> generatedRules()
{
    const QList<QByteArray> frequencies{"DAILY", "WEEKLY"};
    const QList<int> intervals{1, 2, 3, 4, 5};
    const QList<QByteArray> weekdays{"",      "MO",    "SU",          "MO,WE,FR",
                                     "TU,TH", "SA,SU", "FR,SA,SU,MO", "MO,TU,WE,TH,FR,SA,SU"};
    const QList<QByteArray> ends{"", ";COUNT=17", ";UNTIL=20250315"};
    QList<QByteArray> rules;
    for (const QByteArray &frequency : frequencies) {
        for (const int interval : intervals) {
            for (qsizetype day = 0; day < weekdays.size(); ++day) {
                for (const QByteArray &end : ends) {
                    QByteArray rule =
                        "FREQ=" + frequency + ";INTERVAL=" + QByteArray::number(interval) + end;
                    if (!weekdays[day].isEmpty())
                        rule += ";BYDAY=" + weekdays[day];
                    // Weeks that start on Sunday move the weeks an interval skips.
                    if (frequency == "WEEKLY" && day % 2 == 1)
                        rule += ";WKST=SU";
                    rules.append(rule);
                }
            }
        }
    }
    return rules;
}

QString text(const WallTime &wall)
{
    return wall.date.toString(Qt::ISODate) + u' ' +
           QTime(0, 0).addSecs(wall.secondOfDay).toString();
}

// What libical's iterator makes of the rule from the start, up to the last day.
QStringList libicalOccurrences(const QByteArray &rule, const WrittenTime &start, QDate last)
{
    icalrecurrencetype recurrence = icalrecurrencetype_from_string(rule.constData());
    if (start.isDate && !icaltime_is_null_time(recurrence.until))
        recurrence.until.is_date = 1;
    else if (!icaltime_is_null_time(recurrence.until))
        recurrence.until = icaltime_from_string("20250315T235959");
    icaltimetype first = icaltime_null_time();
    first.year = start.wall.date.year();
    first.month = start.wall.date.month();
    first.day = start.wall.date.day();
    first.is_date = start.isDate ? 1 : 0;
    first.hour = start.wall.secondOfDay / 3600;
    first.minute = start.wall.secondOfDay / 60 % 60;
    QStringList times;
    icalrecur_iterator *iterator = icalrecur_iterator_new(recurrence, first);
    for (icaltimetype time = icalrecur_iterator_next(iterator); !icaltime_is_null_time(time);
         time = icalrecur_iterator_next(iterator)) {
        const QDate day(time.year, time.month, time.day);
        if (last < day)
            break;
        const int second = start.isDate ? start.wall.secondOfDay
                                        : time.hour * 3600 + time.minute * 60 + time.second;
        times.append(text({day, second}));
    }
    icalrecur_iterator_free(iterator);
    return times;
}

QStringList walkedOccurrences(const RecurrenceRule &rule, const WrittenTime &start, QDate last)
{
    WalkBudget budget{10'000'000, 10'000'000, kSearchTries};
    QStringList times;
    rule.walk(start.wall, {last, 86399}, budget, [&times](const WallTime &wall) {
        times.append(text(wall));
        return true;
    });
    EXPECT_FALSE(budget.cut);
    EXPECT_FALSE(budget.gaveUp);
    return times;
}

TEST(RuleShortcut, ListsWhatLibicalListsForEveryGeneratedRule)
{
    // A Wednesday morning, and a day that only leap years have.
    const std::vector<WrittenTime> starts{
        {{QDate(2024, 1, 3), 9 * 3600 + 30 * 60}, TimeZones::kLocal, false},
        {{QDate(2024, 2, 29), 12 * 3600}, TimeZones::kLocal, true},
    };
    TimeZones zones;
    for (const QByteArray &ruleText : generatedRules()) {
        for (const WrittenTime &start : starts) {
            SCOPED_TRACE(ruleText.constData());
            SCOPED_TRACE(start.isDate ? "from a date" : "from a time");
            const std::optional<RecurrenceRule> rule =
                RecurrenceRule::parse(ruleText, start, zones, TimeZones::kLocal);
            ASSERT_TRUE(rule);
            const QDate last = start.wall.date.addYears(kYears);
            const QStringList expected = libicalOccurrences(ruleText, start, last);
            EXPECT_GT(expected.size(), 1);
            EXPECT_EQ(walkedOccurrences(*rule, start, last), expected);
        }
    }
}

}  // namespace
