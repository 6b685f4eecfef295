// How far series run: to the range's end, or for the ranges to the end of 2099 to a horizon set
// by today and by the file; and the limits that keep a hostile file's table bounded.

#include "calendar/series/recurrence_rule.h"
#include "calendar/series/series_reader.h"
#include "calendar/series/series_rows.h"
#include "calendar/table/date_range.h"
#include "calendar/table/table_builder.h"
#include "calendar/time/event_time.h"
#include "calendar/time/time_zones.h"

#include "test_support.h"

#include <atomic>
#include <cstdio>
#include <thread>

using namespace Qt::Literals::StringLiterals;
using namespace velloran;
using vtest::calendarOf;
using vtest::local;
using vtest::startTimes;

namespace {

QByteArray series(const QByteArray &lines)
{
    return "BEGIN:VEVENT\nUID:bounds@example.com\nSUMMARY:Series\n" + lines + "\nEND:VEVENT\n";
}

const QDateTime kNow = local(2024, 6, 15, 12, 0);

TableOptions preset(int number)
{
    const DateRange range = dateRangeForPreset(number, kNow);
    TableOptions options = vtest::rangeOptions(range.from, range.to);
    options.now = kNow;
    return options;
}

constexpr int kTodayUntilEnd = 2;
constexpr int kBeginUntilToday = 3;
constexpr int kBeginAndEnd = 4;

// Mondays 09:00-10:00 from 1 January 2024, without end.
const char *kMondays = "DTSTART:20240101T090000\nDTEND:20240101T100000\nRRULE:FREQ=WEEKLY";

TEST(SeriesHorizon, LaterOfAYearFromNowAndTheLastMomentWritten)
{
    const TableOptions month =
        vtest::rangeOptions(local(2024, 3, 1), local(2024, 3, 31, 23, 59, 59));
    const qint64 later = local(2030, 1, 1).toSecsSinceEpoch();
    EXPECT_EQ(seriesHorizon(month, later), month.dateTo.toSecsSinceEpoch());
    EXPECT_EQ(seriesHorizon(preset(kBeginAndEnd), 0), kNow.addYears(1).toSecsSinceEpoch());
    EXPECT_EQ(seriesHorizon(preset(kTodayUntilEnd), later), later);
    EXPECT_EQ(seriesHorizon(preset(kBeginUntilToday), later),
              local(2024, 6, 15, 23, 59, 59).toSecsSinceEpoch());
}

TEST(SeriesHorizon, SeriesWithoutEndStopThere)
{
    struct Case {
        const char *name;
        int preset;
        QByteArray text;
        QString first, last;
        int rows;
    };
    const QByteArray plainIn2026 =
        "BEGIN:VEVENT\nDTSTART:20260302T080000\nDTEND:20260302T100000\nEND:VEVENT\n";
    const std::vector<Case> cases{
        {"a year after now", kBeginAndEnd, calendarOf(series(kMondays)), u"2024-01-01 09:00"_s,
         u"2025-06-09 09:00"_s, 76},
        {"from today", kTodayUntilEnd, calendarOf(series(kMondays)), u"2024-06-17 09:00"_s,
         u"2025-06-09 09:00"_s, 52},
        {"up to today", kBeginUntilToday, calendarOf(series(kMondays)), u"2024-01-01 09:00"_s,
         u"2024-06-10 09:00"_s, 24},
        // The end of an event written later: 2 March 2026, 10:00, a Monday.
        {"to the last moment the file writes", kBeginAndEnd,
         calendarOf(series(kMondays) + plainIn2026), u"2024-01-01 09:00"_s, u"2026-03-02 09:00"_s,
         115},
        {"an RDATE counts as written", kBeginAndEnd,
         calendarOf(series("DTSTART:20240101T090000\nDTEND:20240101T100000\nRRULE:FREQ=WEEKLY\n"
                           "RDATE:20260302T093000")),
         u"2024-01-01 09:00"_s, u"2026-03-02 09:30"_s, 115},
        {"COUNT runs past the horizon", kBeginAndEnd,
         calendarOf(series("DTSTART:20240101T090000\nRRULE:FREQ=WEEKLY;COUNT=200")),
         u"2024-01-01 09:00"_s, u"2027-10-25 09:00"_s, 200},
        {"UNTIL runs past the horizon", kBeginAndEnd,
         calendarOf(series("DTSTART:20240101T090000\nRRULE:FREQ=YEARLY;UNTIL=20401231T000000Z")),
         u"2024-01-01 09:00"_s, u"2040-01-01 09:00"_s, 17},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const EventTable table = vtest::build(c.text, preset(c.preset));
        const QStringList starts = startTimes(table);
        EXPECT_EQ(table.rowCount(), c.rows);
        EXPECT_EQ(starts.value(0), c.first);
        EXPECT_TRUE(starts.contains(c.last));
        EXPECT_FALSE(table.isCut());
    }
}

// --- limits --------------------------------------------------------------------------------------

// RDATE values one minute apart from 1 March 2024 00:00 UTC, written as one line.
QByteArray manyDates(int count)
{
    QByteArray line = "RDATE:";
    line.reserve(qsizetype(count) * 17 + 8);
    QDate day(2024, 3, 1);
    char value[64];  // room for any int the format could print
    for (int i = 0, minute = 0; i < count; ++i, ++minute) {
        if (minute == 24 * 60) {
            minute = 0;
            day = day.addDays(1);
        }
        std::snprintf(value, sizeof value, "%s%04d%02d%02dT%02d%02d00Z", i ? "," : "", day.year(),
                      day.month(), day.day(), minute / 60, minute % 60);
        line += value;
    }
    return line;
}

// A series that would make more rows than a series may list is cut at the limit, in time order
// from its first occurrence, and says so.
TEST(SeriesLimits, ARunawaySeriesIsListedUpToTheLimit)
{
    const QByteArray dates = "DTSTART:20240301T000000\n" + manyDates(int(kMaxDatesPerSeries) + 1);
    struct Case {
        const char *name;
        QByteArray text;
        TableOptions options;
        bool exact;  // not when hours that the clocks skip give a moment twice
    };
    const std::vector<Case> cases{
        {"every second without end",
         calendarOf(series("DTSTART:20240301T000000\nRRULE:FREQ=SECONDLY")),
         vtest::rangeOptions(local(2024, 3, 1), local(2024, 3, 31, 23, 59, 59)), true},
        {"every hour, a huge COUNT",
         calendarOf(series("DTSTART:20240301T000000\nRRULE:FREQ=HOURLY;COUNT=2000000000")),
         vtest::wideOptions(), false},
        // libical holds COUNT in an int: 4294967297 would be 1 there, 3000000000 negative.
        {"every hour, a COUNT beyond what an int holds",
         calendarOf(series("DTSTART:20240301T000000\nRRULE:FREQ=HOURLY;COUNT=4294967297")),
         vtest::wideOptions(), false},
        {"every day, a COUNT of twenty digits",
         calendarOf(series("DTSTART:20240301T000000\n"
                           "RRULE:FREQ=DAILY;count= +00099999999999999999999;BYHOUR=9,17")),
         vtest::wideOptions(), true},
        {"every seven seconds to the horizon",
         calendarOf(series("DTSTART:20240301T000000\nRRULE:FREQ=SECONDLY;INTERVAL=7")),
         preset(kBeginAndEnd), true},
        {"more RDATEs than are read", calendarOf(series(dates)), vtest::wideOptions(), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const EventTable table = vtest::build(c.text, c.options);
        if (c.exact) {
            EXPECT_EQ(table.rowCount(), int(kMaxRowsPerSeries));
        }
        EXPECT_LE(table.rowCount(), int(kMaxRowsPerSeries));
        EXPECT_TRUE(table.isCut());
        EXPECT_FALSE(table.gaveUp());
        EXPECT_EQ(listNotes(table), QStringList{cutListNote()});
        EXPECT_EQ(startTimes(table).value(0), u"2024-03-01 00:00"_s);
        int unordered = 0;  // the first row that does not start after the one before
        for (int row = 1; row < table.rowCount() && !unordered; ++row) {
            if (!(table.keys(row - 1).start < table.keys(row).start))
                unordered = row;
        }
        EXPECT_EQ(unordered, 0);
        if (table.rowCount() > 0)
            EXPECT_EQ(table.keys(table.rowCount() - 1).lineNo, table.rowCount());
        else
            ADD_FAILURE() << "no rows";
    }
}

// Many series together stop at the limit of the whole table; the events around them are still
// listed.
TEST(SeriesLimits, AllSeriesTogetherAreListedUpToTheTableLimit)
{
    const size_t seriesCount = kMaxSeriesRows / kMaxRowsPerSeries + 1;
    const QByteArray full = series("DTSTART:20240301T000000\n" + manyDates(int(kMaxRowsPerSeries)));
    QByteArray body = "BEGIN:VEVENT\nSUMMARY:before\nDTSTART:20240302T090000\nEND:VEVENT\n";
    for (size_t i = 0; i < seriesCount; ++i)
        body += full;
    body += "BEGIN:VEVENT\nSUMMARY:after\nDTSTART:20240303T090000\nEND:VEVENT\n";
    const EventTable table = vtest::build(calendarOf(body), vtest::wideOptions());
    ASSERT_EQ(table.rowCount(), int(kMaxSeriesRows) + 2);
    EXPECT_TRUE(table.isCut());
    EXPECT_EQ(vtest::cell(table, 0, Summary), u"before"_s);
    EXPECT_EQ(vtest::cell(table, table.rowCount() - 1, Summary), u"after"_s);
}

// The same moment written again and again is one occurrence, and counts once against the limits:
// more RDATE values than a series reads, holding three moments, list those three.
TEST(SeriesLimits, RepeatedDatesCountOnce)
{
    const QByteArray three[] = {",20240305T090000Z", ",20240306T090000Z", ",20240307T090000Z"};
    QByteArray dates = "RDATE:20240305T090000Z";
    dates.reserve(qsizetype(kMaxDatesPerSeries + 1) * three[0].size() + 8);
    for (size_t i = 1; i <= kMaxDatesPerSeries; ++i)
        dates += three[i % 3];
    const EventTable table = vtest::build(calendarOf(series("DTSTART:20240304T090000Z\n" + dates)),
                                          vtest::wideOptions());
    EXPECT_EQ(table.rowCount(), 4);
    EXPECT_TRUE(listNotes(table).isEmpty());
}

// libical picks BYSETPOS from the days of each month or year; a rule whose positions all lie
// beyond the most days its parts give a month or year makes nothing, and is known to before
// libical would look for it month by month up to the year 20000.
TEST(SeriesLimits, PositionsBeyondEverySetAreNotLookedFor)
{
    TimeZones zones;
    const WrittenTime start{{QDate(2024, 3, 4), 9 * 3600}, TimeZones::kUtc, false};
    const char *beyond[] = {
        "FREQ=MONTHLY;BYSETPOS=366",
        "FREQ=MONTHLY;BYSETPOS=-366",
        "FREQ=MONTHLY;BYSETPOS=2",  // the day of DTSTART alone
        "FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=24,-24",
        "FREQ=MONTHLY;BYDAY=MO;BYSETPOS=6",
        "FREQ=MONTHLY;BYMONTH=2;BYDAY=SA,SU;BYSETPOS=10",
        "FREQ=MONTHLY;BYMONTHDAY=1,2;BYHOUR=9,17;BYSETPOS=3",
        "FREQ=MONTHLY;BYDAY=TU,WE,FR,SA;BYMONTHDAY=31;BYSETPOS=2",
        "FREQ=YEARLY;BYDAY=MO;BYMONTHDAY=-2;BYSETPOS=2",
        "FREQ=YEARLY;BYSETPOS=2",
        "FREQ=YEARLY;BYDAY=MO;BYSETPOS=54",
        "FREQ=YEARLY;BYMONTH=1,2;BYDAY=MO;BYSETPOS=-11",
        "FREQ=YEARLY;BYWEEKNO=1,2;BYDAY=MO,TU;BYSETPOS=5",
    };
    for (const char *rule : beyond) {
        SCOPED_TRACE(rule);
        EXPECT_FALSE(RecurrenceRule::parse(rule, start, zones, TimeZones::kUtc).has_value());
    }
    const char *reachable[] = {
        "FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=23",
        "FREQ=MONTHLY;BYDAY=MO;BYSETPOS=5,366",
        "FREQ=MONTHLY;BYMONTH=2;BYDAY=SA,SU;BYSETPOS=9",
        "FREQ=YEARLY;BYDAY=MO;BYSETPOS=-53",
        "FREQ=YEARLY;BYMONTH=1,2;BYDAY=MO;BYSETPOS=-9",
        "FREQ=YEARLY;BYWEEKNO=1,2;BYDAY=MO,TU;BYSETPOS=4",
        "FREQ=YEARLY;BYDAY=MO,TU,WE,TH,FR,SA,SU;BYSETPOS=366",
        // libical counts a day written twice twice: -2 is the 1st of the month.
        "FREQ=MONTHLY;BYMONTHDAY=1,1;BYSETPOS=-2",
    };
    for (const char *rule : reachable) {
        SCOPED_TRACE(rule);
        EXPECT_TRUE(RecurrenceRule::parse(rule, start, zones, TimeZones::kUtc).has_value());
    }
}

// Rules of seconds are walked only over the range, not a day beyond either end: so many of them
// neither run out of steps nor say the list was cut.
TEST(SeriesLimits, RulesOfSecondsAreWalkedOnlyOverTheRange)
{
    QByteArray before, after;
    for (int i = 0; i < 25; ++i) {
        before += series("DTSTART:20240304T000000\nRRULE:FREQ=SECONDLY");
        after += series("DTSTART:20240320T000000\nRRULE:FREQ=SECONDLY");
    }
    const EventTable minute =
        vtest::build(calendarOf(before),
                     vtest::rangeOptions(local(2024, 3, 5, 9, 0), local(2024, 3, 5, 9, 0, 59)));
    EXPECT_EQ(minute.rowCount(), 25 * 60);
    EXPECT_FALSE(minute.isCut());

    const EventTable earlier = vtest::build(
        calendarOf(after), vtest::rangeOptions(local(2024, 3, 1), local(2024, 3, 19, 23, 59, 59)));
    EXPECT_EQ(earlier.rowCount(), 0);
    EXPECT_FALSE(earlier.isCut());
}

// Rules that cannot be read, or whose parts never meet, leave the series its DTSTART; nothing
// breaks and nothing hangs.
TEST(SeriesLimits, BadOrBarrenRulesLeaveTheStart)
{
    const char *rules[] = {
        "RRULE:",
        "RRULE:garbage",
        "RRULE:FREQ=FORTNIGHTLY",
        "RRULE:FREQ=DAILY;INTERVAL=0",
        "RRULE:FREQ=DAILY;INTERVAL=-3",
        "RRULE:FREQ=WEEKLY;BYDAY=XX",
        "RRULE:FREQ=MONTHLY;BYMONTHDAY=40",
        "RRULE:FREQ=DAILY;BYSETPOS=0",
        "RRULE:FREQ=DAILY;UNTIL=notadate",
        "RRULE:RSCALE=CHINESE;FREQ=YEARLY",
        "RRULE:FREQ=SECONDLY;BYMONTH=2;BYMONTHDAY=30",
        "RRULE:FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=30",
        "RRULE:FREQ=MINUTELY;BYMONTH=2;BYMONTHDAY=31;BYHOUR=25",
        "RRULE:FREQ=DAILY;COUNT=0",
        "RRULE:FREQ=YEARLY;BYWEEKNO=60;BYDAY=MO",
        "RRULE:FREQ=YEARLY;BYYEARDAY=400",
        "RRULE:FREQ=DAILY;BYHOUR=99;BYMINUTE=99;BYSECOND=99",
        "RRULE:FREQ=MONTHLY;BYSETPOS=366",
        "RRULE:FREQ=MONTHLY;BYSETPOS=-366",
        "RRULE:FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=24",
        "RRULE:FREQ=YEARLY;BYDAY=MO;BYSETPOS=54,-54",
        "RRULE:FREQ=DAILY;UNTIL=00000301",
        "RRULE:FREQ=DAILY;COUNT=-3000000000",
    };
    for (const TableOptions &options :
         {vtest::rangeOptions(local(2024, 3, 1), local(2024, 3, 31, 23, 59, 59)),
          preset(kBeginAndEnd)}) {
        for (const char *rule : rules) {
            SCOPED_TRACE(rule);
            const QByteArray lines =
                QByteArray("DTSTART:20240301T090000\nDTEND:20240301T100000\n") + rule;
            const EventTable table = vtest::build(calendarOf(series(lines)), options);
            EXPECT_EQ(table.rowCount(), 1);
            EXPECT_EQ(startTimes(table).value(0), u"2024-03-01 09:00"_s);
            EXPECT_EQ(vtest::cell(table, 0, Hours), u"1.00"_s);
        }
    }
}

// A rule with COUNT is made from its start: one that starts long before the range runs out of
// steps before it reaches it, and the list says it was cut.
TEST(SeriesLimits, ACountedRuleFarBeforeTheRangeIsCut)
{
    const EventTable table = vtest::build(
        calendarOf(series("DTSTART:20000101T000000\nRRULE:FREQ=MINUTELY;COUNT=100000000")),
        vtest::rangeOptions(local(2024, 3, 1), local(2024, 3, 31, 23, 59, 59)));
    EXPECT_TRUE(table.isCut());
    EXPECT_EQ(table.rowCount(), 0);
}

// A rule whose parts never meet stops looking after so many tries and says so, apart from a list
// cut for too many occurrences; the series after it is still listed whole. Every other minute
// from 09:00 never falls on minute 1. Rules that name no day (30 February, also by DTSTART's day)
// are known to make nothing and are not searched at all.
TEST(SeriesLimits, ARuleThatStopsLookingSaysSo)
{
    struct Case {
        const char *lines;
        bool searched;
    };
    const Case cases[] = {
        {"DTSTART:20240304T090000\n"
         "RRULE:FREQ=MINUTELY;INTERVAL=2;BYMINUTE=1;UNTIL=20250101T000000",
         true},
        {"DTSTART:20240304T090000\nRRULE:FREQ=SECONDLY;BYMONTH=2;BYMONTHDAY=30", false},
        {"DTSTART:20240304T090000\nRRULE:FREQ=YEARLY;BYMONTH=2,4;BYMONTHDAY=31,-31", false},
        {"DTSTART:20240130T090000\nRRULE:FREQ=MONTHLY;BYMONTH=2", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.lines);
        const EventTable table = vtest::build(calendarOf(series(c.lines) + series(kMondays)),
                                              vtest::dayRange({2024, 1, 1}, {2024, 12, 31}));
        EXPECT_EQ(table.rowCount(), 1 + 53);
        EXPECT_FALSE(table.isCut());
        EXPECT_EQ(table.gaveUp(), c.searched);
        EXPECT_EQ(listNotes(table), c.searched ? QStringList{gaveUpNote()} : QStringList());
    }
    EXPECT_TRUE(gaveUpNote().contains(u"stops looking after trying 20,000 times"_s))
        << gaveUpNote().toStdString();
}

// Tries that lead to occurrences do not use up the table's tries: minutes 24 and 45 of every
// hour, made minute by minute, try 58 times for every two occurrences: in half a year, far more
// than the table's tries.
TEST(SeriesLimits, ARuleThatPicksFewOfItsTimesIsListedWhole)
{
    const EventTable table = vtest::build(
        calendarOf(series("DTSTART:20240101T002400Z\nRRULE:FREQ=MINUTELY;BYMINUTE=24,45")),
        vtest::rangeOptions(QDateTime(QDate(2024, 1, 1), QTime(0, 0), QTimeZone::utc()),
                            QDateTime(QDate(2024, 6, 30), QTime(23, 59, 59), QTimeZone::utc())));
    EXPECT_EQ(table.rowCount(), 182 * 24 * 2);
    EXPECT_TRUE(listNotes(table).isEmpty());
}

// Keeps every core of the machine busy while it lives.
class BusyCores {
public:
    BusyCores()
    {
        for (unsigned i = 0; i < std::max(2U, std::thread::hardware_concurrency()); ++i)
            m_threads.emplace_back([this] {
                while (!m_stop.load(std::memory_order_relaxed)) {
                }
            });
    }
    ~BusyCores()
    {
        m_stop = true;
        for (std::thread &thread : m_threads)
            thread.join();
    }

private:
    std::atomic<bool> m_stop{false};
    std::vector<std::thread> m_threads;
};

// What a file lists does not depend on how busy the machine is: a rule made minute by minute
// whose parts meet once a year lists each of its occurrences, with the cores busy too.
TEST(SeriesLimits, ARuleWhosePartsSeldomMeetListsTheSameOnABusyMachine)
{
    const QByteArray text =
        calendarOf(series("DTSTART:20240101T090000\nDTEND:20240101T100000\n"
                          "RRULE:FREQ=MINUTELY;BYMONTH=3;BYMONTHDAY=1;BYHOUR=9;BYMINUTE=0;"
                          "UNTIL=20401231T235959"));
    // DTSTART, then 1 March 09:00 of each year from 2024 to 2040.
    QStringList expected{u"2024-01-01 09:00"_s};
    for (int year = 2024; year <= 2040; ++year)
        expected.append(QStringLiteral("%1-03-01 09:00").arg(year));
    const EventTable quiet = vtest::build(text, vtest::wideOptions());
    EXPECT_EQ(startTimes(quiet), expected);
    EXPECT_TRUE(listNotes(quiet).isEmpty());

    QStringList busyStarts, busyNotes;
    {
        const BusyCores busy;
        const EventTable table = vtest::build(text, vtest::wideOptions());
        busyStarts = startTimes(table);
        busyNotes = listNotes(table);
    }
    EXPECT_EQ(busyStarts, expected);
    EXPECT_TRUE(busyNotes.isEmpty());
}

}  // namespace
