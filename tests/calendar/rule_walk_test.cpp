// Rules of days, hours, minutes and seconds are walked in short stretches that pass over what
// their parts rule out: each lists what a plain reading of the rule gives, time by time.

#include "calendar/table/table_builder.h"

#include "test_support.h"

#include <functional>
#include <optional>

using namespace Qt::Literals::StringLiterals;
using namespace velloran;

namespace {

struct WalkCase {
    const char *start;  // DTSTART, in UTC
    const char *rule;
    int grain;     // seconds between the times the rule may have, from DTSTART
    qint64 phase;  // seconds between the times its interval allows, from DTSTART
    std::function<bool(QDate)> day;
    std::function<bool(int)> time;  // by the second of the day
    std::optional<int> count;
};

const QDate kFirst(2024, 1, 1);
const QDate kLast(2025, 12, 31);

// The rule read plainly: DTSTART, then every time after it, a grain apart, that its interval and
// parts allow, up to COUNT.
QStringList plainReading(const WalkCase &c)
{
    QDateTime start =
        QDateTime::fromString(QString::fromLatin1(c.start), u"yyyyMMdd'T'HHmmss'Z'"_s);
    start.setTimeZone(QTimeZone::utc());
    // DTSTART is the first occurrence, whether the rule gives it or not.
    QStringList times{vtest::wallTime(start.toSecsSinceEpoch(), QTimeZone::utc())};
    for (QDate day = start.date(); day <= kLast; day = day.addDays(1)) {
        if (!c.day(day))
            continue;
        for (int second = start.time().msecsSinceStartOfDay() / 1000 % c.grain; second < 86400;
             second += c.grain) {
            const QDateTime time(day, QTime(0, 0).addSecs(second), QTimeZone::utc());
            const qint64 since = start.secsTo(time);
            if (since <= 0 || since % c.grain != 0 || since % c.phase != 0 || !c.time(second))
                continue;
            if (c.count && times.size() == *c.count)
                return times;
            times << vtest::wallTime(time.toSecsSinceEpoch(), QTimeZone::utc());
        }
    }
    return times;
}

bool hourIn(int second, std::initializer_list<int> hours)
{
    return std::find(hours.begin(), hours.end(), second / 3600) != hours.end();
}

TEST(RuleWalks, ListWhatAPlainReadingOfTheRuleGives)
{
    const std::vector<WalkCase> cases{
        {"20240101T090000Z", "FREQ=DAILY;BYMONTH=1,7;BYDAY=MO,FR;BYHOUR=9,17;BYMINUTE=0", 3600,
         3600,
         [](QDate d) {
             return (d.month() == 1 || d.month() == 7) &&
                    (d.dayOfWeek() == 1 || d.dayOfWeek() == 5);
         },
         [](int s) {
             return hourIn(s, {9, 17});
         },
         std::nullopt},
        {"20240206T090000Z", "FREQ=DAILY;COUNT=40;BYMONTH=2,3;BYDAY=TU", 86400, 86400,
         [](QDate d) { return d.month() >= 2 && d.month() <= 3 && d.dayOfWeek() == 2; },
         [](int) { return true; }, 40},
        {"20240106T010000Z", "FREQ=HOURLY;INTERVAL=5;BYDAY=SA", 3600, 5 * 3600,
         [](QDate d) { return d.dayOfWeek() == 6; }, [](int) { return true; }, std::nullopt},
        // Every five hours, those at 01:00, 06:00 or 11:00 on a Saturday (libical itself would
        // pass over the interval).
        {"20240106T010000Z", "FREQ=HOURLY;INTERVAL=5;BYDAY=SA;BYHOUR=1,6,11", 3600, 5 * 3600,
         [](QDate d) { return d.dayOfWeek() == 6; },
         [](int s) {
             return hourIn(s, {1, 6, 11});
         },
         std::nullopt},
        // Rules that name values of their own unit, from a DTSTART between them.
        {"20240106T030000Z", "FREQ=HOURLY;BYDAY=SA;BYHOUR=1,6,11", 3600, 3600,
         [](QDate d) { return d.dayOfWeek() == 6; },
         [](int s) {
             return hourIn(s, {1, 6, 11});
         },
         std::nullopt},
        {"20240101T093000Z", "FREQ=MINUTELY;BYDAY=MO;BYHOUR=9,18;BYMINUTE=24,45", 60, 60,
         [](QDate d) { return d.dayOfWeek() == 1; },
         [](int s) {
             return hourIn(s, {9, 18}) && (s / 60 % 60 == 24 || s / 60 % 60 == 45);
         },
         std::nullopt},
        {"20240101T090000Z", "FREQ=MINUTELY;INTERVAL=7;BYHOUR=9,10", 60, 7 * 60,
         [](QDate) { return true; },
         [](int s) {
             return hourIn(s, {9, 10});
         },
         std::nullopt},
        {"20240103T080000Z", "FREQ=MINUTELY;BYSECOND=0,30;BYHOUR=8;BYDAY=WE;COUNT=500", 30, 30,
         [](QDate d) { return d.dayOfWeek() == 3; }, [](int s) { return hourIn(s, {8}); }, 500},
        {"20240101T120000Z", "FREQ=SECONDLY;INTERVAL=13;BYMONTHDAY=1;BYHOUR=12;BYMINUTE=0", 1, 13,
         [](QDate d) { return d.day() == 1; },
         [](int s) { return hourIn(s, {12}) && s / 60 % 60 == 0; }, std::nullopt},
    };
    for (const WalkCase &c : cases) {
        SCOPED_TRACE(c.rule);
        const QByteArray text =
            vtest::calendarOf(QByteArray("BEGIN:VEVENT\nUID:walk@example.com\nDTSTART:") + c.start +
                              "\nRRULE:" + c.rule + "\nEND:VEVENT\n");
        const EventTable table = vtest::build(
            text, vtest::rangeOptions(QDateTime(kFirst, QTime(0, 0), QTimeZone::utc()),
                                      QDateTime(kLast, QTime(23, 59, 59), QTimeZone::utc())));
        const QStringList expected = plainReading(c);
        EXPECT_GT(expected.size(), 10);
        EXPECT_EQ(vtest::startTimes(table, QTimeZone::utc()), expected);
        EXPECT_TRUE(listNotes(table).isEmpty());
    }
}

}  // namespace
