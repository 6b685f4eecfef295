// Series across changes of daylight saving time, in system zones and in zones the calendar
// defines itself, seen from Berlin and from New York; and the lengths DTEND and DURATION give.

#include "calendar/table/table_builder.h"

#include "test_support.h"

using namespace Qt::Literals::StringLiterals;
using namespace velloran;
using vtest::calendarOf;
using vtest::columnTexts;
using vtest::endTimes;
using vtest::startTimes;

namespace {

// One VEVENT with the given lines.
QByteArray event(const char *lines)
{
    return calendarOf(QByteArray("BEGIN:VEVENT\nUID:zones@example.com\nSUMMARY:Meeting\n") + lines +
                      "\nEND:VEVENT\n");
}

// Mondays 09:00-10:00 in Berlin around both changes of 2024: Europe moves its clocks on 31 March
// and 27 October, the United States on 10 March and 3 November.
const char *kBerlinSpring =
    "DTSTART;TZID=Europe/Berlin:20240304T090000\nDTEND;TZID=Europe/Berlin:20240304T100000\n"
    "RRULE:FREQ=WEEKLY;COUNT=5";
const char *kBerlinAutumn =
    "DTSTART;TZID=Europe/Berlin:20241021T090000\nDTEND;TZID=Europe/Berlin:20241021T100000\n"
    "RRULE:FREQ=WEEKLY;COUNT=3";

struct ZoneCase {
    const char *name;
    const char *lines;
    QStringList starts;  // local wall times
};

void expectHourLong(const std::vector<ZoneCase> &cases, QDate first, QDate last)
{
    for (const ZoneCase &c : cases) {
        SCOPED_TRACE(c.name);
        const EventTable table = vtest::build(event(c.lines), vtest::dayRange(first, last));
        EXPECT_EQ(startTimes(table), c.starts);
        EXPECT_EQ(columnTexts(table, Hours), QStringList(c.starts.size(), u"1.00"_s));
        for (int row = 0; row < table.rowCount(); ++row) {
            const QDateTime start = QDateTime::fromString(c.starts[row], u"yyyy-MM-dd HH:mm"_s);
            EXPECT_EQ(vtest::cell(table, row, StartAt), vtest::startAt(start.date(), start.time()));
        }
    }
}

const QStringList kNineInSpring{u"2024-03-04 09:00"_s, u"2024-03-11 09:00"_s, u"2024-03-18 09:00"_s,
                                u"2024-03-25 09:00"_s, u"2024-04-01 09:00"_s};
const QStringList kNineInAutumn{u"2024-10-21 09:00"_s, u"2024-10-28 09:00"_s,
                                u"2024-11-04 09:00"_s};

// The Outlook form of Berlin's zone: a display name the system does not know, with the rules.
const char *kOutlookBerlin =
    "BEGIN:VTIMEZONE\nTZID:(UTC+01:00) Amsterdam, Berlin, Bern, Rome, Stockholm, Vienna\n"
    "BEGIN:STANDARD\nDTSTART:16010101T030000\nTZOFFSETFROM:+0200\nTZOFFSETTO:+0100\n"
    "RRULE:FREQ=YEARLY;INTERVAL=1;BYDAY=-1SU;BYMONTH=10\nEND:STANDARD\n"
    "BEGIN:DAYLIGHT\nDTSTART:16010101T020000\nTZOFFSETFROM:+0100\nTZOFFSETTO:+0200\n"
    "RRULE:FREQ=YEARLY;INTERVAL=1;BYDAY=-1SU;BYMONTH=3\nEND:DAYLIGHT\nEND:VTIMEZONE\n";

// A zone of the calendar's own that no system zone matches: New York's offsets and US rules
// under a name of no database.
const char *kCustomUs =
    "BEGIN:VTIMEZONE\nTZID:Customized Time Zone\n"
    "BEGIN:STANDARD\nDTSTART:16010101T020000\nTZOFFSETFROM:-0400\nTZOFFSETTO:-0500\n"
    "RRULE:FREQ=YEARLY;BYDAY=1SU;BYMONTH=11\nEND:STANDARD\n"
    "BEGIN:DAYLIGHT\nDTSTART:16010101T020000\nTZOFFSETFROM:-0500\nTZOFFSETTO:-0400\n"
    "RRULE:FREQ=YEARLY;BYDAY=2SU;BYMONTH=3\nEND:DAYLIGHT\nEND:VTIMEZONE\n";

QByteArray inDefinedZone(const char *vtimezone, const char *tzid, const char *start,
                         const char *end, const char *more)
{
    return calendarOf(QByteArray(vtimezone) + "BEGIN:VEVENT\nUID:defined@example.com\n" +
                      "SUMMARY:Meeting\nDTSTART;TZID=\"" + tzid + "\":" + start +
                      "\nDTEND;TZID=\"" + tzid + "\":" + end + '\n' + more + "\nEND:VEVENT\n");
}

// A 09:00 meeting in Berlin stays at 09:00 Berlin time and an hour long on both sides of a change.
TEST(SeriesZones, BerlinMeetingSeenFromBerlin)
{
    expectHourLong(
        {{"spring, TZID", kBerlinSpring, kNineInSpring},
         {"spring, floating times",
          "DTSTART:20240304T090000\nDTEND:20240304T100000\nRRULE:FREQ=WEEKLY;COUNT=5",
          kNineInSpring},
         {"spring, Windows zone name",
          "DTSTART;TZID=W. Europe Standard Time:20240304T090000\n"
          "DTEND;TZID=W. Europe Standard Time:20240304T100000\nRRULE:FREQ=WEEKLY;COUNT=5",
          kNineInSpring}},
        QDate(2024, 3, 1), QDate(2024, 4, 30));
    expectHourLong({{"autumn", kBerlinAutumn, kNineInAutumn}}, QDate(2024, 10, 1),
                   QDate(2024, 11, 30));
}

// From New York the same meeting is an hour later in the weeks when only one of the two zones
// is on summer time.
TEST(SeriesZones, BerlinMeetingSeenFromNewYork)
{
    const vtest::ZoneGuard newYork("America/New_York");
    expectHourLong({{"spring",
                     kBerlinSpring,
                     {u"2024-03-04 03:00"_s, u"2024-03-11 04:00"_s, u"2024-03-18 04:00"_s,
                      u"2024-03-25 04:00"_s, u"2024-04-01 03:00"_s}}},
                   QDate(2024, 3, 1), QDate(2024, 4, 30));
    expectHourLong({{"autumn",
                     kBerlinAutumn,
                     {u"2024-10-21 03:00"_s, u"2024-10-28 04:00"_s, u"2024-11-04 03:00"_s}}},
                   QDate(2024, 10, 1), QDate(2024, 11, 30));
}

// A zone the file defines gives its own offsets: Outlook's Berlin is Berlin; a customized zone
// with US rules is New York; an unknown TZID without a definition is local time as written.
TEST(SeriesZones, ZonesTheCalendarDefines)
{
    const char *outlook = "(UTC+01:00) Amsterdam, Berlin, Bern, Rome, Stockholm, Vienna";
    const char *weekly = "RRULE:FREQ=WEEKLY;COUNT=5";
    struct Case {
        const char *name;
        QByteArray text;
        QStringList starts;
    };
    const std::vector<Case> cases{
        {"Outlook display name",
         inDefinedZone(kOutlookBerlin, outlook, "20240304T090000", "20240304T100000", weekly),
         kNineInSpring},
        {"customized zone with US rules",
         inDefinedZone(kCustomUs, "Customized Time Zone", "20240304T030000", "20240304T040000",
                       weekly),
         {u"2024-03-04 09:00"_s, u"2024-03-11 08:00"_s, u"2024-03-18 08:00"_s,
          u"2024-03-25 08:00"_s, u"2024-04-01 09:00"_s}},
        {"an unknown zone without definition is local",
         inDefinedZone("", "Nowhere Standard Time", "20240304T090000", "20240304T100000", weekly),
         kNineInSpring},
        {"EXDATE and RDATE in the defined zone",
         inDefinedZone(kOutlookBerlin, outlook, "20240304T090000", "20240304T100000",
                       "RRULE:FREQ=WEEKLY;COUNT=5\n"
                       "EXDATE;TZID=\"(UTC+01:00) Amsterdam, Berlin, Bern, Rome, Stockholm, "
                       "Vienna\":20240311T090000,20240401T090000\n"
                       "RDATE;TZID=\"(UTC+01:00) Amsterdam, Berlin, Bern, Rome, Stockholm, "
                       "Vienna\":20240403T090000"),
         {u"2024-03-04 09:00"_s, u"2024-03-18 09:00"_s, u"2024-03-25 09:00"_s,
          u"2024-04-03 09:00"_s}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const EventTable table =
            vtest::build(c.text, vtest::dayRange(QDate(2024, 3, 1), QDate(2024, 4, 30)));
        EXPECT_EQ(startTimes(table), c.starts);
        EXPECT_EQ(columnTexts(table, Hours), QStringList(c.starts.size(), u"1.00"_s));
    }
}

// An override in a defined zone replaces its occurrence, named in that zone or in UTC.
TEST(SeriesZones, OverrideInADefinedZone)
{
    const char *outlook = "(UTC+01:00) Amsterdam, Berlin, Bern, Rome, Stockholm, Vienna";
    QByteArray text = inDefinedZone(kOutlookBerlin, outlook, "20240325T090000", "20240325T100000",
                                    "RRULE:FREQ=WEEKLY;COUNT=3");
    text.replace("END:VCALENDAR\r\n",
                 vtest::crlf("BEGIN:VEVENT\nUID:defined@example.com\n"
                             "RECURRENCE-ID:20240401T070000Z\nSUMMARY:Moved\n"
                             "DTSTART;TZID=\"(UTC+01:00) Amsterdam, Berlin, Bern, Rome, "
                             "Stockholm, Vienna\":20240402T110000\n"
                             "DURATION:PT2H\nEND:VEVENT\nEND:VCALENDAR\n"));
    const EventTable table =
        vtest::build(text, vtest::dayRange(QDate(2024, 3, 1), QDate(2024, 4, 30)));
    EXPECT_EQ(startTimes(table),
              (QStringList{u"2024-03-25 09:00"_s, u"2024-04-02 11:00"_s, u"2024-04-08 09:00"_s}));
    EXPECT_EQ(columnTexts(table, Hours), (QStringList{u"1.00"_s, u"2.00"_s, u"1.00"_s}));
}

// A wall time that the spring change skips is read with the offset before the change (02:30 is
// 03:30 summer time); one that the autumn change repeats is its first, summer-time, moment. So an
// event from 02:30 to 03:30 in the autumn night lasts two hours.
TEST(SeriesZones, WallTimesTheChangesSkipOrRepeat)
{
    const char *outlook = "(UTC+01:00) Amsterdam, Berlin, Bern, Rome, Stockholm, Vienna";
    struct Case {
        const char *name;
        QByteArray text;
        QStringList utcStarts;
        QStringList hours;
    };
    const char *weekly = "RRULE:FREQ=WEEKLY;COUNT=3";
    const std::vector<Case> cases{
        {"spring, series",
         event("DTSTART;TZID=Europe/Berlin:20240324T023000\nDURATION:PT1H\n"
               "RRULE:FREQ=WEEKLY;COUNT=3"),
         {u"2024-03-24 01:30"_s, u"2024-03-31 01:30"_s, u"2024-04-07 00:30"_s},
         {u"1.00"_s, u"1.00"_s, u"1.00"_s}},
        {"spring, defined zone",
         inDefinedZone(kOutlookBerlin, outlook, "20240324T023000", "20240324T033000", weekly),
         {u"2024-03-24 01:30"_s, u"2024-03-31 01:30"_s, u"2024-04-07 00:30"_s},
         {u"1.00"_s, u"1.00"_s, u"1.00"_s}},
        {"autumn, series",
         event("DTSTART;TZID=Europe/Berlin:20241020T023000\nDURATION:PT1H\n"
               "RRULE:FREQ=WEEKLY;COUNT=3"),
         {u"2024-10-20 00:30"_s, u"2024-10-27 00:30"_s, u"2024-11-03 01:30"_s},
         {u"1.00"_s, u"1.00"_s, u"1.00"_s}},
        {"autumn, defined zone",
         inDefinedZone(kOutlookBerlin, outlook, "20241020T023000", "20241020T033000", weekly),
         {u"2024-10-20 00:30"_s, u"2024-10-27 00:30"_s, u"2024-11-03 01:30"_s},
         {u"1.00"_s, u"1.00"_s, u"1.00"_s}},
        {"autumn, single event with TZID",
         event("DTSTART;TZID=Europe/Berlin:20241027T023000\n"
               "DTEND;TZID=Europe/Berlin:20241027T033000"),
         {u"2024-10-27 00:30"_s},
         {u"2.00"_s}},
        {"autumn, single event in floating time",
         event("DTSTART:20241027T023000\nDTEND:20241027T033000"),
         {u"2024-10-27 00:30"_s},
         {u"2.00"_s}},
        {"autumn, single event in a defined zone",
         inDefinedZone(kOutlookBerlin, outlook, "20241027T023000", "20241027T033000", ""),
         {u"2024-10-27 00:30"_s},
         {u"2.00"_s}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const EventTable table =
            vtest::build(c.text, vtest::dayRange(QDate(2024, 3, 1), QDate(2024, 11, 30)));
        EXPECT_EQ(startTimes(table, QTimeZone::utc()), c.utcStarts);
        EXPECT_EQ(columnTexts(table, Hours), c.hours);
    }
}

// --- all-day series of Exchange ------------------------------------------------------------------

// Exchange writes an all-day series of its organiser in London with the times of that zone:
// EXDATE and RDATE as midnight there, UNTIL as that midnight in UTC (here the last Monday,
// 29 July). Mondays from 1 July 2024.
const char *kLondon =
    "BEGIN:VTIMEZONE\nTZID:GMT Standard Time\nBEGIN:STANDARD\nDTSTART:16010101T020000\n"
    "TZOFFSETFROM:+0100\nTZOFFSETTO:+0000\nRRULE:FREQ=YEARLY;INTERVAL=1;BYDAY=-1SU;BYMONTH=10\n"
    "END:STANDARD\nBEGIN:DAYLIGHT\nDTSTART:16010101T010000\nTZOFFSETFROM:+0000\n"
    "TZOFFSETTO:+0100\nRRULE:FREQ=YEARLY;INTERVAL=1;BYDAY=-1SU;BYMONTH=3\nEND:DAYLIGHT\n"
    "END:VTIMEZONE\n";

QByteArray allDayMondays(const char *zones, const char *until, const char *more = "")
{
    return calendarOf(QByteArray(zones) +
                      "BEGIN:VEVENT\nUID:visit@example.com\nSUMMARY:Site visit\n"
                      "DTSTART;VALUE=DATE:20240701\nDTEND;VALUE=DATE:20240702\n"
                      "RRULE:FREQ=WEEKLY;UNTIL=" +
                      until + ";INTERVAL=1;BYDAY=MO;WKST=MO\n" + more +
                      "X-MICROSOFT-CDO-ALLDAYEVENT:TRUE\nEND:VEVENT\n");
}

QStringList julyDays(std::initializer_list<int> days)
{
    QStringList dates;
    for (int day : days)
        dates << vtest::longDate(QDate(2024, 7, day));
    return dates;
}

// The times name their days on their own clock, so the table is the same wherever it is read.
TEST(SeriesZones, AllDaySeriesOfExchangeAreTheSameInEveryZone)
{
    const QByteArray text = allDayMondays(kLondon, "20240728T230000Z",
                                          "EXDATE;TZID=GMT Standard Time:20240715T000000\n"
                                          "RDATE;TZID=GMT Standard Time:20240717T000000\n");
    for (const char *viewer : {"Europe/Berlin", "America/New_York", "Asia/Tokyo", "UTC"}) {
        SCOPED_TRACE(viewer);
        const vtest::ZoneGuard zone(viewer);
        const EventTable table =
            vtest::build(text, vtest::dayRange(QDate(2024, 6, 1), QDate(2024, 8, 31)));
        EXPECT_EQ(columnTexts(table, FromDate), julyDays({1, 8, 17, 22, 29}));
        EXPECT_EQ(columnTexts(table, ToDate), julyDays({2, 9, 18, 23, 30}));
        EXPECT_EQ(columnTexts(table, Hours), QStringList(5, u"24.00"_s));
    }
}

// A UTC UNTIL of an all-day series is read on the clock of the calendar's zone: its
// X-WR-TIMEZONE, else the one zone other than UTC that it defines, else UTC. 16:00 UTC on
// 28 July is 17:00 in London and 01:00 on 29 July in Tokyo.
TEST(SeriesZones, UtcUntilOfAnAllDaySeriesOnTheCalendarsClock)
{
    const char *utc =
        "BEGIN:VTIMEZONE\nTZID:UTC\nBEGIN:STANDARD\nDTSTART:16010101T000000\n"
        "TZOFFSETFROM:+0000\nTZOFFSETTO:+0000\nEND:STANDARD\nEND:VTIMEZONE\n";
    const char *tokyo =
        "BEGIN:VTIMEZONE\nTZID:Tokyo Standard Time\nBEGIN:STANDARD\nDTSTART:16010101T000000\n"
        "TZOFFSETFROM:+0900\nTZOFFSETTO:+0900\nEND:STANDARD\nEND:VTIMEZONE\n";
    const QByteArray londonAndUtc = QByteArray(kLondon) + utc;
    const QByteArray londonAndTokyo = QByteArray(kLondon) + tokyo;
    const QByteArray wrTokyo = QByteArray("X-WR-TIMEZONE:Asia/Tokyo\n") + kLondon;
    const QByteArray wrUnknown = QByteArray("X-WR-TIMEZONE:Nowhere Standard Time\n") + kLondon;
    struct Case {
        const char *name;
        const char *zones;
        const char *until;
        QStringList days;
    };
    const QStringList toThe22nd = julyDays({1, 8, 15, 22});
    const QStringList toThe29th = julyDays({1, 8, 15, 22, 29});
    const std::vector<Case> cases{
        {"the one zone defined", kLondon, "20240728T230000Z", toThe29th},
        {"the same day in that zone", kLondon, "20240728T160000Z", toThe22nd},
        {"a UTC zone beside it does not count", londonAndUtc.constData(), "20240728T230000Z",
         toThe29th},
        {"X-WR-TIMEZONE first", wrTokyo.constData(), "20240728T160000Z", toThe29th},
        {"an X-WR-TIMEZONE of no zone does not count", wrUnknown.constData(), "20240728T230000Z",
         toThe29th},
        {"two zones defined: UTC", londonAndTokyo.constData(), "20240728T230000Z", toThe22nd},
        {"no zone: UTC", "", "20240728T230000Z", toThe22nd},
        {"a date UNTIL is that day", kLondon, "20240729", toThe29th},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const EventTable table =
            vtest::build(allDayMondays(c.zones, c.until),
                         vtest::dayRange(QDate(2024, 6, 1), QDate(2024, 8, 31)));
        EXPECT_EQ(columnTexts(table, FromDate), c.days);
    }
}

// --- lengths -----------------------------------------------------------------------------------

struct LengthCase {
    const char *name;
    const char *lines;
    QStringList ends;
    QStringList hours;
};

// Saturdays at 12:00 in Berlin, 23 March to 6 April 2024: the night of 30 to 31 March is an hour
// short. A DURATION's days count on the wall clock and its time part exactly; the length from
// DTEND is exact; DTEND wins over DURATION.
TEST(SeriesLengths, DurationDaysAreNominalAndHoursExact)
{
    const std::vector<LengthCase> cases{
        {"DURATION of a day",
         "DURATION:P1D",
         {u"2024-03-24 12:00"_s, u"2024-03-31 12:00"_s, u"2024-04-07 12:00"_s},
         {u"24.00"_s, u"23.00"_s, u"24.00"_s}},
        {"DURATION of 24 hours",
         "DURATION:PT24H",
         {u"2024-03-24 12:00"_s, u"2024-03-31 13:00"_s, u"2024-04-07 12:00"_s},
         {u"24.00"_s, u"24.00"_s, u"24.00"_s}},
        {"DURATION of a day and two hours",
         "DURATION:P1DT2H",
         {u"2024-03-24 14:00"_s, u"2024-03-31 14:00"_s, u"2024-04-07 14:00"_s},
         {u"26.00"_s, u"25.00"_s, u"26.00"_s}},
        {"DURATION of a week",
         "DURATION:P1W",
         {u"2024-03-30 12:00"_s, u"2024-04-06 12:00"_s, u"2024-04-13 12:00"_s},
         {u"168.00"_s, u"167.00"_s, u"168.00"_s}},
        {"DTEND a day later is exact",
         "DTEND;TZID=Europe/Berlin:20240324T120000",
         {u"2024-03-24 12:00"_s, u"2024-03-31 13:00"_s, u"2024-04-07 12:00"_s},
         {u"24.00"_s, u"24.00"_s, u"24.00"_s}},
        {"DTEND wins over DURATION",
         "DTEND;TZID=Europe/Berlin:20240323T130000\nDURATION:PT5H",
         {u"2024-03-23 13:00"_s, u"2024-03-30 13:00"_s, u"2024-04-06 13:00"_s},
         {u"1.00"_s, u"1.00"_s, u"1.00"_s}},
        {"a DURATION that cannot be read gives no end",
         "DURATION:P1X",
         {u""_s, u""_s, u""_s},
         {u""_s, u""_s, u""_s}},
    };
    for (const LengthCase &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray lines = QByteArray("DTSTART;TZID=Europe/Berlin:20240323T120000\n") +
                                 c.lines + "\nRRULE:FREQ=WEEKLY;COUNT=3";
        const EventTable table = vtest::build(
            event(lines.constData()), vtest::dayRange(QDate(2024, 3, 1), QDate(2024, 4, 30)));
        EXPECT_EQ(startTimes(table), (QStringList{u"2024-03-23 12:00"_s, u"2024-03-30 12:00"_s,
                                                  u"2024-04-06 12:00"_s}));
        EXPECT_EQ(endTimes(table), c.ends);
        EXPECT_EQ(columnTexts(table, Hours), c.hours);
    }
}

// A single event with DURATION ends as the occurrence of the same start does.
TEST(SeriesLengths, DurationOfASingleEvent)
{
    const std::vector<LengthCase> cases{
        {"a day", "DURATION:P1D", {u"2024-03-31 12:00"_s}, {u"23.00"_s}},
        {"24 hours", "DURATION:PT24H", {u"2024-03-31 13:00"_s}, {u"24.00"_s}},
        {"an hour and a half", "DURATION:PT1H30M", {u"2024-03-30 13:30"_s}, {u"1.50"_s}},
        {"DTEND wins",
         "DTEND;TZID=Europe/Berlin:20240330T130000\nDURATION:PT5H",
         {u"2024-03-30 13:00"_s},
         {u"1.00"_s}},
    };
    for (const LengthCase &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray lines =
            QByteArray("DTSTART;TZID=Europe/Berlin:20240330T120000\n") + c.lines;
        const EventTable table = vtest::build(
            event(lines.constData()), vtest::dayRange(QDate(2024, 3, 1), QDate(2024, 4, 30)));
        EXPECT_EQ(endTimes(table), c.ends);
        EXPECT_EQ(columnTexts(table, Hours), c.hours);
    }
}

// An all-day series keeps its number of days, as the single event of the same dates does.
TEST(SeriesLengths, AllDaySeriesKeepsItsDays)
{
    const EventTable table = vtest::build(
        event("DTSTART;VALUE=DATE:20240323\nDTEND;VALUE=DATE:20240324\nRRULE:FREQ=WEEKLY;COUNT=3"),
        vtest::dayRange(QDate(2024, 3, 1), QDate(2024, 4, 30)));
    const EventTable single =
        vtest::build(event("DTSTART;VALUE=DATE:20240330\nDTEND;VALUE=DATE:20240331"),
                     vtest::dayRange(QDate(2024, 3, 1), QDate(2024, 4, 30)));
    EXPECT_EQ(columnTexts(table, ToDate),
              (QStringList{vtest::longDate(QDate(2024, 3, 24)), vtest::longDate(QDate(2024, 3, 31)),
                           vtest::longDate(QDate(2024, 4, 7))}));
    EXPECT_EQ(vtest::cell(table, 1, Hours), vtest::cell(single, 0, Hours));
    EXPECT_EQ(vtest::cell(table, 1, EndAt), vtest::cell(single, 0, EndAt));
    EXPECT_EQ(vtest::cell(table, 0, Hours), u"24.00"_s);
}

}  // namespace
