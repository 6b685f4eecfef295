// Repeating events in the table: overrides (RECURRENCE-ID, RANGE=THISANDFUTURE), EXDATE and RDATE
// in their written forms, file order and "Line No", and the list without expansion.

#include "calendar/table/table_builder.h"

#include "test_support.h"

using namespace Qt::Literals::StringLiterals;
using namespace velloran;
using vtest::calendarOf;
using vtest::columnTexts;
using vtest::endTimes;
using vtest::local;
using vtest::startTimes;

namespace {

// Both range ends are used by most tests. The stand-up has six Monday occurrences (26 Feb; 4, 11,
// 18 and 25 Mar; 1 Apr), so a range from this date to kMarch31 holds the middle four unless an
// override moves one across an end.
const QDate kMarch1(2024, 3, 1);
const QDate kMarch31(2024, 3, 31);

// Mondays 09:00-09:30 in Berlin from 26 February to 1 April 2024, six in all.
const QByteArray kStandUp =
    "BEGIN:VEVENT\nUID:standup@example.com\nSUMMARY:Stand-up\n"
    "DTSTART;TZID=Europe/Berlin:20240226T090000\nDTEND;TZID=Europe/Berlin:20240226T093000\n"
    "RRULE:FREQ=WEEKLY;COUNT=6\nEND:VEVENT\n";

// Builds an override VEVENT with the stand-up's UID, so it pairs with kStandUp. The caller passes
// the whole RECURRENCE-ID line, parameters included, so each test can vary the form. Summary is
// pasted raw, which lets a caller append further properties after a newline, as the
// STATUS:CANCELLED case does.
QByteArray standUpOverride(const char *recurrenceId, const char *start, const char *end,
                           const char *summary = "Stand-up (moved)")
{
    // start and end are Berlin wall times in basic format; a missing newline in any argument would
    // merge properties.
    return QByteArray("BEGIN:VEVENT\nUID:standup@example.com\n") + recurrenceId +
           "\nSUMMARY:" + summary + "\nDTSTART;TZID=Europe/Berlin:" + start +
           "\nDTEND;TZID=Europe/Berlin:" + end + "\nEND:VEVENT\n";
}

// Each form names the 11 March 09:00 Berlin occurrence. The expected rows drop it and show the
// override's 12 March 14:00 to 15:00 instead, with the override's own summary and length.
TEST(SeriesOverrides, ReplaceTheOccurrenceTheyNameInAnyWrittenForm)
{
    // 11 March 09:00 in Berlin is 08:00 UTC and 04:00 in New York (on summer time already).
    const char *forms[] = {
        "RECURRENCE-ID;TZID=Europe/Berlin:20240311T090000",
        "RECURRENCE-ID:20240311T080000Z",
        "RECURRENCE-ID;TZID=America/New_York:20240311T040000",
        "RECURRENCE-ID;TZID=W. Europe Standard Time:20240311T090000",
        "RECURRENCE-ID;VALUE=DATE:20240311",
        "RECURRENCE-ID:20240311T090000",  // floating: local time, which is Berlin's
    };
    for (const char *form : forms) {
        // Tags each failure with the RECURRENCE-ID form under test, since all six share the same
        // expectations.
        SCOPED_TRACE(form);
        const QByteArray moved = standUpOverride(form, "20240312T140000", "20240312T150000");
        // The series is written both before and after the override, and both orders must give the
        // same table.
        for (const QByteArray &text :
             {calendarOf(kStandUp + moved), calendarOf(moved + kStandUp)}) {
            const EventTable table = vtest::build(text, vtest::dayRange(kMarch1, kMarch31));
            // 26 February and 1 April fall outside March, leaving four rows. The override's row
            // takes the second place, the one the 11 March occurrence held.
            EXPECT_EQ(startTimes(table),
                      (QStringList{u"2024-03-04 09:00"_s, u"2024-03-12 14:00"_s,
                                   u"2024-03-18 09:00"_s, u"2024-03-25 09:00"_s}));
            EXPECT_EQ(endTimes(table), (QStringList{u"2024-03-04 09:30"_s, u"2024-03-12 15:00"_s,
                                                    u"2024-03-18 09:30"_s, u"2024-03-25 09:30"_s}));
            EXPECT_EQ(
                columnTexts(table, Summary),
                (QStringList{u"Stand-up"_s, u"Stand-up (moved)"_s, u"Stand-up"_s, u"Stand-up"_s}));
            // Hours is the length with two decimals: 09:00 to 09:30 gives 0.50, 14:00 to 15:00
            // gives 1.00.
            EXPECT_EQ(columnTexts(table, Hours),
                      (QStringList{u"0.50"_s, u"1.00"_s, u"0.50"_s, u"0.50"_s}));
        }
    }
}

// The override's own start decides the range test; it stands where its occurrence would.
TEST(SeriesOverrides, MoveOccurrencesIntoAndOutOfTheRange)
{
    // Three overrides: 26 Feb moves into March, 11 Mar moves past 18 Mar, and 25 Mar moves into
    // April.
    const QByteArray text =
        calendarOf(kStandUp +
                   standUpOverride("RECURRENCE-ID;TZID=Europe/Berlin:20240226T090000",
                                   "20240301T100000", "20240301T110000", "into March") +
                   standUpOverride("RECURRENCE-ID;TZID=Europe/Berlin:20240311T090000",
                                   "20240319T100000", "20240319T110000", "after the next one") +
                   standUpOverride("RECURRENCE-ID;TZID=Europe/Berlin:20240325T090000",
                                   "20240402T100000", "20240402T110000", "into April"));

    const EventTable march = vtest::build(text, vtest::dayRange(kMarch1, kMarch31));
    // The 19 March row comes before 18 March because each override keeps its occurrence's place,
    // not its own time. 26 Feb at 1 March is in range, and 25 March, now 2 April, is out.
    EXPECT_EQ(startTimes(march), (QStringList{u"2024-03-01 10:00"_s, u"2024-03-04 09:00"_s,
                                              u"2024-03-19 10:00"_s, u"2024-03-18 09:00"_s}));
    EXPECT_EQ(columnTexts(march, Summary), (QStringList{u"into March"_s, u"Stand-up"_s,
                                                        u"after the next one"_s, u"Stand-up"_s}));
    // Line No counts the listed rows, zero-padded to four digits.
    EXPECT_EQ(columnTexts(march, LineNo),
              (QStringList{u"0001"_s, u"0002"_s, u"0003"_s, u"0004"_s}));

    const EventTable february =
        vtest::build(text, vtest::dayRange(QDate(2024, 2, 1), QDate(2024, 2, 29)));
    // February's only occurrence, 26 Feb, was moved into March, so nothing is left.
    EXPECT_EQ(february.rowCount(), 0);

    const EventTable april =
        vtest::build(text, vtest::dayRange(QDate(2024, 4, 1), QDate(2024, 4, 30)));
    // 2 April precedes 1 April because that override holds the 25 March place in the series.
    EXPECT_EQ(startTimes(april), (QStringList{u"2024-04-02 10:00"_s, u"2024-04-01 09:00"_s}));
    EXPECT_EQ(columnTexts(april, Summary), (QStringList{u"into April"_s, u"Stand-up"_s}));
}

// Without its series, or naming no occurrence of it, an override is an event like any other, in
// its own place in the file. Nothing is filtered on STATUS.
TEST(SeriesOverrides, WithoutTheirOccurrenceTheyAreEventsOnTheirOwn)
{
    // This first event carries a RECURRENCE-ID but a UID that no series in the file has, so it is
    // listed on its own at its DTSTART. 08:00Z on 6 March shows as 09:00 local time. The 12 March
    // override names a Tuesday, which no occurrence has.
    const QByteArray text = calendarOf(
        "BEGIN:VEVENT\nUID:elsewhere@example.com\nRECURRENCE-ID:20240305T080000Z\n"
        "SUMMARY:series not in the file\nDTSTART:20240306T080000Z\nEND:VEVENT\n" +
        kStandUp +
        standUpOverride("RECURRENCE-ID;TZID=Europe/Berlin:20240312T090000", "20240313T090000",
                        "20240313T100000", "names a Tuesday") +
        standUpOverride("RECURRENCE-ID;TZID=Europe/Berlin:20240318T090000", "20240318T090000",
                        "20240318T093000", "cancelled\nSTATUS:CANCELLED"));
    const EventTable table = vtest::build(text, vtest::dayRange(kMarch1, kMarch31));
    // The cancelled override still replaces 18 March, and the unmatched Tuesday override is listed
    // last, at its place in the file.
    EXPECT_EQ(columnTexts(table, Summary),
              (QStringList{u"series not in the file"_s, u"Stand-up"_s, u"Stand-up"_s,
                           u"cancelled"_s, u"Stand-up"_s, u"names a Tuesday"_s}));
    EXPECT_EQ(startTimes(table),
              (QStringList{u"2024-03-06 09:00"_s, u"2024-03-04 09:00"_s, u"2024-03-11 09:00"_s,
                           u"2024-03-18 09:00"_s, u"2024-03-25 09:00"_s, u"2024-03-13 09:00"_s}));
}

// RANGE=THISANDFUTURE: the override's shift from the occurrence it names, its length and its
// texts hold for that occurrence and every later one, until another override says otherwise.
TEST(SeriesOverrides, ThisAndFutureMovesTheLaterOccurrencesToo)
{
    // Shifts 11 March by +1 hour and makes it an hour long, for that occurrence and all later
    // ones.
    const QByteArray later =
        standUpOverride("RECURRENCE-ID;RANGE=THISANDFUTURE;TZID=Europe/Berlin:20240311T090000",
                        "20240311T100000", "20240311T110000", "Stand-up, later and longer");
    // A plain override on 25 March beats the THISANDFUTURE shift for that one occurrence; 1 April
    // still follows the shift.
    const QByteArray single = standUpOverride("RECURRENCE-ID;TZID=Europe/Berlin:20240325T090000",
                                              "20240326T140000", "20240326T141500", "one-off");
    const EventTable table = vtest::build(calendarOf(kStandUp + later + single),
                                          vtest::dayRange(QDate(2024, 2, 1), QDate(2024, 4, 30)));
    // 26 Feb and 4 Mar come before the named occurrence and are unchanged. 11 and 18 Mar and 1 Apr
    // move to 10:00, and 25 Mar becomes the one-off on 26 Mar at 14:00.
    EXPECT_EQ(startTimes(table),
              (QStringList{u"2024-02-26 09:00"_s, u"2024-03-04 09:00"_s, u"2024-03-11 10:00"_s,
                           u"2024-03-18 10:00"_s, u"2024-03-26 14:00"_s, u"2024-04-01 10:00"_s}));
    // 14:00 to 14:15 gives 0.25; the shifted rows take the override's one hour.
    EXPECT_EQ(columnTexts(table, Hours),
              (QStringList{u"0.50"_s, u"0.50"_s, u"1.00"_s, u"1.00"_s, u"0.25"_s, u"1.00"_s}));
    EXPECT_EQ(columnTexts(table, Summary),
              (QStringList{u"Stand-up"_s, u"Stand-up"_s, u"Stand-up, later and longer"_s,
                           u"Stand-up, later and longer"_s, u"one-off"_s,
                           u"Stand-up, later and longer"_s}));

    // A shift by days carries occurrences across the range's ends: 18 March moves out of a range
    // that starts on the 19th, 1 April into one that ends on 31 March.
    const QByteArray dayLater =
        standUpOverride("RECURRENCE-ID;RANGE=THISANDFUTURE;TZID=Europe/Berlin:20240311T090000",
                        "20240312T090000", "20240312T093000", "Tuesdays");
    // Shifts 11 March and later occurrences back by one day.
    const QByteArray dayEarlier =
        standUpOverride("RECURRENCE-ID;RANGE=THISANDFUTURE;TZID=Europe/Berlin:20240311T090000",
                        "20240310T090000", "20240310T093000", "Sundays");
    // With a +1 day shift: 11→12 Mar and 18→19 Mar fall before and on the range start, 25→26 Mar
    // is in, and 1→2 Apr is past 31 March. Only the 19th and 26th remain.
    EXPECT_EQ(startTimes(vtest::build(calendarOf(kStandUp + dayLater),
                                      vtest::dayRange(QDate(2024, 3, 19), kMarch31))),
              (QStringList{u"2024-03-19 09:00"_s, u"2024-03-26 09:00"_s}));
    // With a −1 day shift: 11→10 and 18→17 fall before the 18th, while 25→24 and 1 Apr→31 Mar land
    // inside.
    EXPECT_EQ(startTimes(vtest::build(calendarOf(kStandUp + dayEarlier),
                                      vtest::dayRange(QDate(2024, 3, 18), kMarch31))),
              (QStringList{u"2024-03-24 09:00"_s, u"2024-03-31 09:00"_s}));
}

// The shift is the one on the series' wall clock: an override that moves a 09:00 occurrence
// across the change to summer time to 09:00 a week later moves the later ones to 09:00 too.
TEST(SeriesOverrides, ThisAndFutureShiftsOnTheWallClock)
{
    // 25 Mar 09:00 CET (08:00Z) moves to 2 Apr 09:00 CEST (07:00Z), eight days on the wall clock.
    // Shifting 1 April by the elapsed 8 days minus an hour would give 08:00 on 9 April; the
    // expected 09:00 shows the shift is applied on the wall clock.
    const QByteArray nextWeek =
        standUpOverride("RECURRENCE-ID;RANGE=THISANDFUTURE;TZID=Europe/Berlin:20240325T090000",
                        "20240402T090000", "20240402T093000", "Tuesdays from April");
    const EventTable table = vtest::build(calendarOf(kStandUp + nextWeek),
                                          vtest::dayRange(QDate(2024, 3, 18), QDate(2024, 4, 30)));
    EXPECT_EQ(startTimes(table),
              (QStringList{u"2024-03-18 09:00"_s, u"2024-04-02 09:00"_s, u"2024-04-09 09:00"_s}));
    // The length stays 30 minutes on both sides of the 31 March change.
    EXPECT_EQ(endTimes(table),
              (QStringList{u"2024-03-18 09:30"_s, u"2024-04-02 09:30"_s, u"2024-04-09 09:30"_s}));
}

// --- EXDATE and RDATE
// -----------------------------------------------------------------------------

struct DatesCase {
    // Shown by SCOPED_TRACE to tell the cases apart.
    const char *name;
    // Pasted between DTEND and END:VEVENT, so it may hold several newline-separated properties.
    const char *lines;
    // Expected starts as local wall times, in row order.
    QStringList starts;
    // Empty means each end is computed as start plus 3600 seconds, which suits every case whose
    // rows last an hour.
    QStringList ends = {};  // empty: each an hour after its start
};

// A daily 09:00-10:00 in Berlin, 4 to 8 March 2024, with the given lines.
void expectDaily(const std::vector<DatesCase> &cases)
{
    for (const DatesCase &c : cases) {
        SCOPED_TRACE(c.name);
        // The base event is 4 March 09:00 to 10:00 Berlin; only c.lines adds RRULE, EXDATE or
        // RDATE.
        const EventTable table = vtest::build(
            calendarOf(QByteArray("BEGIN:VEVENT\nUID:daily@example.com\nSUMMARY:Daily\n"
                                  "DTSTART;TZID=Europe/Berlin:20240304T090000\n"
                                  "DTEND;TZID=Europe/Berlin:20240304T100000\n") +
                       c.lines + "\nEND:VEVENT\n"),
            vtest::dayRange(kMarch1, kMarch31));
        EXPECT_EQ(startTimes(table), c.starts);
        QStringList ends = c.ends;
        if (ends.isEmpty()) {
            // Parses each expected start as local time, adds an hour in seconds and formats it
            // with vtest::wallTime, the form endTimes is compared in.
            for (const QString &start : c.starts)
                ends << vtest::wallTime(QDateTime::fromString(start, u"yyyy-MM-dd HH:mm"_s)
                                            .addSecs(3600)
                                            .toSecsSinceEpoch());
        }
        EXPECT_EQ(endTimes(table), ends);
    }
}

TEST(SeriesDates, ExdateForms)
{
    // COUNT=5 gives 4 to 8 March at 09:00.
    const char *rule = "RRULE:FREQ=DAILY;COUNT=5\n";
    const QStringList withoutTheFifth{u"2024-03-04 09:00"_s, u"2024-03-06 09:00"_s,
                                      u"2024-03-07 09:00"_s, u"2024-03-08 09:00"_s};
    const QStringList all{u"2024-03-04 09:00"_s, u"2024-03-05 09:00"_s, u"2024-03-06 09:00"_s,
                          u"2024-03-07 09:00"_s, u"2024-03-08 09:00"_s};
    auto lines = [&](const char *exdates) { return QByteArray(rule) + exdates; };
    // One EXDATE line listing two times removes 5 and 7 March.
    const QByteArray list = lines("EXDATE;TZID=Europe/Berlin:20240305T090000,20240307T090000");
    const QByteArray twoLines = lines(
        "EXDATE;TZID=Europe/Berlin:20240305T090000\n"
        "EXDATE;TZID=Europe/Berlin:20240307T090000");
    // 08:00Z is 09:00 in Berlin in March (UTC+1), so this names 5 March.
    const QByteArray utc = lines("EXDATE:20240305T080000Z");
    // New York is still on UTC−5 on 5 March, so 03:00 there is 08:00Z, the same moment.
    const QByteArray otherZone = lines("EXDATE;TZID=America/New_York:20240305T030000");
    // A date with no time removes whatever occurrence falls on that day.
    const QByteArray date = lines("EXDATE;VALUE=DATE:20240305");
    const QByteArray floating = lines("EXDATE:20240305T090000");
    // Excluding DTSTART itself drops the first row, hence all.mid(1).
    const QByteArray start = lines("EXDATE;TZID=Europe/Berlin:20240304T090000");
    // 10:00 matches no 09:00 occurrence, so nothing is removed.
    const QByteArray wrongTime = lines("EXDATE;TZID=Europe/Berlin:20240305T100000");
    // The RDATE adds 9 March and the EXDATE at the same moment removes it again, leaving the five
    // rule occurrences.
    const QByteArray rdateLeftOut = lines(
        "RDATE;TZID=Europe/Berlin:20240309T090000\n"
        "EXDATE;TZID=Europe/Berlin:20240309T090000");
    expectDaily({
        {"a list",
         list.constData(),
         {u"2024-03-04 09:00"_s, u"2024-03-06 09:00"_s, u"2024-03-08 09:00"_s}},
        {"several lines",
         twoLines.constData(),
         {u"2024-03-04 09:00"_s, u"2024-03-06 09:00"_s, u"2024-03-08 09:00"_s}},
        {"in UTC", utc.constData(), withoutTheFifth},
        {"in another zone, the same moment", otherZone.constData(), withoutTheFifth},
        {"a date leaves out that day", date.constData(), withoutTheFifth},
        {"floating, local time", floating.constData(), withoutTheFifth},
        {"the start itself", start.constData(), all.mid(1)},
        {"a time no occurrence has", wrongTime.constData(), all},
        {"an RDATE left out", rdateLeftOut.constData(), all},
    });
}

TEST(SeriesDates, RdateForms)
{
    // COUNT=2 gives 4 and 5 March; every case adds to this pair.
    const char *rule = "RRULE:FREQ=DAILY;COUNT=2\n";
    auto lines = [&](const char *rdates) { return QByteArray(rule) + rdates; };
    const QByteArray one = lines("RDATE;TZID=Europe/Berlin:20240307T140000");
    // 13:00Z is 14:00 in Berlin on 7 March.
    const QByteArray utc = lines("RDATE:20240307T130000Z");
    // Written 8 March before 7 March; rows still come out in time order.
    const QByteArray list = lines("RDATE;TZID=Europe/Berlin:20240308T140000,20240307T140000");
    const QByteArray twoLines = lines(
        "RDATE;TZID=Europe/Berlin:20240307T140000\n"
        "RDATE;TZID=Europe/Berlin:20240308T140000");
    // Both dates equal existing occurrences (5 March from the rule, 4 March the start), so no row
    // is doubled.
    const QByteArray twice = lines("RDATE;TZID=Europe/Berlin:20240305T090000,20240304T090000");
    // First period 13:00Z to 16:00Z is 14:00 to 17:00 Berlin, three hours; the second is a start
    // plus PT15M, ending 14:15. Ends are given explicitly because they are not one hour.
    const QByteArray period =
        lines("RDATE;VALUE=PERIOD:20240307T130000Z/20240307T160000Z,20240308T130000Z/PT15M");
    // No RRULE: the RDATE adds a second row beside the DTSTART.
    const QByteArray withoutRule = "RDATE;TZID=Europe/Berlin:20240307T140000";
    const QStringList daily{u"2024-03-04 09:00"_s, u"2024-03-05 09:00"_s};
    expectDaily({
        {"a date-time with TZID", one.constData(), daily + QStringList{u"2024-03-07 14:00"_s}},
        {"in UTC", utc.constData(), daily + QStringList{u"2024-03-07 14:00"_s}},
        {"a list, in time order whatever its order", list.constData(),
         daily + QStringList{u"2024-03-07 14:00"_s, u"2024-03-08 14:00"_s}},
        {"several lines", twoLines.constData(),
         daily + QStringList{u"2024-03-07 14:00"_s, u"2024-03-08 14:00"_s}},
        {"the rule's own occurrences and the start are listed once", twice.constData(), daily},
        {"periods keep their own length",
         period.constData(),
         daily + QStringList{u"2024-03-07 14:00"_s, u"2024-03-08 14:00"_s},
         {u"2024-03-04 10:00"_s, u"2024-03-05 10:00"_s, u"2024-03-07 17:00"_s,
          u"2024-03-08 14:15"_s}},
        {"without a rule", withoutRule.constData(), {u"2024-03-04 09:00"_s, u"2024-03-07 14:00"_s}},
    });
}

// An all-day series keeps its number of days; a date RDATE or EXDATE names a day.
TEST(SeriesDates, AllDayRdateAndExdate)
{
    // Two-day event weekly from 4 March: 4, 11, 18 and 25. EXDATE removes 11 March; RDATE adds 14
    // March, which keeps the two days and ends on the 16th.
    const EventTable table =
        vtest::build(calendarOf("BEGIN:VEVENT\nUID:fair@example.com\nSUMMARY:Trade fair\n"
                                "DTSTART;VALUE=DATE:20240304\nDTEND;VALUE=DATE:20240306\n"
                                "RRULE:FREQ=WEEKLY;COUNT=4\nEXDATE;VALUE=DATE:20240311\n"
                                "RDATE;VALUE=DATE:20240314\nEND:VEVENT\n"),
                     vtest::dayRange(kMarch1, QDate(2024, 4, 30)));
    EXPECT_EQ(
        columnTexts(table, FromDate),
        (QStringList{vtest::longDate(QDate(2024, 3, 4)), vtest::longDate(QDate(2024, 3, 14)),
                     vtest::longDate(QDate(2024, 3, 18)), vtest::longDate(QDate(2024, 3, 25))}));
    EXPECT_EQ(
        columnTexts(table, ToDate),
        (QStringList{vtest::longDate(QDate(2024, 3, 6)), vtest::longDate(QDate(2024, 3, 16)),
                     vtest::longDate(QDate(2024, 3, 20)), vtest::longDate(QDate(2024, 3, 27))}));
    // Two whole days give 48.00 hours for every row, the added one included.
    EXPECT_EQ(columnTexts(table, Hours),
              (QStringList{u"48.00"_s, u"48.00"_s, u"48.00"_s, u"48.00"_s}));
}

// A date written with a stray "Z" after its digits (a contacts-birthday export) is that date.
TEST(SeriesDates, DatesWithAStrayLetterAreTheirDays)
{
    // Yearly from 10 Dec 2023 gives 2023, 2024 and 2025. The EXDATE removes 10 Dec 2024 and the
    // RDATE adds 15 Dec 2024, both read as dates despite the trailing Z.
    const EventTable table =
        vtest::build(calendarOf("BEGIN:VEVENT\nUID:birthday@example.com\nSUMMARY:Birthday\n"
                                "DTSTART;VALUE=DATE:20231210\nRRULE:FREQ=YEARLY;COUNT=3\n"
                                "RDATE:20241215Z\nEXDATE:20241210Z\nEND:VEVENT\n"),
                     vtest::dayRange(QDate(2023, 1, 1), QDate(2025, 12, 31)));
    EXPECT_EQ(columnTexts(table, FromDate), (QStringList{vtest::longDate(QDate(2023, 12, 10)),
                                                         vtest::longDate(QDate(2024, 12, 15)),
                                                         vtest::longDate(QDate(2025, 12, 10))}));
}

// --- order and numbering
// --------------------------------------------------------------------------

const QByteArray kMixedFile =
    "BEGIN:VEVENT\nSUMMARY:first in the file\nDTSTART:20240320T080000\nEND:VEVENT\n" +
    standUpOverride("RECURRENCE-ID;TZID=Europe/Berlin:20240318T090000", "20240318T120000",
                    "20240318T123000", "moved") +
    "BEGIN:VEVENT\nSUMMARY:second\nDTSTART:20240302T080000\nEND:VEVENT\n" + kStandUp +
    "BEGIN:VEVENT\nSUMMARY:last\nDTSTART:20240301T080000\nEND:VEVENT\n";

// A series' occurrences stand where the series stands, in time order, each override in place of
// its occurrence; "Line No" counts the listed rows.
TEST(SeriesOrder, OccurrencesWhereTheSeriesStandsInTimeOrder)
{
    const EventTable table =
        vtest::build(calendarOf(kMixedFile), vtest::dayRange(kMarch1, kMarch31));
    // Events keep their file order, but the override at file position two lists no row of its own.
    // "moved" stands in the 18 March place inside the series, which sits where kStandUp is in the
    // file.
    EXPECT_EQ(columnTexts(table, Summary),
              (QStringList{u"first in the file"_s, u"second"_s, u"Stand-up"_s, u"Stand-up"_s,
                           u"moved"_s, u"Stand-up"_s, u"last"_s}));
    // 20 March comes first although it is the latest time, since ordering by time holds only
    // within the series.
    EXPECT_EQ(startTimes(table),
              (QStringList{u"2024-03-20 08:00"_s, u"2024-03-02 08:00"_s, u"2024-03-04 09:00"_s,
                           u"2024-03-11 09:00"_s, u"2024-03-18 12:00"_s, u"2024-03-25 09:00"_s,
                           u"2024-03-01 08:00"_s}));
    EXPECT_EQ(columnTexts(table, LineNo), (QStringList{u"0001"_s, u"0002"_s, u"0003"_s, u"0004"_s,
                                                       u"0005"_s, u"0006"_s, u"0007"_s}));
    // The key's lineNo matches the row's one-based position, the number the Line No column shows.
    for (int row = 0; row < table.rowCount(); ++row)
        EXPECT_EQ(table.keys(row).lineNo, row + 1);
}

// Without expansion each VEVENT is one row at its own DTSTART, overrides included, and the range
// tests that start alone.
TEST(SeriesOrder, WithoutExpansionEachEventOnceAsWritten)
{
    TableOptions options = vtest::dayRange(QDate(2024, 2, 1), kMarch31);
    // Turns off expansion, so RRULE, RDATE and EXDATE add or remove no rows.
    options.expandSeries = false;
    const EventTable table = vtest::build(calendarOf(kMixedFile), options);
    // The override is now a row of its own, in its file place second.
    EXPECT_EQ(columnTexts(table, Summary), (QStringList{u"first in the file"_s, u"moved"_s,
                                                        u"second"_s, u"Stand-up"_s, u"last"_s}));
    // The series appears once at its DTSTART of 26 Feb, which is inside this February-to-March
    // range.
    EXPECT_EQ(startTimes(table),
              (QStringList{u"2024-03-20 08:00"_s, u"2024-03-18 12:00"_s, u"2024-03-02 08:00"_s,
                           u"2024-02-26 09:00"_s, u"2024-03-01 08:00"_s}));
    // Events with no DTEND or DURATION show an empty Hours cell; the override and the series have
    // 30 minutes.
    EXPECT_EQ(columnTexts(table, Hours), (QStringList{u""_s, u"0.50"_s, u""_s, u"0.50"_s, u""_s}));
    EXPECT_FALSE(table.isCut());

    // Moving the start to 1 March removes the series' only row, whose DTSTART is 26 Feb, even
    // though its later occurrences fall in March. The 18 March override remains.
    options.dateFrom = QDateTime(kMarch1, QTime(0, 0));
    EXPECT_EQ(columnTexts(vtest::build(calendarOf(kMixedFile), options), Summary),
              (QStringList{u"first in the file"_s, u"moved"_s, u"second"_s, u"last"_s}));
}

}  // namespace
