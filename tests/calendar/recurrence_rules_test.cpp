// Recurrence rules as RFC 5545 (section 3.8.5.3) gives them by example: each rule with the dates
// the RFC lists for it, copied by hand. The series are written in New York time, as in the RFC,
// and their rows are read back on New York's wall clock; the process runs in Berlin.

#include "calendar/table/table_builder.h"

#include "test_support.h"

using namespace Qt::Literals::StringLiterals;
using namespace velloran;
using vtest::local;

namespace {

// Wall times written as text, or a list made by everyDay().
struct Times {
    // Turns each literal with fromLatin1, so a case's expected list can be written as a brace list
    // of plain date strings.
    Times(std::initializer_list<const char *> written)
    {
        for (const char *time : written)
            list << QString::fromLatin1(time);
    }
    // Not explicit, so a QStringList from everyDay(), or several of them joined with +, fills a
    // RuleCase's expected field directly.
    Times(QStringList made) : list(std::move(made)) {}
    QStringList list;
};

// One RFC example: seriesInNewYork turns the first three fields into event text, and expectCases
// builds its range from start and lastDay and compares the rows with expected.
struct RuleCase {
    // Used twice: as the event's SUMMARY and as the SCOPED_TRACE label that names a failing case.
    const char *name;
    // Only its first eight characters (yyyyMMdd) are parsed for the range, so the time part can be
    // anything the RRULE needs.
    const char *start;  // DTSTART in New York time
    // Pasted as it stands after DTSTART; an embedded \n starts another property, as with the
    // EXDATE before an RRULE or the two RRULEs in one case.
    const char *lines;  // RRULE and whatever else the series holds
    // For a rule with COUNT or UNTIL it lies well past the last occurrence; for a rule without end
    // it is the last listed day, so the range alone ends the list, e.g. 1997-10-24 for every other
    // day.
    QDate lastDay;      // the range runs from the start's day to this day (Berlin time)
    // New York wall times: "yyyy-MM-dd" for 09:00, or "yyyy-MM-dd HH:mm[:ss]".
    Times expected;
};

// Builds a calendar holding one event whose DTSTART carries the New York TZID, so the start is
// read as New York wall time while the range and the process stay in Berlin. The UID is the same
// for every case, since each case builds its own table.
QByteArray seriesInNewYork(const RuleCase &c)
{
    QByteArray text = "BEGIN:VCALENDAR\nBEGIN:VEVENT\nUID:rule@example.com\nSUMMARY:";
    text += c.name;
    text += "\nDTSTART;TZID=America/New_York:";
    text += c.start;
    // c.lines carries no newline of its own at its start, so this one separates it from the
    // DTSTART value.
    text += '\n';
    text += c.lines;
    text += "\nEND:VEVENT\nEND:VCALENDAR\n";
    // Passes only constData() on, so the text must contain no NUL byte for the whole of it to
    // reach vtest::crlf.
    return vtest::crlf(text.constData());
}

// Expands the short form of the expected lists: "1997-09-02" (10 characters) becomes "1997-09-02
// 09:00", while "1997-09-02 12:00" or "1997-09-02 09:00:20" are longer and left alone. The list is
// taken by value, so the case's own list is not changed.
QStringList at9(QStringList days)
{
    for (QString &day : days) {
        // Exactly ten characters means a bare yyyy-MM-dd; anything with a time part is longer.
        if (day.size() == 10)
            day += u" 09:00"_s;
    }
    return days;
}

// Every day from first to last: the long runs of the daily examples.
QStringList everyDay(QDate first, QDate last)
{
    QStringList days;
    // Includes both ends; if first is after last the loop never runs and the list is empty. From
    // 1997-09-02 to 1997-12-23 it gives 29 + 31 + 30 + 23 = 113 days.
    for (QDate day = first; day <= last; day = day.addDays(1))
        days << day.toString(u"yyyy-MM-dd"_s);
    return days;
}

// Runs each case the same way: builds the table for the case's range, reads the start times on New
// York's wall clock and compares them with the expected list after at9 has expanded it.
void expectCases(const std::vector<RuleCase> &cases)
{
    // Rows are rendered in this zone so the expected lists can be written as the RFC writes them,
    // whatever zone the process runs in.
    const QTimeZone newYork("America/New_York");
    for (const RuleCase &c : cases) {
        SCOPED_TRACE(c.name);
        // For "19970902T090000" the first eight characters give 1997-09-02. Midnight of that date
        // in Berlin is 18:00 of the day before in New York, so the range begins before the 09:00
        // start.
        const QDate first = QDate::fromString(QString::fromLatin1(c.start).left(8), u"yyyyMMdd"_s);
        // Both ends are QDateTime without a zone, i.e. local Berlin time: 23:59:59 on lastDay is
        // 17:59:59 in New York, after a 09:00 New York occurrence on that day but before one on
        // the next day.
        const TableOptions range = vtest::rangeOptions(QDateTime(first, QTime(0, 0)),
                                                       QDateTime(c.lastDay, QTime(23, 59, 59)));
        const EventTable table = vtest::build(seriesInNewYork(c), range);
        EXPECT_EQ(vtest::startTimes(table, newYork), at9(c.expected.list));
        // A matching list only counts if the table also reports that it was not cut.
        EXPECT_FALSE(table.isCut());
    }
}

// The UNTIL=19971224T000000Z cases end on 23 December because that moment is 19:00 EST on the
// 23rd: after 09:00 that day, before 09:00 on the 24th. The WKST pair differs because with WKST=MO
// the week of Tuesday 5 August runs to Sunday 10, whereas with WKST=SU it begins on Sunday 3,
// before the start, so the next Sunday counted is the 17th.
TEST(RecurrenceRules, DailyAndWeekly)
{
    // In "every day in January" UNTIL=20000131T140000Z is 09:00 EST on 31 January 2000, exactly
    // the last occurrence, so that day is included.
    expectCases({
        {"daily for 10 occurrences",
         "19970902T090000",
         "RRULE:FREQ=DAILY;COUNT=10",
         QDate(1998, 12, 31),
         {"1997-09-02", "1997-09-03", "1997-09-04", "1997-09-05", "1997-09-06", "1997-09-07",
          "1997-09-08", "1997-09-09", "1997-09-10", "1997-09-11"}},
        // 09:00 on the wall clock on both sides of the end of summer time (26 October).
        {"daily until 24 December 1997", "19970902T090000",
         "RRULE:FREQ=DAILY;UNTIL=19971224T000000Z", QDate(1998, 12, 31),
         everyDay(QDate(1997, 9, 2), QDate(1997, 12, 23))},
        {"every other day, forever",
         "19970902T090000",
         "RRULE:FREQ=DAILY;INTERVAL=2",
         QDate(1997, 10, 24),
         {"1997-09-02", "1997-09-04", "1997-09-06", "1997-09-08", "1997-09-10", "1997-09-12",
          "1997-09-14", "1997-09-16", "1997-09-18", "1997-09-20", "1997-09-22", "1997-09-24",
          "1997-09-26", "1997-09-28", "1997-09-30", "1997-10-02", "1997-10-04", "1997-10-06",
          "1997-10-08", "1997-10-10", "1997-10-12", "1997-10-14", "1997-10-16", "1997-10-18",
          "1997-10-20", "1997-10-22", "1997-10-24"}},
        {"every 10 days, 5 occurrences",
         "19970902T090000",
         "RRULE:FREQ=DAILY;INTERVAL=10;COUNT=5",
         QDate(1998, 12, 31),
         {"1997-09-02", "1997-09-12", "1997-09-22", "1997-10-02", "1997-10-12"}},
        {"every day in January, for 3 years", "19980101T090000",
         "RRULE:FREQ=YEARLY;UNTIL=20000131T140000Z;BYMONTH=1;BYDAY=SU,MO,TU,WE,TH,FR,SA",
         QDate(2001, 12, 31),
         everyDay(QDate(1998, 1, 1), QDate(1998, 1, 31)) +
             everyDay(QDate(1999, 1, 1), QDate(1999, 1, 31)) +
             everyDay(QDate(2000, 1, 1), QDate(2000, 1, 31))},
        {"weekly for 10 occurrences",
         "19970902T090000",
         "RRULE:FREQ=WEEKLY;COUNT=10",
         QDate(1998, 12, 31),
         {"1997-09-02", "1997-09-09", "1997-09-16", "1997-09-23", "1997-09-30", "1997-10-07",
          "1997-10-14", "1997-10-21", "1997-10-28", "1997-11-04"}},
        {"weekly until 24 December 1997",
         "19970902T090000",
         "RRULE:FREQ=WEEKLY;UNTIL=19971224T000000Z",
         QDate(1998, 12, 31),
         {"1997-09-02", "1997-09-09", "1997-09-16", "1997-09-23", "1997-09-30", "1997-10-07",
          "1997-10-14", "1997-10-21", "1997-10-28", "1997-11-04", "1997-11-11", "1997-11-18",
          "1997-11-25", "1997-12-02", "1997-12-09", "1997-12-16", "1997-12-23"}},
        {"every other week, forever",
         "19970902T090000",
         "RRULE:FREQ=WEEKLY;INTERVAL=2;WKST=SU",
         QDate(1998, 2, 17),
         {"1997-09-02", "1997-09-16", "1997-09-30", "1997-10-14", "1997-10-28", "1997-11-11",
          "1997-11-25", "1997-12-09", "1997-12-23", "1998-01-06", "1998-01-20", "1998-02-03",
          "1998-02-17"}},
        {"weekly on Tuesday and Thursday for five weeks, by UNTIL",
         "19970902T090000",
         "RRULE:FREQ=WEEKLY;UNTIL=19971007T000000Z;WKST=SU;BYDAY=TU,TH",
         QDate(1998, 12, 31),
         {"1997-09-02", "1997-09-04", "1997-09-09", "1997-09-11", "1997-09-16", "1997-09-18",
          "1997-09-23", "1997-09-25", "1997-09-30", "1997-10-02"}},
        {"weekly on Tuesday and Thursday for five weeks, by COUNT",
         "19970902T090000",
         "RRULE:FREQ=WEEKLY;COUNT=10;WKST=SU;BYDAY=TU,TH",
         QDate(1998, 12, 31),
         {"1997-09-02", "1997-09-04", "1997-09-09", "1997-09-11", "1997-09-16", "1997-09-18",
          "1997-09-23", "1997-09-25", "1997-09-30", "1997-10-02"}},
        {"every other week on Monday, Wednesday and Friday until 24 December",
         "19970901T090000",
         "RRULE:FREQ=WEEKLY;INTERVAL=2;UNTIL=19971224T000000Z;WKST=SU;BYDAY=MO,WE,FR",
         QDate(1998, 12, 31),
         {"1997-09-01", "1997-09-03", "1997-09-05", "1997-09-15", "1997-09-17",
          "1997-09-19", "1997-09-29", "1997-10-01", "1997-10-03", "1997-10-13",
          "1997-10-15", "1997-10-17", "1997-10-27", "1997-10-29", "1997-10-31",
          "1997-11-10", "1997-11-12", "1997-11-14", "1997-11-24", "1997-11-26",
          "1997-11-28", "1997-12-08", "1997-12-10", "1997-12-12", "1997-12-22"}},
        {"every other week on Tuesday and Thursday, for 8 occurrences",
         "19970902T090000",
         "RRULE:FREQ=WEEKLY;INTERVAL=2;COUNT=8;WKST=SU;BYDAY=TU,TH",
         QDate(1998, 12, 31),
         {"1997-09-02", "1997-09-04", "1997-09-16", "1997-09-18", "1997-09-30", "1997-10-02",
          "1997-10-14", "1997-10-16"}},
        {"the week starts on Monday",
         "19970805T090000",
         "RRULE:FREQ=WEEKLY;INTERVAL=2;COUNT=4;BYDAY=TU,SU;WKST=MO",
         QDate(1998, 12, 31),
         {"1997-08-05", "1997-08-10", "1997-08-19", "1997-08-24"}},
        {"the same with the week starting on Sunday",
         "19970805T090000",
         "RRULE:FREQ=WEEKLY;INTERVAL=2;COUNT=4;BYDAY=TU,SU;WKST=SU",
         QDate(1998, 12, 31),
         {"1997-08-05", "1997-08-17", "1997-08-19", "1997-08-31"}},
    });
}

// BYMONTHDAY=-3 gives the 26th in February 1998, which has 28 days; BYSETPOS=3 over TU,WE,TH in
// September 1997 takes Tuesday 2, Wednesday 3 and Thursday 4 in order, so the 4th. In the February
// 2007 case COUNT=5 counts only dates that exist, so the missing 30 February moves the fifth
// occurrence to 30 March.
TEST(RecurrenceRules, Monthly)
{
    // The Friday-the-13th case lists no 1997-09-02 because its EXDATE removes the start; the same
    // rule without EXDATE in StartIsAlwaysTheFirstOccurrence lists it.
    expectCases({
        {"monthly on the first Friday for 10 occurrences",
         "19970905T090000",
         "RRULE:FREQ=MONTHLY;COUNT=10;BYDAY=1FR",
         QDate(1999, 12, 31),
         {"1997-09-05", "1997-10-03", "1997-11-07", "1997-12-05", "1998-01-02", "1998-02-06",
          "1998-03-06", "1998-04-03", "1998-05-01", "1998-06-05"}},
        {"monthly on the first Friday until 24 December 1997",
         "19970905T090000",
         "RRULE:FREQ=MONTHLY;UNTIL=19971224T000000Z;BYDAY=1FR",
         QDate(1999, 12, 31),
         {"1997-09-05", "1997-10-03", "1997-11-07", "1997-12-05"}},
        {"every other month on the first and last Sunday, for 10 occurrences",
         "19970907T090000",
         "RRULE:FREQ=MONTHLY;INTERVAL=2;COUNT=10;BYDAY=1SU,-1SU",
         QDate(1999, 12, 31),
         {"1997-09-07", "1997-09-28", "1997-11-02", "1997-11-30", "1998-01-04", "1998-01-25",
          "1998-03-01", "1998-03-29", "1998-05-03", "1998-05-31"}},
        {"monthly on the second-to-last Monday for 6 months",
         "19970922T090000",
         "RRULE:FREQ=MONTHLY;COUNT=6;BYDAY=-2MO",
         QDate(1999, 12, 31),
         {"1997-09-22", "1997-10-20", "1997-11-17", "1997-12-22", "1998-01-19", "1998-02-16"}},
        {"monthly on the third-to-last day, forever",
         "19970928T090000",
         "RRULE:FREQ=MONTHLY;BYMONTHDAY=-3",
         QDate(1998, 2, 28),
         {"1997-09-28", "1997-10-29", "1997-11-28", "1997-12-29", "1998-01-29", "1998-02-26"}},
        {"monthly on the 2nd and 15th for 10 occurrences",
         "19970902T090000",
         "RRULE:FREQ=MONTHLY;COUNT=10;BYMONTHDAY=2,15",
         QDate(1999, 12, 31),
         {"1997-09-02", "1997-09-15", "1997-10-02", "1997-10-15", "1997-11-02", "1997-11-15",
          "1997-12-02", "1997-12-15", "1998-01-02", "1998-01-15"}},
        {"monthly on the first and last day for 10 occurrences",
         "19970930T090000",
         "RRULE:FREQ=MONTHLY;COUNT=10;BYMONTHDAY=1,-1",
         QDate(1999, 12, 31),
         {"1997-09-30", "1997-10-01", "1997-10-31", "1997-11-01", "1997-11-30", "1997-12-01",
          "1997-12-31", "1998-01-01", "1998-01-31", "1998-02-01"}},
        {"every 18 months on the 10th to 15th, for 10 occurrences",
         "19970910T090000",
         "RRULE:FREQ=MONTHLY;INTERVAL=18;COUNT=10;BYMONTHDAY=10,11,12,13,14,15",
         QDate(1999, 12, 31),
         {"1997-09-10", "1997-09-11", "1997-09-12", "1997-09-13", "1997-09-14", "1997-09-15",
          "1999-03-10", "1999-03-11", "1999-03-12", "1999-03-13"}},
        {"every Tuesday, every other month",
         "19970902T090000",
         "RRULE:FREQ=MONTHLY;INTERVAL=2;BYDAY=TU",
         QDate(1998, 3, 31),
         {"1997-09-02", "1997-09-09", "1997-09-16", "1997-09-23", "1997-09-30", "1997-11-04",
          "1997-11-11", "1997-11-18", "1997-11-25", "1998-01-06", "1998-01-13", "1998-01-20",
          "1998-01-27", "1998-03-03", "1998-03-10", "1998-03-17", "1998-03-24", "1998-03-31"}},
        {"every Friday the 13th, forever (DTSTART left out by EXDATE)",
         "19970902T090000",
         "EXDATE;TZID=America/New_York:19970902T090000\n"
         "RRULE:FREQ=MONTHLY;BYDAY=FR;BYMONTHDAY=13",
         QDate(2000, 12, 31),
         {"1998-02-13", "1998-03-13", "1998-11-13", "1999-08-13", "2000-10-13"}},
        {"the first Saturday after the first Sunday of the month, forever",
         "19970913T090000",
         "RRULE:FREQ=MONTHLY;BYDAY=SA;BYMONTHDAY=7,8,9,10,11,12,13",
         QDate(1998, 6, 13),
         {"1997-09-13", "1997-10-11", "1997-11-08", "1997-12-13", "1998-01-10", "1998-02-07",
          "1998-03-07", "1998-04-11", "1998-05-09", "1998-06-13"}},
        {"the third of Tuesday, Wednesday or Thursday, for 3 months",
         "19970904T090000",
         "RRULE:FREQ=MONTHLY;COUNT=3;BYDAY=TU,WE,TH;BYSETPOS=3",
         QDate(1999, 12, 31),
         {"1997-09-04", "1997-10-07", "1997-11-06"}},
        {"the second-to-last weekday of the month",
         "19970929T090000",
         "RRULE:FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=-2",
         QDate(1998, 3, 31),
         {"1997-09-29", "1997-10-30", "1997-11-27", "1997-12-30", "1998-01-29", "1998-02-26",
          "1998-03-30"}},
        {"a 30th that February has not is skipped",
         "20070115T090000",
         "RRULE:FREQ=MONTHLY;BYMONTHDAY=15,30;COUNT=5",
         QDate(2008, 12, 31),
         {"2007-01-15", "2007-01-30", "2007-02-15", "2007-03-15", "2007-03-30"}},
    });
}

// BYYEARDAY=100 is 10 April in 1997 (31 + 28 + 31 = 90 days before April) but 9 April in leap 2000
// (91 days before). BYWEEKNO=20 with BYDAY=MO gives 17 May in 1999 but 11 May in 1998. The
// election-day rule takes the one Tuesday among 2 to 8 November.
TEST(RecurrenceRules, Yearly)
{
    expectCases({
        {"yearly in June and July for 10 occurrences",
         "19970610T090000",
         "RRULE:FREQ=YEARLY;COUNT=10;BYMONTH=6,7",
         QDate(2005, 12, 31),
         {"1997-06-10", "1997-07-10", "1998-06-10", "1998-07-10", "1999-06-10", "1999-07-10",
          "2000-06-10", "2000-07-10", "2001-06-10", "2001-07-10"}},
        {"every other year in January, February and March, for 10 occurrences",
         "19970310T090000",
         "RRULE:FREQ=YEARLY;INTERVAL=2;COUNT=10;BYMONTH=1,2,3",
         QDate(2005, 12, 31),
         {"1997-03-10", "1999-01-10", "1999-02-10", "1999-03-10", "2001-01-10", "2001-02-10",
          "2001-03-10", "2003-01-10", "2003-02-10", "2003-03-10"}},
        {"every third year on the 1st, 100th and 200th day, for 10 occurrences",
         "19970101T090000",
         "RRULE:FREQ=YEARLY;INTERVAL=3;COUNT=10;BYYEARDAY=1,100,200",
         QDate(2007, 12, 31),
         {"1997-01-01", "1997-04-10", "1997-07-19", "2000-01-01", "2000-04-09", "2000-07-18",
          "2003-01-01", "2003-04-10", "2003-07-19", "2006-01-01"}},
        {"every 20th Monday of the year, forever",
         "19970519T090000",
         "RRULE:FREQ=YEARLY;BYDAY=20MO",
         QDate(1999, 12, 31),
         {"1997-05-19", "1998-05-18", "1999-05-17"}},
        {"Monday of week number 20, forever",
         "19970512T090000",
         "RRULE:FREQ=YEARLY;BYWEEKNO=20;BYDAY=MO",
         QDate(1999, 12, 31),
         {"1997-05-12", "1998-05-11", "1999-05-17"}},
        {"every Thursday in March, forever",
         "19970313T090000",
         "RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=TH",
         QDate(1999, 12, 31),
         {"1997-03-13", "1997-03-20", "1997-03-27", "1998-03-05", "1998-03-12", "1998-03-19",
          "1998-03-26", "1999-03-04", "1999-03-11", "1999-03-18", "1999-03-25"}},
        {"every Thursday in June, July and August, forever",
         "19970605T090000",
         "RRULE:FREQ=YEARLY;BYDAY=TH;BYMONTH=6,7,8",
         QDate(1998, 6, 4),
         {"1997-06-05", "1997-06-12", "1997-06-19", "1997-06-26", "1997-07-03", "1997-07-10",
          "1997-07-17", "1997-07-24", "1997-07-31", "1997-08-07", "1997-08-14", "1997-08-21",
          "1997-08-28", "1998-06-04"}},
        {"US presidential election day",
         "19961105T090000",
         "RRULE:FREQ=YEARLY;INTERVAL=4;BYMONTH=11;BYDAY=TU;BYMONTHDAY=2,3,4,5,6,7,8",
         QDate(2004, 12, 31),
         {"1996-11-05", "2000-11-07", "2004-11-02"}},
    });
}

// In the 20-minute cases lastDay is the start's own day: the range ends at 23:59:59 Berlin,
// 17:59:59 in New York, so the list holds 16:40 but not 09:00 of the next day.
TEST(RecurrenceRules, WithinTheDay)
{
    // The expected strings carry seconds only where they are not zero, so "09:00:20" sits beside
    // "09:01".
    expectCases({
        // The RFC lists 15:00 too, but 17:00 UTC is 13:00 in New York: the rule ends before.
        {"every 3 hours until 17:00 UTC",
         "19970902T090000",
         "RRULE:FREQ=HOURLY;INTERVAL=3;UNTIL=19970902T170000Z",
         QDate(1997, 9, 3),
         {"1997-09-02 09:00", "1997-09-02 12:00"}},
        {"every 15 minutes for 6 occurrences",
         "19970902T090000",
         "RRULE:FREQ=MINUTELY;INTERVAL=15;COUNT=6",
         QDate(1997, 9, 3),
         {"1997-09-02 09:00", "1997-09-02 09:15", "1997-09-02 09:30", "1997-09-02 09:45",
          "1997-09-02 10:00", "1997-09-02 10:15"}},
        {"every hour and a half for 4 occurrences",
         "19970902T090000",
         "RRULE:FREQ=MINUTELY;INTERVAL=90;COUNT=4",
         QDate(1997, 9, 3),
         {"1997-09-02 09:00", "1997-09-02 10:30", "1997-09-02 12:00", "1997-09-02 13:30"}},
        {"every 20 minutes from 9:00 to 16:40, daily",
         "19970902T090000",
         "RRULE:FREQ=DAILY;BYHOUR=9,10,11,12,13,14,15,16;BYMINUTE=0,20,40",
         QDate(1997, 9, 2),
         {"1997-09-02 09:00", "1997-09-02 09:20", "1997-09-02 09:40", "1997-09-02 10:00",
          "1997-09-02 10:20", "1997-09-02 10:40", "1997-09-02 11:00", "1997-09-02 11:20",
          "1997-09-02 11:40", "1997-09-02 12:00", "1997-09-02 12:20", "1997-09-02 12:40",
          "1997-09-02 13:00", "1997-09-02 13:20", "1997-09-02 13:40", "1997-09-02 14:00",
          "1997-09-02 14:20", "1997-09-02 14:40", "1997-09-02 15:00", "1997-09-02 15:20",
          "1997-09-02 15:40", "1997-09-02 16:00", "1997-09-02 16:20", "1997-09-02 16:40"}},
        {"the same every 20 minutes by the hours",
         "19970902T090000",
         "RRULE:FREQ=MINUTELY;INTERVAL=20;BYHOUR=9,10,11,12,13,14,15,16",
         QDate(1997, 9, 2),
         {"1997-09-02 09:00", "1997-09-02 09:20", "1997-09-02 09:40", "1997-09-02 10:00",
          "1997-09-02 10:20", "1997-09-02 10:40", "1997-09-02 11:00", "1997-09-02 11:20",
          "1997-09-02 11:40", "1997-09-02 12:00", "1997-09-02 12:20", "1997-09-02 12:40",
          "1997-09-02 13:00", "1997-09-02 13:20", "1997-09-02 13:40", "1997-09-02 14:00",
          "1997-09-02 14:20", "1997-09-02 14:40", "1997-09-02 15:00", "1997-09-02 15:20",
          "1997-09-02 15:40", "1997-09-02 16:00", "1997-09-02 16:20", "1997-09-02 16:40"}},
        {"every 20 seconds for 4 occurrences",
         "19970902T090000",
         "RRULE:FREQ=SECONDLY;INTERVAL=20;COUNT=4",
         QDate(1997, 9, 3),
         {"1997-09-02 09:00", "1997-09-02 09:00:20", "1997-09-02 09:00:40", "1997-09-02 09:01"}},
        {"every half hour on the minute and half minute",
         "19970902T090000",
         "RRULE:FREQ=MINUTELY;INTERVAL=30;BYSECOND=0,30;COUNT=4",
         QDate(1997, 9, 3),
         {"1997-09-02 09:00", "1997-09-02 09:00:30", "1997-09-02 09:30", "1997-09-02 09:30:30"}},
    });
}

// DTSTART is the first occurrence even where the rule would not make it; COUNT, UNTIL and the
// range bound the rest. COUNT counts that start among its occurrences.
TEST(RecurrenceRules, StartIsAlwaysTheFirstOccurrence)
{
    // 2024-03-06 is a Wednesday, so a Monday rule lists it and then 11 and 18 March to make
    // COUNT=3. UNTIL=20240304T140000Z is 09:00 EST, the start itself; UNTIL=20240320T000000Z is
    // 20:00 EDT on 19 March, as summer time began on 10 March, so the 18th is last. The two rules
    // give 6, 11, 13, 18 and 6, 8, 13, 15; 6 and 13 appear once, leaving six rows.
    expectCases({
        {"COUNT counts a start the weekly rule would not make",
         "20240306T090000",
         "RRULE:FREQ=WEEKLY;BYDAY=MO;COUNT=3",
         QDate(2024, 12, 31),
         {"2024-03-06", "2024-03-11", "2024-03-18"}},
        {"COUNT counts such a start of a monthly rule",
         "19970902T090000",
         "RRULE:FREQ=MONTHLY;BYDAY=FR;BYMONTHDAY=13;COUNT=3",
         QDate(1999, 12, 31),
         {"1997-09-02", "1998-02-13", "1998-03-13"}},
        {"COUNT counts such a start of a rule of minutes",
         "20240306T090010",
         "RRULE:FREQ=MINUTELY;BYSECOND=0;COUNT=3",
         QDate(2024, 3, 6),
         {"2024-03-06 09:00:10", "2024-03-06 09:01", "2024-03-06 09:02"}},
        {"COUNT=1 with such a start lists the start alone",
         "20240306T090000",
         "RRULE:FREQ=WEEKLY;BYDAY=MO;COUNT=1",
         QDate(2024, 12, 31),
         {"2024-03-06"}},
        {"a Tuesday start of a Friday the 13th rule",
         "19970902T090000",
         "RRULE:FREQ=MONTHLY;BYDAY=FR;BYMONTHDAY=13",
         QDate(1998, 3, 31),
         {"1997-09-02", "1998-02-13", "1998-03-13"}},
        {"a start on a day the weekly rule skips",
         "20240306T090000",
         "RRULE:FREQ=WEEKLY;BYDAY=MO;UNTIL=20240320T000000Z",
         QDate(2024, 12, 31),
         {"2024-03-06", "2024-03-11", "2024-03-18"}},
        {"UNTIL as a date counts its whole day",
         "20240304T090000",
         "RRULE:FREQ=DAILY;UNTIL=20240306",
         QDate(2024, 12, 31),
         {"2024-03-04", "2024-03-05", "2024-03-06"}},
        {"UNTIL at the start's own moment",
         "20240304T090000",
         "RRULE:FREQ=DAILY;UNTIL=20240304T140000Z",
         QDate(2024, 12, 31),
         {"2024-03-04"}},
        {"UNTIL before the start still lists the start",
         "20240304T090000",
         "RRULE:FREQ=DAILY;UNTIL=20240301T000000Z",
         QDate(2024, 12, 31),
         {"2024-03-04"}},
        {"the range end bounds a rule without end",
         "20240304T090000",
         "RRULE:FREQ=DAILY",
         QDate(2024, 3, 6),
         {"2024-03-04", "2024-03-05", "2024-03-06"}},
        {"two rules make one list without doubles",
         "20240306T090000",
         "RRULE:FREQ=WEEKLY;BYDAY=MO,WE;COUNT=4\nRRULE:FREQ=WEEKLY;BYDAY=WE,FR;COUNT=4",
         QDate(2024, 12, 31),
         {"2024-03-06", "2024-03-08", "2024-03-11", "2024-03-13", "2024-03-15", "2024-03-18"}},
    });
}

// A UNTIL on a day or at a time that does not exist is carried over as such a DTSTART is: 37 March
// is 6 April, 31 February is 2 March, day 0 the last of the month before, 24:00 the next midnight.
TEST(RecurrenceRules, UntilOnADayThatDoesNotExistIsCarriedOver)
{
    // 6 April 08:00 UTC is 04:00 EDT, so Monday 1 April falls before UNTIL and 8 April after it.
    // With INTERVAL=5 from 09:00 the hours run 09:00, 14:00, 19:00 and then 00:00 on 5 March,
    // which equals the carried-over 24:00 and is kept.
    expectCases({
        {"37 March in UTC is 6 April, 04:00 in New York",
         "20240304T090000",
         "RRULE:FREQ=WEEKLY;UNTIL=20240337T080000Z",
         QDate(2024, 12, 31),
         {"2024-03-04", "2024-03-11", "2024-03-18", "2024-03-25", "2024-04-01"}},
        {"31 February as a date is the whole of 2 March", "20240226T090000",
         "RRULE:FREQ=DAILY;UNTIL=20240231", QDate(2024, 12, 31),
         everyDay(QDate(2024, 2, 26), QDate(2024, 3, 2))},
        {"day 0 of April is 31 March",
         "20240328T090000",
         "RRULE:FREQ=DAILY;BYHOUR=9,21;UNTIL=20240400T235959",
         QDate(2024, 12, 31),
         {"2024-03-28", "2024-03-28 21:00", "2024-03-29", "2024-03-29 21:00", "2024-03-30",
          "2024-03-30 21:00", "2024-03-31", "2024-03-31 21:00"}},
        {"24:00 is midnight of the next day",
         "20240304T090000",
         "RRULE:FREQ=HOURLY;INTERVAL=5;UNTIL=20240304T240000",
         QDate(2024, 12, 31),
         {"2024-03-04", "2024-03-04 14:00", "2024-03-04 19:00", "2024-03-05 00:00"}},
    });
}

// BYSETPOS picks up to the last day of the largest set a month or year of the rule can have;
// positions beyond it never match and leave those within it as they are.
TEST(RecurrenceRules, SetPositionsUpToTheLargestSet)
{
    // January, May, July and October 2024 have 23 weekdays, the most any month has, so position 23
    // is the 31st in each and -24 never matches. In March the last weekday is Friday 29, since the
    // 30th and 31st fall on the weekend. 2024 (leap, starting on a Monday) and 2029 (starting on a
    // Monday) are the years with 53 Mondays.
    expectCases({
        {"the 23rd weekday, of months that have so many",
         "20240101T090000",
         "RRULE:FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=23",
         QDate(2024, 12, 31),
         {"2024-01-01", "2024-01-31", "2024-05-31", "2024-07-31", "2024-10-31"}},
        {"the last weekday, beside a position no month has",
         "20240101T090000",
         "RRULE:FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=-1,-24,366;COUNT=4",
         QDate(2024, 12, 31),
         {"2024-01-01", "2024-01-31", "2024-02-29", "2024-03-29"}},
        {"the 53rd Monday, of years that have so many",
         "20240101T090000",
         "RRULE:FREQ=YEARLY;BYDAY=MO;BYSETPOS=53",
         QDate(2030, 12, 31),
         {"2024-01-01", "2024-12-30", "2029-12-31"}},
    });
}

// A rule that starts before 1583 keeps to the Gregorian calendar the file is written in (libical
// alone would read such a start in the Julian one, ten days and more apart): its days are those
// python-dateutil lists, in the present and at its start.
TEST(RecurrenceRules, RulesFromBeforeTheGregorianYears)
{
    // The cases carry their own range and expected list, as these starts have no TZID and are
    // compared without a zone.
    const struct {
        // Written without TZID, so DTSTART has no zone, unlike the New York series above.
        const char *start;
        const char *rule;
        QDate first;
        QDate last;
        // Written with 09:00 in full, as at9 is not applied to these lists.
        QStringList expected;
    } cases[] = {
        {"10000101T090000",
         "FREQ=WEEKLY;BYDAY=MO,TU",
         QDate(2024, 1, 1),
         QDate(2024, 1, 14),
         {u"2024-01-01 09:00"_s, u"2024-01-02 09:00"_s, u"2024-01-08 09:00"_s,
          u"2024-01-09 09:00"_s}},
        {"10000101T090000",
         "FREQ=WEEKLY;BYDAY=MO,TU",
         QDate(1000, 1, 1),
         QDate(1000, 1, 14),
         {u"1000-01-01 09:00"_s, u"1000-01-06 09:00"_s, u"1000-01-07 09:00"_s,
          u"1000-01-13 09:00"_s, u"1000-01-14 09:00"_s}},
        {"00010101T090000",
         "FREQ=WEEKLY;UNTIL=20240104T235959;BYDAY=MO,TU,WE,TH,FR",
         QDate(2024, 1, 1),
         QDate(2024, 1, 14),
         {u"2024-01-01 09:00"_s, u"2024-01-02 09:00"_s, u"2024-01-03 09:00"_s,
          u"2024-01-04 09:00"_s}},
        {"08260724T090000",
         "FREQ=WEEKLY;INTERVAL=3",
         QDate(2024, 1, 1),
         QDate(2024, 2, 14),
         {u"2024-01-12 09:00"_s, u"2024-02-02 09:00"_s}},
        {"10000101T090000",
         "FREQ=MONTHLY;BYDAY=2TU",
         QDate(2024, 1, 1),
         QDate(2024, 3, 31),
         {u"2024-01-09 09:00"_s, u"2024-02-13 09:00"_s, u"2024-03-12 09:00"_s}},
    };
    for (const auto &c : cases) {
        // Labels a failure with both the start and the rule, since several cases share a start.
        SCOPED_TRACE(std::string(c.start) + " " + c.rule);
        // The same event text as seriesInNewYork, except that DTSTART has no TZID.
        const QByteArray text = QByteArray("BEGIN:VCALENDAR\nBEGIN:VEVENT\nUID:old\nDTSTART:") +
                                c.start + "\nRRULE:" + c.rule + "\nEND:VEVENT\nEND:VCALENDAR\n";
        // The range runs from 00:00 on first to 23:59:59 on last in local time.
        const EventTable table =
            vtest::build(vtest::crlf(text.constData()),
                         vtest::rangeOptions(QDateTime(c.first, QTime(0, 0)),
                                             QDateTime(c.last, QTime(23, 59, 59))));
        // The one-argument startTimes is used here, with no New York zone passed, as the event
        // itself has none.
        EXPECT_EQ(vtest::startTimes(table), c.expected);
    }
}

// A range that begins after the start lists the same occurrences of a counted rule as a range
// from the start does.
TEST(RecurrenceRules, CountedOccurrencesAreTheSameInALaterRange)
{
    // lastDay and expected stay empty: this test sets its own range and checks its own list.
    const RuleCase series{"Mondays from a Wednesday",
                          "20240306T090000",
                          "RRULE:FREQ=WEEKLY;BYDAY=MO;COUNT=3",
                          {},
                          {}};
    // The range starts on 15 March, after the start of 6 March and the Monday of 11 March. Had
    // COUNT been counted from the range start, it would list 18 and 25 March and 1 April; counted
    // from DTSTART (6, 11, 18), only the 18th is left.
    const EventTable table = vtest::build(
        seriesInNewYork(series), vtest::rangeOptions(local(2024, 3, 15), local(2024, 4, 30)));
    EXPECT_EQ(vtest::startTimes(table, QTimeZone("America/New_York")),
              QStringList{u"2024-03-18 09:00"_s});
}

}  // namespace
