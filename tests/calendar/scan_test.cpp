// The event scan: component states, property prefixes, start and end values, time zones, the range
// test, hours, escapes, categories and attendees. Inline calendars through
// CalendarLines::fromBytes.

#include "calendar/table/table_builder.h"

#include "test_support.h"

#include <QTimeZone>

using namespace velloran;
using namespace vtest;  // the helpers of test_support.h, Qt's string literals

namespace {

// --- component states ----------------------------------------------------------------------------

TEST(Scan, OneRowPerClosedEventInFileOrder)
{
    // The second event starts four days before the first, so the expected order shows that rows
    // follow the order of END:VEVENT lines in the file and are not sorted by start.
    const EventTable table = build(R"(BEGIN:VCALENDAR
BEGIN:VEVENT
DTSTART:20240305T090000
SUMMARY:first
END:VEVENT
BEGIN:VEVENT
DTSTART:20240301T090000
SUMMARY:second
END:VEVENT
END:VCALENDAR
)");
    EXPECT_EQ(columnTexts(table, Summary), (QStringList{u"first"_s, u"second"_s}));
}

TEST(Scan, LinesOutsideEventsAreIgnored)
{
    // Every property outside the one VEVENT would look like event data if it were captured: the
    // calendar-level SUMMARY and DTSTART, the observance's DTSTART inside VTIMEZONE, and the whole
    // VTODO. Because a repeated SUMMARY glues onto the first, the stray "SUMMARY:after" after the
    // doubled END:VEVENT would show up as "the eventSUMMARY:after" if capture had gone on past the
    // close.
    const EventTable table = build(R"(BEGIN:VCALENDAR
SUMMARY:calendar level
DTSTART:20240101T000000
BEGIN:VTIMEZONE
TZID:Europe/Berlin
BEGIN:STANDARD
DTSTART:19701025T030000
END:STANDARD
END:VTIMEZONE
BEGIN:VTODO
DTSTART:20240305T090000
SUMMARY:a to-do
END:VTODO
BEGIN:VEVENT
DTSTART:20240305T090000
SUMMARY:the event
END:VEVENT
END:VEVENT
SUMMARY:after
END:VCALENDAR
)");
    // One row only: the VTODO has a DTSTART and a SUMMARY of its own, yet it gives no row.
    ASSERT_EQ(table.rowCount(), 1);
    EXPECT_EQ(cell(table, 0, Summary), u"the event"_s);
}

TEST(Scan, AlarmPropertiesDoNotReachTheEvent)
{
    // The alarm carries its own SUMMARY, DESCRIPTION and ATTENDEE, and the event's SUMMARY comes
    // only after END:VALARM, so the test also shows that capture resumes once the alarm closes.
    const EventTable table = build(R"(BEGIN:VCALENDAR
BEGIN:VEVENT
DTSTART:20240305T090000
DESCRIPTION:event text
BEGIN:VALARM
ACTION:EMAIL
SUMMARY:alarm summary
DESCRIPTION:alarm text
ATTENDEE;CN=Alarm Person:mailto:alarm@example.com
TRIGGER:-PT15M
END:VALARM
SUMMARY:event summary
END:VEVENT
END:VCALENDAR
)");
    ASSERT_EQ(table.rowCount(), 1);
    // Had the alarm's DESCRIPTION reached the event it would have been glued on, giving "event
    // textDESCRIPTION:alarm text".
    EXPECT_EQ(cell(table, 0, Description), u"event text"_s);
    EXPECT_EQ(cell(table, 0, Summary), u"event summary"_s);
    // An empty cell, where the alarm's ATTENDEE with a CN would otherwise have given "Alarm
    // Person".
    EXPECT_EQ(cell(table, 0, Attendees), u""_s);
}

TEST(Scan, UnclosedAlarmStopsCapturingUntilEndValarm)
{
    // inAlarm is cleared only by END:VALARM, in this or a later event; END:VEVENT still
    // finishes each event.
    const EventTable table = build(R"(BEGIN:VCALENDAR
BEGIN:VEVENT
DTSTART:20240305T090000
SUMMARY:one
BEGIN:VALARM
DESCRIPTION:alarm
END:VEVENT
BEGIN:VEVENT
DTSTART:20240306T090000
SUMMARY:two, all ignored
END:VEVENT
BEGIN:VEVENT
SUMMARY:three, ignored
END:VALARM
DTSTART:20240307T090000
SUMMARY:three
END:VEVENT
BEGIN:VEVENT
DTSTART:20240308T090000
SUMMARY:four
END:VEVENT
END:VCALENDAR
)");
    // Event two captured nothing, so it has no start and is skipped.
    EXPECT_EQ(columnTexts(table, Summary), (QStringList{u"one"_s, u"three"_s, u"four"_s}));
    // Event one's only DESCRIPTION sits inside the open alarm, and event three's lines before
    // END:VALARM are dropped too; had "SUMMARY:three, ignored" been kept, the later SUMMARY would
    // have glued onto it as "three, ignoredSUMMARY:three".
    EXPECT_EQ(columnTexts(table, Description), (QStringList{u""_s, u""_s, u""_s}));
    // Row numbers count listed rows only: event two, skipped for lack of a start, takes no number,
    // so event three is 0002 rather than 0003.
    EXPECT_EQ(columnTexts(table, LineNo), (QStringList{u"0001"_s, u"0002"_s, u"0003"_s}));
}

TEST(Scan, AlarmLinesOutsideEventsAreIgnored)
{
    // Outside an event every line is skipped, BEGIN:VALARM and END:VALARM included.
    const EventTable strayBegin = build(R"(BEGIN:VCALENDAR
BEGIN:VALARM
END:VEVENT
BEGIN:VEVENT
DTSTART:20240305T090000
SUMMARY:captured
END:VEVENT
END:VCALENDAR
)");
    // The stray BEGIN:VALARM before any event opened no alarm, since the following event's SUMMARY
    // was captured.
    EXPECT_EQ(columnTexts(strayBegin, Summary), QStringList{u"captured"_s});

    // An END:VALARM between events is skipped too, so an open alarm stays open.
    const EventTable strayEnd = build(R"(BEGIN:VCALENDAR
BEGIN:VEVENT
DTSTART:20240305T090000
SUMMARY:one
BEGIN:VALARM
END:VEVENT
END:VALARM
BEGIN:VEVENT
DTSTART:20240306T090000
SUMMARY:two, not captured
END:VEVENT
BEGIN:VEVENT
END:VALARM
DTSTART:20240307T090000
SUMMARY:three
END:VEVENT
END:VCALENDAR
)");
    // The END:VALARM between events one and two was skipped, so event two lost every line; the
    // END:VALARM inside event three closes the alarm before its DTSTART and SUMMARY.
    EXPECT_EQ(columnTexts(strayEnd, Summary), (QStringList{u"one"_s, u"three"_s}));
}

TEST(Scan, InvalidUtf8AndHugeLinesDoNotBreakTheRow)
{
    // The bytes 0xFF and 0xFE are not valid UTF-8. Only the ends of the summary are checked,
    // leaving open what stands for the bad bytes, and LOCATION on the next line shows that they do
    // not swallow the line after them.
    const EventTable bad = build(timedEvent("SUMMARY:a\xFF\xFE"
                                            "b\nLOCATION:ok\n"),
                                 vtest::wideOptions());
    ASSERT_EQ(bad.rowCount(), 1);
    EXPECT_TRUE(cell(bad, 0, Summary).startsWith(u'a'));
    EXPECT_TRUE(cell(bad, 0, Summary).endsWith(u'b'));
    EXPECT_EQ(cell(bad, 0, Location), u"ok"_s);

    // 1 << 20 is 1,048,576 characters, all on one unfolded line.
    const QByteArray huge = "DESCRIPTION:" + QByteArray(1 << 20, 'x') + "\n";
    const EventTable big = build(timedEvent(huge.constData()), vtest::wideOptions());
    ASSERT_EQ(big.rowCount(), 1);
    // The cell keeps every character of the huge value.
    EXPECT_EQ(cell(big, 0, Description).size(), 1 << 20);
    // The longest text recorded for the Description column is expected to be exactly
    // kMostCountedCharacters, while the cell itself holds all 1,048,576 characters.
    EXPECT_EQ(big.longestTexts()[Description], EventTable::kMostCountedCharacters);
}

TEST(Scan, BeginVeventInsideAnOpenEventStartsAfresh)
{
    // The second BEGIN:VEVENT comes before any END:VEVENT, so everything the first event gathered
    // is thrown away, its DTEND included.
    const EventTable table = build(R"(BEGIN:VCALENDAR
BEGIN:VEVENT
DTSTART:20240305T090000
DTEND:20240305T100000
SUMMARY:lost
DESCRIPTION:lost text
LOCATION:lost place
BEGIN:VEVENT
DTSTART:20240306T090000
SUMMARY:kept
END:VEVENT
END:VCALENDAR
)");
    ASSERT_EQ(table.rowCount(), 1);
    EXPECT_EQ(cell(table, 0, Summary), u"kept"_s);
    EXPECT_EQ(cell(table, 0, FromDate), longDate(QDate(2024, 3, 6)));
    EXPECT_EQ(cell(table, 0, Description), u""_s);
    EXPECT_EQ(cell(table, 0, Location), u""_s);
    // ToDate and Hours stay empty: the lost event's DTEND is not carried over to the kept one,
    // which has no end of its own.
    EXPECT_EQ(cell(table, 0, ToDate), u""_s);
    EXPECT_EQ(cell(table, 0, Hours), u""_s);
}

TEST(Scan, EventWithoutEndAddsNothing)
{
    // END:VCALENDAR does not close the open second event, so it gives no row.
    const EventTable table = build(R"(BEGIN:VCALENDAR
BEGIN:VEVENT
DTSTART:20240305T090000
SUMMARY:closed
END:VEVENT
BEGIN:VEVENT
DTSTART:20240306T090000
SUMMARY:never closed
END:VCALENDAR
)");
    EXPECT_EQ(columnTexts(table, Summary), QStringList{u"closed"_s});
}

TEST(Scan, KeywordsIgnoreLetterCase)
{
    // Names, parameter names and the alarm markers are all lower or mixed case. TZID=Europe/Berlin
    // is the local zone, so 09:00 stays 09:00, and the floating DtEnd of 10:00 gives 1.00 hours.
    // The lower-case alarm is closed by "end:valarm", so its DESCRIPTION is not glued onto "text".
    // There is no END:VCALENDAR, and "end:vevent" alone is enough for the row.
    const EventTable table = build(R"(begin:vcalendar
Begin:VEvent
dtstart;tzid=Europe/Berlin:20240305T090000
DtEnd:20240305T100000
summary:lower
Location:Room 1
description:text
categories:Work
attendee;cn="Ann";email="ann@example.com";rsvp=TRUE:mailto:ann@example.com
begin:valarm
DESCRIPTION:alarm
end:valarm
end:vevent
)");
    ASSERT_EQ(table.rowCount(), 1);
    EXPECT_EQ(cell(table, 0, StartAt), startAt(QDate(2024, 3, 5), QTime(9, 0)));
    EXPECT_EQ(cell(table, 0, Hours), u"1.00"_s);
    EXPECT_EQ(cell(table, 0, Summary), u"lower"_s);
    EXPECT_EQ(cell(table, 0, Location), u"Room 1"_s);
    EXPECT_EQ(cell(table, 0, Description), u"text"_s);
    EXPECT_EQ(cell(table, 0, Categories), u"Work"_s);
    EXPECT_EQ(cell(table, 0, Attendees), u"Ann (ann@example.com)"_s);
}

// --- property prefixes and append / replace ------------------------------------------------------

struct CellCase {
    // Label for SCOPED_TRACE.
    const char *name;
    const char *properties;  // after DTSTART/DTEND of 5 March 2024 09:00-10:30
    // Column of the single row whose text is compared.
    int column;
    QString expected;
};

// Each case is built as its own calendar holding one event, so one case cannot leak into the next.
void expectCells(const std::vector<CellCase> &cases)
{
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const EventTable table = build(timedEvent(c.properties), vtest::wideOptions());
        EXPECT_EQ(table.rowCount(), 1);
        EXPECT_EQ(cell(table, 0, c.column), c.expected);
    }
}

// Properties are matched by the start of their name, and text after the first colon outside quotes
// is the value.
TEST(Scan, PropertyPrefixesAndAppendReplace)
{
    // SUMMARY and DESCRIPTION glue a repeat on, whole line and name included, while LOCATION and
    // CATEGORIES keep the last one. The DTSTART and DTEND cases rely on the 09:00 and 10:30
    // already written by timedEvent: the added 08:00 replaces 09:00, and a DTEND of 12:00 against
    // the 09:00 start gives 3.00 hours. "SUMMARYX" counts because only the prefix is checked, and
    // DTSTAMP does not.
    expectCells({
        {"summary", "SUMMARY:Team meeting\n", Summary, u"Team meeting"_s},
        {"summary with a parameter", "SUMMARY;LANGUAGE=en:Hello\n", Summary, u"Hello"_s},
        {"further colons kept", "SUMMARY:Call: 10:30 sharp\n", Summary, u"Call: 10:30 sharp"_s},
        {"second summary glued to the first, name included", "SUMMARY:A\nSUMMARY:B\n", Summary,
         u"ASUMMARY:B"_s},
        {"second description glued to the first", "DESCRIPTION:one\nDESCRIPTION:two\n", Description,
         u"oneDESCRIPTION:two"_s},
        {"second location replaces the first", "LOCATION:first\nLOCATION:second\n", Location,
         u"second"_s},
        {"second categories replace the first", "CATEGORIES:A\nCATEGORIES:B\n", Categories, u"B"_s},
        {"second DTSTART replaces the first", "DTSTART:20240305T080000\n", StartAt,
         startAt(QDate(2024, 3, 5), QTime(8, 0))},
        {"second DTEND replaces the first", "DTEND:20240305T120000\n", Hours, u"3.00"_s},
        {"DTSTAMP is not DTSTART", "DTSTAMP:20200101T000000Z\n", StartAt,
         startAt(QDate(2024, 3, 5), QTime(9, 0))},
        {"X- property ignored", "X-ALT-DESC;FMTTYPE=text/html:<b>x</b>\n", Description, u""_s},
        {"a name that only starts with SUMMARY counts", "SUMMARYX:odd\n", Summary, u"odd"_s},
        {"quoted colon in a parameter", "DESCRIPTION;ALTREP=\"cid:part1@example.org\":Text\n",
         Description, u"Text"_s},
        {"quoted colon in a location parameter",
         "LOCATION;ALTREP=\"http://example.org/room\":Room 1\n", Location, u"Room 1"_s},
        {"empty summary value", "SUMMARY:\n", Summary, u""_s},
        {"no summary at all", "", Summary, u""_s},
        {"no location at all", "", Location, u""_s},
        {"UTF-8 text", "SUMMARY:Caf\xC3\xA9 \xE2\x80\x93 M\xC3\xBCnchen\n", Summary,
         u"Caf\u00e9 \u2013 M\u00fcnchen"_s},
    });
}

// --- start and end values ------------------------------------------------------------------------

struct TimeCase {
    const char *name;
    const char *properties;
    // The five cell texts expected from the row, each empty where the event has no end.
    QString fromDate, startAt, toDate, endAt, hours;
};

// Unlike expectCells, this uses oneEvent, so each case must write its own DTSTART and, when it
// wants one, its own DTEND.
void expectTimes(const std::vector<TimeCase> &cases)
{
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const EventTable table = build(oneEvent(c.properties), vtest::wideOptions());
        EXPECT_EQ(table.rowCount(), 1);
        EXPECT_EQ(cell(table, 0, FromDate), c.fromDate);
        EXPECT_EQ(cell(table, 0, StartAt), c.startAt);
        EXPECT_EQ(cell(table, 0, ToDate), c.toDate);
        EXPECT_EQ(cell(table, 0, EndAt), c.endAt);
        EXPECT_EQ(cell(table, 0, Hours), c.hours);
    }
}

TEST(Scan, StartAndEndValues)
{
    const QDate d5(2024, 3, 5), d6(2024, 3, 6);
    // A date alone stands for 12:00 of that day, so one all-day day spans 24.00 hours and three
    // span 72.00. Fields out of range carry on: day 32 of March is 1 April, month 13 is January of
    // the next year, hour 25 is 01:00 of the next day, and day 0 of March is 29 February in leap
    // 2024. From 09:00:59 to 09:10:00 is 541 seconds, 9 whole minutes, so 9/60 gives 0.15, while
    // the shown start drops its seconds.
    expectTimes({
        {"date and time", "DTSTART:20240305T093000\nDTEND:20240305T110000\n", longDate(d5),
         startAt(d5, QTime(9, 30)), longDate(d5), startAt(d5, QTime(11, 0)), u"1.50"_s},
        {"date only counts as 12:00", "DTSTART;VALUE=DATE:20240305\nDTEND;VALUE=DATE:20240306\n",
         longDate(d5), startAt(d5, QTime(12, 0)), longDate(d6), startAt(d6, QTime(12, 0)),
         u"24.00"_s},
        {"three all-day days", "DTSTART;VALUE=DATE:20240305\nDTEND;VALUE=DATE:20240308\n",
         longDate(d5), startAt(d5, QTime(12, 0)), longDate(QDate(2024, 3, 8)),
         startAt(QDate(2024, 3, 8), QTime(12, 0)), u"72.00"_s},
        {"no end: empty end cells and hours", "DTSTART:20240305T090000\n", longDate(d5),
         startAt(d5, QTime(9, 0)), u""_s, u""_s, u""_s},
        {"more than one T: time 12:00", "DTSTART:20240305T090000T1\n", longDate(d5),
         startAt(d5, QTime(12, 0)), u""_s, u""_s, u""_s},
        {"day 32 carried into April", "DTSTART:20240332T090000\n", longDate(QDate(2024, 4, 1)),
         startAt(QDate(2024, 4, 1), QTime(9, 0)), u""_s, u""_s, u""_s},
        {"month 13 carried into the next year", "DTSTART:20241301T090000\n",
         longDate(QDate(2025, 1, 1)), startAt(QDate(2025, 1, 1), QTime(9, 0)), u""_s, u""_s, u""_s},
        {"hour 25 carried into the next day", "DTSTART:20240305T250000\n", longDate(d6),
         startAt(d6, QTime(1, 0)), u""_s, u""_s, u""_s},
        {"day 0 is the last day of February", "DTSTART:20240300T090000\n",
         longDate(QDate(2024, 2, 29)), startAt(QDate(2024, 2, 29), QTime(9, 0)), u""_s, u""_s,
         u""_s},
        {"end carried over too", "DTSTART:20240305T220000\nDTEND:20240305T260000\n", longDate(d5),
         startAt(d5, QTime(22, 0)), longDate(d6), startAt(d6, QTime(2, 0)), u"4.00"_s},
        {"a date with a stray Z keeps its day",
         "DTSTART;VALUE=DATE:20131210Z\nDTEND;VALUE=DATE:20131211Z\n",
         longDate(QDate(2013, 12, 10)), startAt(QDate(2013, 12, 10), QTime(12, 0)),
         longDate(QDate(2013, 12, 11)), startAt(QDate(2013, 12, 11), QTime(12, 0)), u"24.00"_s},
        {"a stray Z after a date without VALUE", "DTSTART:20131210Z\n",
         longDate(QDate(2013, 12, 10)), startAt(QDate(2013, 12, 10), QTime(12, 0)), u""_s, u""_s,
         u""_s},
        {"seconds kept for the range, not shown",
         "DTSTART:20240305T090059\nDTEND:20240305T091000\n", longDate(d5), startAt(d5, QTime(9, 0)),
         longDate(d5), startAt(d5, QTime(9, 10)), u"0.15"_s},
    });
}

// On a date start a DURATION of whole days counts in days on the wall clock, in whatever unit it
// is written; any other length is exact. The clocks go forward on 31 March 2024 and back on
// 27 October.
TEST(Scan, WholeDaysOfADurationOnADateStartAreDays)
{
    const QDate oct26(2024, 10, 26), oct27(2024, 10, 27);
    // On 26 October at 12:00 a day of the wall clock ends on 27 October at 12:00, which is 25 real
    // hours because the clocks go back that night; PT24H from 30 March ends at 12:00 on 31 March
    // after 23 hours. PT36H is not whole days and stays exact: 10:00 UTC plus 36 hours is 22:00
    // UTC on the 27th, 23:00 local. From a timed start, PT86400S also stays exact and ends at
    // 11:00.
    expectTimes({
        {"86400 seconds over the night the clocks go back",
         "DTSTART;VALUE=DATE:20241026\nDURATION:PT86400S\n", longDate(oct26),
         startAt(oct26, QTime(12, 0)), longDate(oct27), startAt(oct27, QTime(12, 0)), u"25.00"_s},
        {"a day, the same", "DTSTART;VALUE=DATE:20241026\nDURATION:P1D\n", longDate(oct26),
         startAt(oct26, QTime(12, 0)), longDate(oct27), startAt(oct27, QTime(12, 0)), u"25.00"_s},
        {"24 hours over the night the clocks go forward",
         "DTSTART;VALUE=DATE:20240330\nDURATION:PT24H\n", longDate(QDate(2024, 3, 30)),
         startAt(QDate(2024, 3, 30), QTime(12, 0)), longDate(QDate(2024, 3, 31)),
         startAt(QDate(2024, 3, 31), QTime(12, 0)), u"23.00"_s},
        {"two days in seconds", "DTSTART;VALUE=DATE:20240305\nDURATION:PT172800S\n",
         longDate(QDate(2024, 3, 5)), startAt(QDate(2024, 3, 5), QTime(12, 0)),
         longDate(QDate(2024, 3, 7)), startAt(QDate(2024, 3, 7), QTime(12, 0)), u"48.00"_s},
        {"36 hours stay exact", "DTSTART;VALUE=DATE:20241026\nDURATION:PT36H\n", longDate(oct26),
         startAt(oct26, QTime(12, 0)), longDate(oct27), startAt(oct27, QTime(23, 0)), u"36.00"_s},
        {"86400 seconds from a time stay exact", "DTSTART:20241026T120000\nDURATION:PT86400S\n",
         longDate(oct26), startAt(oct26, QTime(12, 0)), longDate(oct27),
         startAt(oct27, QTime(11, 0)), u"24.00"_s},
    });
}

TEST(Scan, TextFormsInThePinnedLocale)
{
    // 5 March 2024 was a Tuesday.
    const EventTable table =
        build(oneEvent("DTSTART:20240305T093000\nDTEND:20240305T143000\n"), vtest::wideOptions());
    ASSERT_EQ(table.rowCount(), 1);
    // FromDate is checked only for its parts, so the exact wording of the long date form is left
    // open.
    const QString from = cell(table, 0, FromDate);
    EXPECT_TRUE(from.contains(u"Tuesday"_s)) << from.toStdString();
    EXPECT_TRUE(from.contains(u"March"_s)) << from.toStdString();
    EXPECT_TRUE(from.contains(u"2024"_s)) << from.toStdString();
    // StartAt and EndAt keep a fixed "yyyy-MM-dd HH:mm" form whatever the long date looks like.
    EXPECT_EQ(cell(table, 0, StartAt), u"2024-03-05 09:30"_s);
    EXPECT_EQ(cell(table, 0, EndAt), u"2024-03-05 14:30"_s);
}

TEST(Scan, TextFormsFollowTheDefaultLocale)
{
    // The guard makes German the default locale for this scope.
    vtest::LocaleGuard guard(QLocale(QLocale::German, QLocale::Germany));
    const EventTable table = build(oneEvent("DTSTART:20240305T143000\nDTEND:20240305T160000\n"),
                                   vtest::wideOptions(u','));
    ASSERT_EQ(table.rowCount(), 1);
    // FromDate follows the default locale's long date form, while StartAt below keeps its fixed
    // form.
    EXPECT_EQ(cell(table, 0, FromDate), QLocale().toString(QDate(2024, 3, 5), QLocale::LongFormat));
    EXPECT_TRUE(cell(table, 0, FromDate).contains(u"März"_s));
    EXPECT_EQ(cell(table, 0, StartAt), u"2024-03-05 14:30"_s);
    // The separator comes from the options given to wideOptions, here a comma: 14:30 to 16:00 is
    // 1.5 hours, written "1,50".
    EXPECT_EQ(cell(table, 0, Hours), u"1,50"_s);
}

// --- time zones ----------------------------------------------------------------------------------

TEST(Scan, UtcAndTzidTimesAreConvertedToLocalTime)
{
    // The local zone is Europe/Berlin, at UTC+1 in March and UTC+2 in July, so 09:00Z becomes
    // 10:00 and 11:00, and 23:30Z on 5 March is 00:30 on the 6th.
    const QDate d5(2024, 3, 5);
    // New York is UTC-5 in early March, so 09:00 there is 14:00 UTC and 15:00 local; Tokyo at
    // UTC+9 gives 00:00 UTC, 01:00 local; Pacific at UTC-8 gives 18:00; Calcutta at UTC+5:30 gives
    // 04:30. Other names for the same zone, and TZIDs carrying a path before the zone name, map to
    // the same result, while names no zone knows keep the wall time as written. On 10 March New
    // York moves to UTC-4, so 12:00 there is 17:00 local instead of 18:00 and that day lasts 23.00
    // hours.
    expectTimes({
        {"floating time is local", "DTSTART:20240305T090000\n", longDate(d5),
         startAt(d5, QTime(9, 0)), u""_s, u""_s, u""_s},
        {"UTC in winter (CET = UTC+1)", "DTSTART:20240305T090000Z\nDTEND:20240305T100000Z\n",
         longDate(d5), startAt(d5, QTime(10, 0)), longDate(d5), startAt(d5, QTime(11, 0)),
         u"1.00"_s},
        {"UTC in summer (CEST = UTC+2)", "DTSTART:20240705T090000Z\n", longDate(QDate(2024, 7, 5)),
         startAt(QDate(2024, 7, 5), QTime(11, 0)), u""_s, u""_s, u""_s},
        {"UTC late evening moves to the next local day", "DTSTART:20240305T233000Z\n",
         longDate(d5.addDays(1)), startAt(d5.addDays(1), QTime(0, 30)), u""_s, u""_s, u""_s},
        {"TZID of the local zone", "DTSTART;TZID=Europe/Berlin:20240305T090000\n", longDate(d5),
         startAt(d5, QTime(9, 0)), u""_s, u""_s, u""_s},
        {"IANA TZID", "DTSTART;TZID=America/New_York:20240305T090000\n", longDate(d5),
         startAt(d5, QTime(15, 0)), u""_s, u""_s, u""_s},
        {"IANA TZID east of local", "DTSTART;TZID=Asia/Tokyo:20240305T090000\n", longDate(d5),
         startAt(d5, QTime(1, 0)), u""_s, u""_s, u""_s},
        {"Windows TZID", "DTSTART;TZID=Eastern Standard Time:20240305T090000\n", longDate(d5),
         startAt(d5, QTime(15, 0)), u""_s, u""_s, u""_s},
        {"Windows TZID (Pacific)", "DTSTART;TZID=Pacific Standard Time:20240305T090000\n",
         longDate(d5), startAt(d5, QTime(18, 0)), u""_s, u""_s, u""_s},
        {"Evolution-style TZID",
         "DTSTART;TZID=/freeassociation.sourceforge.net/Tzfile/America/New_York:20240305T090000\n",
         longDate(d5), startAt(d5, QTime(15, 0)), u""_s, u""_s, u""_s},
        {"Evolution-style TZID with an Olson version",
         "DTSTART;TZID=/softwarestudio.org/Olson_20011030_5/America/New_York:20240305T090000\n",
         longDate(d5), startAt(d5, QTime(15, 0)), u""_s, u""_s, u""_s},
        {"quoted TZID", "DTSTART;TZID=\"America/New_York\":20240305T090000\n", longDate(d5),
         startAt(d5, QTime(15, 0)), u""_s, u""_s, u""_s},
        {"parameter name tzid in lower case", "DTSTART;tzid=America/New_York:20240305T090000\n",
         longDate(d5), startAt(d5, QTime(15, 0)), u""_s, u""_s, u""_s},
        {"TZID after VALUE=DATE-TIME",
         "DTSTART;VALUE=DATE-TIME;TZID=America/New_York:20240305T090000\n", longDate(d5),
         startAt(d5, QTime(15, 0)), u""_s, u""_s, u""_s},
        {"an alias of the database", "DTSTART;TZID=US/Eastern:20240305T090000\n", longDate(d5),
         startAt(d5, QTime(15, 0)), u""_s, u""_s, u""_s},
        {"an old name of the database", "DTSTART;TZID=Asia/Calcutta:20240305T090000\n",
         longDate(d5), startAt(d5, QTime(4, 30)), u""_s, u""_s, u""_s},
        {"GMT", "DTSTART;TZID=GMT:20240305T090000\n", longDate(d5), startAt(d5, QTime(10, 0)),
         u""_s, u""_s, u""_s},
        {"Etc/UTC", "DTSTART;TZID=Etc/UTC:20240305T090000\n", longDate(d5),
         startAt(d5, QTime(10, 0)), u""_s, u""_s, u""_s},
        {"a bare name of no zone is local as written", "DTSTART;TZID=Eastern:20240305T090000\n",
         longDate(d5), startAt(d5, QTime(9, 0)), u""_s, u""_s, u""_s},
        {"unknown TZID is local as written", "DTSTART;TZID=Mars/Olympus_Mons:20240305T090000\n",
         longDate(d5), startAt(d5, QTime(9, 0)), u""_s, u""_s, u""_s},
        {"unknown custom TZID is local as written", "DTSTART;TZID=My Office Zone:20240305T090000\n",
         longDate(d5), startAt(d5, QTime(9, 0)), u""_s, u""_s, u""_s},
        {"date-only with a TZID is local as written",
         "DTSTART;VALUE=DATE;TZID=America/New_York:20240305\n", longDate(d5),
         startAt(d5, QTime(12, 0)), u""_s, u""_s, u""_s},
        {"start and end in different zones",
         "DTSTART;TZID=America/New_York:20240305T090000\nDTEND:20240305T150000Z\n", longDate(d5),
         startAt(d5, QTime(15, 0)), longDate(d5), startAt(d5, QTime(16, 0)), u"1.00"_s},
        {"New York zone before its own DST change (UTC-5 until 10 March)",
         "DTSTART;TZID=America/New_York:20240309T120000\nDTEND;TZID=America/"
         "New_York:20240310T120000\n",
         longDate(QDate(2024, 3, 9)), startAt(QDate(2024, 3, 9), QTime(18, 0)),
         longDate(QDate(2024, 3, 10)), startAt(QDate(2024, 3, 10), QTime(17, 0)), u"23.00"_s},
    });
}

// A zone the system does not know comes from the calendar's own VTIMEZONE. Its TZID property is
// text and may escape the commas that the TZID parameter keeps inside quotes.
TEST(Scan, CalendarDefinedZoneIsFoundByItsTzid)
{
    // One STANDARD observance at +05:30 both before and after, so the calendar defines a zone with
    // a fixed offset.
    const QByteArray tail =
        "BEGIN:STANDARD\nDTSTART:16010101T000000\nTZOFFSETFROM:+0530\nTZOFFSETTO:+0530\n"
        "END:STANDARD\nEND:VTIMEZONE\nBEGIN:VEVENT\nSUMMARY:call\n"
        "DTSTART;TZID=\"(UTC+05:30) Chennai, Kolkata, Mumbai, New Delhi\":20240305T090000\n"
        "END:VEVENT\nEND:VCALENDAR\n";
    // The same zone name is written once with plain commas and once with backslash-escaped ones,
    // and both must match the quoted TZID parameter of the event.
    for (const char *tzidLine : {"TZID:(UTC+05:30) Chennai, Kolkata, Mumbai, New Delhi",
                                 "TZID:(UTC+05:30) Chennai\\, Kolkata\\, Mumbai\\, New Delhi"}) {
        SCOPED_TRACE(tzidLine);
        const QByteArray ics =
            "BEGIN:VCALENDAR\nBEGIN:VTIMEZONE\n" + QByteArray(tzidLine) + "\n" + tail;
        const EventTable table = build(vtest::crlf(ics.constData()), vtest::wideOptions());
        EXPECT_EQ(table.rowCount(), 1);
        // 09:00 at +05:30 is 03:30 UTC, which is 04:30 in Berlin in March.
        EXPECT_EQ(cell(table, 0, StartAt), startAt(QDate(2024, 3, 5), QTime(4, 30)));
    }
}

// A bare name that no zone of the database has (Lotus Notes writes "Eastern") is the zone the
// calendar defines under it, not a zone at UTC.
TEST(Scan, BareNamesAreTheZonesTheCalendarDefines)
{
    struct Case {
        const char *tzid;
        const char *observances;
        // What the local zone shows for 2024-03-05 09:00 in that zone.
        QTime start;  // of 2024-03-05 09:00 in that zone, in Berlin
    };
    // The calendar's Eastern is at -05:00 until the second Sunday of March, which in 2024 is 10
    // March, so on 5 March 09:00 is 14:00 UTC and 15:00 local; a zone at UTC would have given
    // 10:00. IndianReunion is fixed at +04:00, so 09:00 is 05:00 UTC and 06:00 local.
    const std::vector<Case> cases{
        {"Eastern",
         "BEGIN:STANDARD\nDTSTART:19501105T020000\nTZOFFSETFROM:-0400\nTZOFFSETTO:-0500\n"
         "RRULE:FREQ=YEARLY;BYMINUTE=0;BYHOUR=2;BYDAY=1SU;BYMONTH=11\nEND:STANDARD\n"
         "BEGIN:DAYLIGHT\nDTSTART:19500312T020000\nTZOFFSETFROM:-0500\nTZOFFSETTO:-0400\n"
         "RRULE:FREQ=YEARLY;BYMINUTE=0;BYHOUR=2;BYDAY=2SU;BYMONTH=3\nEND:DAYLIGHT\n",
         QTime(15, 0)},
        {"IndianReunion",
         "BEGIN:STANDARD\nDTSTART:19500101T000000\nTZOFFSETFROM:+0400\nTZOFFSETTO:+0400\n"
         "END:STANDARD\n",
         QTime(6, 0)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.tzid);
        // The TZID parameter is quoted, while the VTIMEZONE's TZID property is not.
        const QByteArray ics = QByteArray("BEGIN:VCALENDAR\nBEGIN:VTIMEZONE\nTZID:") + c.tzid +
                               '\n' + c.observances +
                               "END:VTIMEZONE\nBEGIN:VEVENT\nSUMMARY:call\nDTSTART;TZID=\"" +
                               c.tzid + "\":20240305T090000\nEND:VEVENT\nEND:VCALENDAR\n";
        const EventTable table = build(vtest::crlf(ics.constData()), vtest::wideOptions());
        EXPECT_EQ(table.rowCount(), 1);
        EXPECT_EQ(cell(table, 0, StartAt), startAt(QDate(2024, 3, 5), c.start));
    }
}

// --- the range test ------------------------------------------------------------------------------

struct RangeCase {
    const char *name;
    const char *properties;
    // Whether the event is expected to give a row.
    bool listed;
};

// An event is listed when its start lies in the range, wherever it ends.
TEST(Scan, RangeTestAtBothEnds)
{
    // March 2024: 1 March 00:00:00 to 31 March 23:59:59, local.
    const TableOptions march =
        vtest::rangeOptions(local(2024, 3, 1), local(2024, 3, 31, 23, 59, 59));
    // Only the start is tested against the range: 23:30Z on 29 February is 00:30 local on 1 March
    // and is listed, while 22:59:59Z is 23:59:59 on 29 February and is not. 22:00Z on 31 March is
    // after that night's change to UTC+2, so it ends at 00:00 on 1 April, past dateTo, yet is
    // listed because its start is inside. A date-only start counts as 12:00, and an end before the
    // start does not drop the event.
    const std::vector<RangeCase> cases{
        {"inside", "DTSTART:20240310T090000\nDTEND:20240310T100000\n", true},
        {"start exactly at dateFrom", "DTSTART:20240301T000000\nDTEND:20240301T010000\n", true},
        {"start one second before dateFrom, end inside",
         "DTSTART:20240229T235959\nDTEND:20240301T010000\n", false},
        {"start the day before, no end", "DTSTART:20240229T090000\n", false},
        {"end exactly at dateTo", "DTSTART:20240331T090000\nDTEND:20240331T235959\n", true},
        {"start inside, end after dateTo", "DTSTART:20240331T090000\nDTEND:20240401T000000\n",
         true},
        {"start and end after dateTo", "DTSTART:20240405T090000\nDTEND:20240405T100000\n", false},
        {"no end, starting after dateTo", "DTSTART:20240405T090000\n", false},
        {"start exactly at dateTo", "DTSTART:20240331T235959\n", true},
        {"start one second after dateTo", "DTSTART:20240401T000000\n", false},
        {"date-only start on the first day (12:00)", "DTSTART;VALUE=DATE:20240301\n", true},
        {"date-only on the last day, ending next day",
         "DTSTART;VALUE=DATE:20240331\nDTEND;VALUE=DATE:20240401\n", true},
        {"UTC start before midnight is after midnight locally", "DTSTART:20240229T233000Z\n", true},
        {"UTC start before dateFrom", "DTSTART:20240229T225959Z\n", false},
        {"UTC end after dateTo locally", "DTSTART:20240331T090000\nDTEND:20240331T220000Z\n", true},
        {"UTC end just inside", "DTSTART:20240331T090000\nDTEND:20240331T215959Z\n", true},
        {"negative duration inside", "DTSTART:20240310T100000\nDTEND:20240310T090000\n", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case is built alone, so it must give exactly one row or none.
        EXPECT_EQ(build(oneEvent(c.properties), march).rowCount(), c.listed ? 1 : 0);
    }
}

// --- hours ---------------------------------------------------------------------------------------

struct HoursCase {
    const char *name;
    const char *start;
    const char *end;
    QString point;  // with "."
    QString comma;  // with ","
};

TEST(Scan, Hours)
{
    // Hours come from whole minutes of real elapsed time: 20:59 gives 20 minutes, and 20/60 shows
    // as 0.33; 50 minutes is 0.833, shown as 0.83; one minute is 0.0167, shown as 0.02; 59 seconds
    // are no minute at all. Minutes are cut toward zero, so -30 seconds give 0.00 with no sign,
    // and -90 seconds give -1 minute, -0.02. On 31 March 02:00 to 03:00 does not exist, so 01:00
    // to 04:00 is 2 hours; on 27 October an hour repeats, so 00:00 to 04:00 is 5. From 1 January
    // to 1 March 2024 is 60 days, 1440 hours, written without grouping.
    const std::vector<HoursCase> cases{
        {"09:00:00 to 09:20:59 drops the seconds", "20240305T090000", "20240305T092059", u"0.33"_s,
         u"0,33"_s},
        {"twenty minutes", "20240305T090000", "20240305T092000", u"0.33"_s, u"0,33"_s},
        {"fifty minutes rounds up", "20240305T090000", "20240305T095000", u"0.83"_s, u"0,83"_s},
        {"one minute", "20240305T090000", "20240305T090100", u"0.02"_s, u"0,02"_s},
        {"59 seconds give nothing", "20240305T090000", "20240305T090059", u"0.00"_s, u"0,00"_s},
        {"zero", "20240305T090000", "20240305T090000", u"0.00"_s, u"0,00"_s},
        {"one and a half", "20240305T090000", "20240305T103000", u"1.50"_s, u"1,50"_s},
        {"all day", "20240305", "20240306", u"24.00"_s, u"24,00"_s},
        {"three all-day days", "20240305", "20240308", u"72.00"_s, u"72,00"_s},
        {"long: no thousands grouping", "20240101T000000", "20240301T000000", u"1440.00"_s,
         u"1440,00"_s},
        {"negative", "20240305T100000", "20240305T090000", u"-1.00"_s, u"-1,00"_s},
        {"negative twenty minutes", "20240305T100000", "20240305T094000", u"-0.33"_s, u"-0,33"_s},
        {"negative, part of an hour", "20240305T100000", "20240305T094500", u"-0.25"_s, u"-0,25"_s},
        {"negative seconds truncated toward zero", "20240305T100030", "20240305T100000", u"0.00"_s,
         u"0,00"_s},
        {"negative 90 seconds is minus one minute", "20240305T090000", "20240305T085830",
         u"-0.02"_s, u"-0,02"_s},
        {"over the spring DST change: real elapsed time", "20240331T010000", "20240331T040000",
         u"2.00"_s, u"2,00"_s},
        {"over the autumn DST change: real elapsed time", "20241027T000000", "20241027T040000",
         u"5.00"_s, u"5,00"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray props = QByteArray("DTSTART:") + c.start + "\nDTEND:" + c.end + "\n";
        const QByteArray ics = oneEvent(props.constData());
        // The same calendar is built twice, with only the decimal separator of the options
        // changed.
        const EventTable point = build(ics, vtest::wideOptions(u'.'));
        EXPECT_EQ(point.rowCount(), 1);
        EXPECT_EQ(cell(point, 0, Hours), c.point);
        const EventTable comma = build(ics, vtest::wideOptions(u','));
        EXPECT_EQ(comma.rowCount(), 1);
        EXPECT_EQ(cell(comma, 0, Hours), c.comma);
    }
}

TEST(Scan, HoursUseAsciiDigitsInAnyLocale)
{
    const QByteArray ics = oneEvent("DTSTART:20240305T090000\nDTEND:20240305T103000\n");
    // Locales whose own number forms may use other digits or separators; Hours must still come out
    // in ASCII digits, with the separator taken from the options rather than the locale.
    const std::vector<QLocale> locales{
        QLocale(QLocale::German, QLocale::Germany), QLocale(QLocale::French, QLocale::France),
        QLocale(QLocale::Arabic, QLocale::Egypt),   QLocale(QLocale::Persian, QLocale::Iran),
        QLocale(QLocale::Hindi, QLocale::India),
    };
    for (const QLocale &locale : locales) {
        SCOPED_TRACE(locale.name().toStdString());
        vtest::LocaleGuard guard(locale);
        EXPECT_EQ(cell(build(ics, vtest::wideOptions(u'.')), 0, Hours), u"1.50"_s);
        EXPECT_EQ(cell(build(ics, vtest::wideOptions(u',')), 0, Hours), u"1,50"_s);
    }
}

// --- escapes -------------------------------------------------------------------------------------

TEST(Scan, EscapesPerColumn)
{
    // SUMMARY and DESCRIPTION turn \n and \N into a blank and drop \r, so \r\n gives one blank;
    // LOCATION turns each of \n, \N and \r into ", ", so \r\n gives "a, , b". Escapes are decoded
    // in one pass from the left: an escaped backslash followed by n yields a backslash and a plain
    // n. An unknown escape keeps its character, and CATEGORIES is left as written.
    expectCells({
        {"summary: escaped comma", "SUMMARY:Lunch\\, team\n", Summary, u"Lunch, team"_s},
        {"summary: escaped semicolon", "SUMMARY:a\\;b\n", Summary, u"a;b"_s},
        {"summary: \\n gives a blank", "SUMMARY:a\\nb\n", Summary, u"a b"_s},
        {"summary: \\N gives a blank", "SUMMARY:a\\Nb\n", Summary, u"a b"_s},
        {"summary: \\r dropped", "SUMMARY:a\\rb\n", Summary, u"ab"_s},
        {"summary: escaped backslash", "SUMMARY:C:\\\\temp\n", Summary, u"C:\\temp"_s},
        {"summary: one pass, backslash then n", "SUMMARY:a\\\\nb\n", Summary, u"a\\nb"_s},
        {"summary: other escaped character keeps the character", "SUMMARY:a\\xb\n", Summary,
         u"axb"_s},
        {"summary: escaped double quote", "SUMMARY:say \\\"hi\\\"\n", Summary, u"say \"hi\""_s},
        {"description: \\n gives a blank", "DESCRIPTION:a\\nb\n", Description, u"a b"_s},
        {"description: \\r\\n", "DESCRIPTION:a\\r\\nb\n", Description, u"a b"_s},
        {"description: escaped comma and semicolon", "DESCRIPTION:x\\, y\\; z\n", Description,
         u"x, y; z"_s},
        {"description: escaped backslash", "DESCRIPTION:\\\\\\\\server\n", Description,
         u"\\\\server"_s},
        {"description: one pass", "DESCRIPTION:\\\\n\n", Description, u"\\n"_s},
        {"location: \\n gives comma and blank", "LOCATION:Main St\\nRoom 4\n", Location,
         u"Main St, Room 4"_s},
        {"location: \\N", "LOCATION:Main St\\NRoom 4\n", Location, u"Main St, Room 4"_s},
        {"location: \\r", "LOCATION:a\\rb\n", Location, u"a, b"_s},
        {"location: \\r\\n gives two", "LOCATION:a\\r\\nb\n", Location, u"a, , b"_s},
        {"location: escaped comma", "LOCATION:Berlin\\, Germany\n", Location, u"Berlin, Germany"_s},
        {"location: escaped backslash", "LOCATION:a\\\\b\n", Location, u"a\\b"_s},
        {"location: one pass", "LOCATION:a\\\\nb\n", Location, u"a\\nb"_s},
        {"categories kept raw", "CATEGORIES:Work\\,Home,Private\\nX\n", Categories,
         u"Work\\,Home,Private\\nX"_s},
        {"categories: several as written", "CATEGORIES:Work,Travel\n", Categories,
         u"Work,Travel"_s},
        {"categories with a parameter", "CATEGORIES;LANGUAGE=en:Work\n", Categories, u"Work"_s},
        {"categories: further colons kept", "CATEGORIES:a:b\n", Categories, u"a:b"_s},
    });
}

// --- attendees -----------------------------------------------------------------------------------

TEST(Scan, Attendees)
{
    // An ATTENDEE adds text only when it has a CN: the CN, followed by the EMAIL parameter in
    // parentheses when there is one, in either order of the parameters. The mailto value after the
    // colon is never used, quotes protect semicolons and colons inside a value, parameter names
    // ignore case, and the attendees are joined with ", " in file order, skipping those without a
    // CN.
    expectCells({
        {"quoted CN and EMAIL",
         "ATTENDEE;CN=\"Ann "
         "Smith\";EMAIL=\"ann@example.com\";ROLE=REQ-PARTICIPANT:mailto:ann@example.com\n",
         Attendees, u"Ann Smith (ann@example.com)"_s},
        {"unquoted CN and EMAIL", "ATTENDEE;CN=Ann;EMAIL=ann@example.com:mailto:ann@example.com\n",
         Attendees, u"Ann (ann@example.com)"_s},
        {"EMAIL last before the colon",
         "ATTENDEE;CN=\"Ann\";EMAIL=\"ann@example.com\":mailto:x@example.com\n", Attendees,
         u"Ann (ann@example.com)"_s},
        {"EMAIL before CN", "ATTENDEE;EMAIL=bob@example.com;CN=Bob:mailto:bob@example.com\n",
         Attendees, u"Bob (bob@example.com)"_s},
        {"CN only", "ATTENDEE;ROLE=CHAIR;CN=Carl:mailto:carl@example.com\n", Attendees, u"Carl"_s},
        {"CN last before the colon, unquoted",
         "ATTENDEE;PARTSTAT=ACCEPTED;CN=Dora:mailto:dora@example.com\n", Attendees, u"Dora"_s},
        {"no CN adds nothing",
         "ATTENDEE;EMAIL=eve@example.com;ROLE=OPT-PARTICIPANT:mailto:eve@example.com\n", Attendees,
         u""_s},
        {"mailto value never used", "ATTENDEE:mailto:frank@example.com\n", Attendees, u""_s},
        {"semicolon inside quotes",
         "ATTENDEE;CN=\"Smith; John\";EMAIL=\"js@example.com\":mailto:js@example.com\n", Attendees,
         u"Smith; John (js@example.com)"_s},
        {"colon inside quotes", "ATTENDEE;CN=\"Team: Ops\";RSVP=TRUE:mailto:ops@example.com\n",
         Attendees, u"Team: Ops"_s},
        {"parameter names ignore case",
         "ATTENDEE;cn=Gina;email=gina@example.com:mailto:gina@example.com\n", Attendees,
         u"Gina (gina@example.com)"_s},
        {"two attendees joined",
         "ATTENDEE;CN=Ann:mailto:a@example.com\nATTENDEE;CN=Bob;EMAIL=b@example.com:mailto:b@"
         "example.com\n",
         Attendees, u"Ann, Bob (b@example.com)"_s},
        {"one without CN among others",
         "ATTENDEE;CN=Ann:mailto:a@example.com\nATTENDEE;EMAIL=x@example.com:mailto:x@example.com\n"
         "ATTENDEE;CN=Cid:mailto:c@example.com\n",
         Attendees, u"Ann, Cid"_s},
        {"first without CN",
         "ATTENDEE:mailto:x@example.com\nATTENDEE;CN=Bob:mailto:b@example.com\n", Attendees,
         u"Bob"_s},
        {"typical Google form",
         "ATTENDEE;CUTYPE=INDIVIDUAL;ROLE=REQ-PARTICIPANT;PARTSTAT=ACCEPTED;CN=ann@example.com;X-"
         "NUM-GUESTS=0:mailto:ann@example.com\n",
         Attendees, u"ann@example.com"_s},
        {"delegated-from with a quoted mailto",
         "ATTENDEE;DELEGATED-FROM=\"mailto:boss@example.com\";CN=Hal:mailto:hal@example.com\n",
         Attendees, u"Hal"_s},
        {"UTF-8 name", "ATTENDEE;CN=\"J\xC3\xBCrgen M\xC3\xBCller\":mailto:jm@example.com\n",
         Attendees, u"J\u00fcrgen M\u00fcller"_s},
    });
}

// --- events without a usable start ---------------------------------------------------------------

TEST(Scan, EventsWithoutAUsableStartAreSkipped)
{
    // A missing DTSTART, an empty value, a DTSTART with no colon and year zero each leave an event
    // with no usable start, so only the two good events give rows.
    const EventTable table = build(R"(BEGIN:VCALENDAR
BEGIN:VEVENT
SUMMARY:no start
DTEND:20240305T100000
END:VEVENT
BEGIN:VEVENT
DTSTART:20240305T090000
SUMMARY:good one
END:VEVENT
BEGIN:VEVENT
DTSTART:
SUMMARY:empty start
END:VEVENT
BEGIN:VEVENT
DTSTART;TZID=Europe/Berlin
SUMMARY:start without colon
END:VEVENT
BEGIN:VEVENT
DTSTART:00000615T090000
SUMMARY:year zero
END:VEVENT
BEGIN:VEVENT
DTSTART:20240306T090000
SUMMARY:good two
END:VEVENT
END:VCALENDAR
)");
    EXPECT_EQ(columnTexts(table, Summary), (QStringList{u"good one"_s, u"good two"_s}));
    // Numbers run over listed rows only, so the skipped events leave no gaps.
    EXPECT_EQ(columnTexts(table, LineNo), (QStringList{u"0001"_s, u"0002"_s}));
}

}  // namespace
