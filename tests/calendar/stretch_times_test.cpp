// A stretch of a rule of hours, minutes or seconds is made by arithmetic instead of by libical.
// Over a generated set of such stretch rules, from starts on a unit and up to ends anywhere, the
// arithmetic makes exactly what libical's own iterator makes.

#include "calendar/series/stretch_times.h"
#include "calendar/time/date_time.h"
#include "calendar/time/libical_setup.h"

#include <QByteArray>
#include <QList>

#include <libical/ical.h>

#include <gtest/gtest.h>

#include <random>

using namespace velloran;

namespace {

// Builds a libical time from a seconds count by splitting it into a wall date and a second of day;
// for example, a second of day of 45296 gives hour 12 (45296 / 3600), minute 34 (754 % 60) and
// second 56.
icaltimetype icalOf(qint64 seconds)
{
    const WallTime wall = wallFromSeconds(seconds);
    icaltimetype time = icaltime_null_time();
    time.year = wall.date.year();
    time.month = wall.date.month();
    time.day = wall.date.day();
    time.hour = wall.secondOfDay / 3600;
    time.minute = wall.secondOfDay / 60 % 60;
    time.second = wall.secondOfDay % 60;
    return time;
}

// Reverses icalOf by rebuilding seconds from the date and clock fields, so libical's times compare
// directly with the numbers the arithmetic makes.
qint64 secondsOf(const icaltimetype &time)
{
    return wallSeconds({QDate(time.year, time.month, time.day),
                        time.hour * 3600 + time.minute * 60 + time.second});
}

QList<qint64> libicalTimes(icalrecurrencetype rule, qint64 first, qint64 last)
{
    // The rule is a copy, so setting its end here bounds only this iterator, at the same last time
    // the arithmetic is given.
    rule.until = icalOf(last);
    icalrecur_iterator *iterator = icalrecur_iterator_new(rule, icalOf(first));
    QList<qint64> times;
    // libical marks the end of its times by returning the null time, which stops the loop.
    for (icaltimetype time = icalrecur_iterator_next(iterator); !icaltime_is_null_time(time);
         time = icalrecur_iterator_next(iterator))
        times.append(secondsOf(time));
    icalrecur_iterator_free(iterator);
    return times;
}

// A rising list of up to four values below 60, as a rule part's text ("5,20,41").
QByteArray risingList(std::mt19937 &random, bool mayBeEmpty)
{
    QList<int> values;
    // A size of 0 is possible only when mayBeEmpty is set. Duplicates are removed after sorting,
    // so draws of 41, 5 and 41 become "5,41".
    const int size = std::uniform_int_distribution<int>(mayBeEmpty ? 0 : 1, 4)(random);
    for (int i = 0; i < size; ++i)
        values.append(std::uniform_int_distribution<int>(0, 59)(random));
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
    QByteArray text;
    for (const int value : values)
        text += (text.isEmpty() ? "" : ",") + QByteArray::number(value);
    return text;
}

}  // namespace

TEST(StretchTimes, MakesWhatLibicalMakes)
{
    setUpLibical();
    // The fixed seed makes all 600 rounds draw the same rules on every run, so a failure repeats
    // with the same text.
    std::mt19937 random(20261214);
    const qint64 origin = wallSeconds({QDate(2024, 3, 30), 0});
    for (int round = 0; round < 600; ++round) {
        const int kind = round % 3;
        const QByteArray frequency = kind == 0 ? "HOURLY" : kind == 1 ? "MINUTELY" : "SECONDLY";
        // One step of the frequency in seconds, used below to place the first time and to bound
        // the span.
        const qint64 unit = kind == 0 ? 3600 : kind == 1 ? 60 : 1;
        QByteArray text = "FREQ=" + frequency + ";INTERVAL=" +
                          QByteArray::number(std::uniform_int_distribution<int>(1, 7)(random));
        // Hourly rules get both lists and minutely rules only BYSECOND. Secondly rules get neither
        // list. Neither list is ever empty here.
        if (kind == 0)
            text += ";BYMINUTE=" + risingList(random, false);
        if (kind <= 1)
            text += ";BYSECOND=" + risingList(random, false);
        const icalrecurrencetype rule = icalrecurrencetype_from_string(text.constData());
        const std::optional<StretchTimes> times = StretchTimes::of(rule);
        ASSERT_TRUE(times) << text.constData();
        // The origin is a midnight, so first falls on a whole unit; for example, an hourly draw of
        // 7 gives origin + 25200.
        const qint64 first = origin + std::uniform_int_distribution<int>(0, 500)(random) * unit;
        // The last time may fall anywhere up to 30 units later, including off a unit boundary; for
        // an hourly rule, that is up to 108000 seconds.
        const qint64 last = first + std::uniform_int_distribution<qint64>(0, 30 * unit)(random);
        QList<qint64> made;
        times->make(first, last, [&](qint64 time) {
            made.append(time);
            return true;
        });
        // The lists are compared element by element, so both the times and their order must match
        // libical's.
        EXPECT_EQ(made, libicalTimes(rule, first, last)) << text.constData();
    }
}

TEST(StretchTimes, LeavesOtherShapesToLibical)
{
    setUpLibical();
    // Each text has a shape that of() declines: a daily frequency, BYMINUTE on a minutely rule,
    // BYHOUR, a list not in rising order, a second of 60, or BYWEEKNO.
    for (const char *text :
         {"FREQ=DAILY", "FREQ=MINUTELY;BYMINUTE=0;BYSECOND=0", "FREQ=HOURLY;BYHOUR=9;BYMINUTE=0",
          "FREQ=HOURLY;BYMINUTE=30,10;BYSECOND=0", "FREQ=MINUTELY;BYSECOND=60",
          "FREQ=MINUTELY;BYSECOND=0;BYWEEKNO=3"}) {
        EXPECT_FALSE(StretchTimes::of(icalrecurrencetype_from_string(text))) << text;
    }
}
