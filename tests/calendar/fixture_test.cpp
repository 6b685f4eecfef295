// Realistic exports of calendar programs: VTIMEZONE blocks, folded lines, alarms, attendees,
// Windows zone names. Read from tests/fixtures like the program reads a file.

#include "calendar/reading/calendar_lines.h"
#include "calendar/table/table_builder.h"

#include "test_support.h"

using namespace Qt::Literals::StringLiterals;
using namespace velloran;
using vtest::cell;
using vtest::columnTexts;
using vtest::local;
using vtest::longDate;
using vtest::startAt;

namespace {

// VELLORAN_FIXTURES is a string literal the build supplies; name is read as UTF-8.
QString fixture(const char *name)
{
    return QStringLiteral(VELLORAN_FIXTURES) + u'/' + QString::fromUtf8(name);
}

// A read failure is reported but the table is still built, so the row checks show what came of the
// partial lines.
EventTable readAndBuild(const char *name, const TableOptions &options)
{
    CalendarLines lines;
    const ReadOutcome outcome = readCalendarFile(fixture(name), lines);
    EXPECT_TRUE(outcome.ok) << outcome.error.toStdString();
    return buildTable(lines, options);
}

// Also a golden file (golden_fixture_test.cpp): here the rows one by one, in other ranges.
constexpr const char *kApple = "golden/apple_calendar_export_vtimezone_alarms_attendees.ics";
constexpr const char *kOutlook = "outlook_export_windows_tzids.ics";

// One string per column, in the order expectRows compares them; hours are text with two decimals.
struct RowExpectation {
    QString lineNo, fromDate, startAt, toDate, endAt, summary, categories, description, location,
        attendees, hours;
};

// The row count is asserted first, so rows[r] is only read when the counts agree; on a mismatch
// the function returns.
void expectRows(const EventTable &table, const std::vector<RowExpectation> &rows)
{
    ASSERT_EQ(table.rowCount(), int(rows.size()));
    for (int r = 0; r < int(rows.size()); ++r) {
        SCOPED_TRACE(r);
        const RowExpectation &e = rows[size_t(r)];
        EXPECT_EQ(cell(table, r, LineNo), e.lineNo);
        EXPECT_EQ(cell(table, r, FromDate), e.fromDate);
        EXPECT_EQ(cell(table, r, StartAt), e.startAt);
        EXPECT_EQ(cell(table, r, ToDate), e.toDate);
        EXPECT_EQ(cell(table, r, EndAt), e.endAt);
        EXPECT_EQ(cell(table, r, Summary), e.summary);
        EXPECT_EQ(cell(table, r, Categories), e.categories);
        EXPECT_EQ(cell(table, r, Description), e.description);
        EXPECT_EQ(cell(table, r, Location), e.location);
        EXPECT_EQ(cell(table, r, Attendees), e.attendees);
        EXPECT_EQ(cell(table, r, Hours), e.hours);
    }
}

// The hours follow from start and end: 09:00 to 10:30 gives 1.50, and 6 March 12:00 to 9 March
// 12:00 gives 72.00.
TEST(AppleCalendarExport, EveryEventAsShown)
{
    const QDate d5(2024, 3, 5), d6(2024, 3, 6), d9(2024, 3, 9), d12(2024, 3, 12), d20(2024, 3, 20);
    expectRows(
        readAndBuild(kApple, vtest::wideOptions()),
        {
            {u"0001"_s, longDate(d5), startAt(d5, QTime(9, 0)), longDate(d5),
             startAt(d5, QTime(10, 30)), u"Quartalsbesprechung"_s, u"Arbeit,Meeting"_s,
             u"Agenda: 1. Zahlen Q1 2. Planung Q2, mit Budget 3. Verschiedenes"_s,
             u"Konferenzraum 3, Hauptstra\u00dfe 5, Berlin"_s,
             u"Anna Schmidt (anna.schmidt@example.com), Ben O'Neil (ben@example.org)"_s, u"1.50"_s},
            {u"0002"_s, longDate(d6), startAt(d6, QTime(12, 0)), longDate(d9),
             startAt(d9, QTime(12, 0)), u"Messe in Hannover"_s, u""_s, u""_s, u""_s, u""_s,
             u"72.00"_s},
            // New York is on summer time from 10 March, Berlin only from 31 March.
            {u"0003"_s, longDate(d12), startAt(d12, QTime(14, 0)), longDate(d12),
             startAt(d12, QTime(15, 0)), u"Call with New York office"_s, u""_s,
             u"Dial-in: +1 555 0100; PIN 4711"_s, u""_s, u""_s, u"1.00"_s},
            {u"0004"_s, longDate(d20), startAt(d20, QTime(14, 0)), longDate(d20),
             startAt(d20, QTime(18, 0)), u"Workshop, Teil 2"_s, u""_s, u""_s, u"Online"_s, u""_s,
             u"4.00"_s},
        });
}

// The range of 6 to 12 March drops the events of 5 and 20 March. Numbering restarts at 0001 inside
// the range, and the ',' option turns the hours into 72,00.
TEST(AppleCalendarExport, RangeAndNumbering)
{
    const TableOptions week =
        vtest::rangeOptions(local(2024, 3, 6), local(2024, 3, 12, 23, 59, 59), u',');
    const EventTable table = readAndBuild(kApple, week);
    EXPECT_EQ(columnTexts(table, Summary),
              (QStringList{u"Messe in Hannover"_s, u"Call with New York office"_s}));
    EXPECT_EQ(columnTexts(table, LineNo), (QStringList{u"0001"_s, u"0002"_s}));
    EXPECT_EQ(columnTexts(table, Hours), (QStringList{u"72,00"_s, u"1,00"_s}));
}

TEST(OutlookExport, WindowsZoneNamesTabFoldsAndAttendees)
{
    const QDate d15(2024, 4, 15), d16(2024, 4, 16);
    expectRows(readAndBuild(kOutlook, vtest::wideOptions()),
               {
                   {u"0001"_s, longDate(d15), startAt(d15, QTime(10, 0)), longDate(d15),
                    startAt(d15, QTime(11, 30)), u"Draft review"_s, u""_s,
                    u"Please review the draft before the meeting.  Thanks, Carla"_s, u"Room 4.12"_s,
                    u"Carla Jones, Dieter Krause"_s, u"1.50"_s},
                   // Pacific summer time (UTC-7) to Berlin summer time (UTC+2).
                   {u"0002"_s, longDate(d16), startAt(d16, QTime(17, 0)), longDate(d16),
                    startAt(d16, QTime(18, 0)), u"Sync with Seattle"_s, u""_s, u""_s, u""_s, u""_s,
                    u"1.00"_s},
               });
}

// refreshLineCache is called twice with the same filesv and calLines. Both calls must succeed, and
// the tables built afterwards still hold all four events.
TEST(FixtureFiles, LineCacheServesRebuildsWithOtherOptions)
{
    QString filesv;
    CalendarLines calLines;
    ASSERT_TRUE(refreshLineCache(fixture(kApple), filesv, calLines).ok);
    const EventTable wide = buildTable(calLines, vtest::wideOptions());
    ASSERT_TRUE(refreshLineCache(fixture(kApple), filesv, calLines).ok);
    TableOptions narrow = vtest::wideOptions();
    // One flag per column in the RowExpectation order; only the sixth, Summary, is set, so the
    // table has a single column.
    narrow.showFlags = {0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0};
    const EventTable summaries = buildTable(calLines, narrow);
    EXPECT_EQ(wide.rowCount(), 4);
    EXPECT_EQ(summaries.rowCount(), 4);
    EXPECT_EQ(summaries.columnCount(), 1);
    EXPECT_EQ(summaries.cellText(3, 0), u"Workshop, Teil 2"_s);

    // Another range over the same lines: numbering starts again, nothing carries over.
    const TableOptions late =
        vtest::rangeOptions(local(2024, 3, 10), local(2024, 3, 31, 23, 59, 59), u',');
    const EventTable lateTable = buildTable(calLines, late);
    EXPECT_EQ(columnTexts(lateTable, Summary),
              (QStringList{u"Call with New York office"_s, u"Workshop, Teil 2"_s}));
    EXPECT_EQ(columnTexts(lateTable, LineNo), (QStringList{u"0001"_s, u"0002"_s}));
    EXPECT_EQ(columnTexts(lateTable, Hours), (QStringList{u"1,00"_s, u"4,00"_s}));
    // Rebuilding the wide table after the narrow and the late builds must give the same cells and
    // longest texts: earlier builds leave nothing behind in calLines.
    const EventTable again = buildTable(calLines, vtest::wideOptions());
    ASSERT_EQ(again.rowCount(), wide.rowCount());
    for (int r = 0; r < again.rowCount(); ++r)
        for (int c = 0; c < again.columnCount(); ++c)
            EXPECT_EQ(again.cellText(r, c), wide.cellText(r, c)) << r << ',' << c;
    EXPECT_EQ(again.longestTexts(), wide.longestTexts());
}

}  // namespace
