// The table built from the scan: "Line No", the shown columns, the longest texts, sorting, every
// column hidden, the row keys and effectiveSortColumn.

#include "calendar/table/table_builder.h"

#include "test_support.h"

#include <algorithm>
#include <cstring>

using namespace velloran;
using namespace vtest;  // the helpers of test_support.h, Qt's string literals

namespace {

// A calendar of n events, one per minute from 1 January 2024 09:00, ten minutes long.
QByteArray generatedCalendar(int n)
{
    // Summaries are numbered from 1, so a row's summary matches its expected Line No.
    QByteArray text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n";
    const QDateTime first = local(2024, 1, 1, 9, 0);
    for (int i = 0; i < n; ++i) {
        // Event i + 1 starts i minutes after the first, so file order and time order agree; the
        // 10001st event starts 600000 seconds after the first.
        const QDateTime start = first.addSecs(qint64(i) * 60);
        const QDateTime end = start.addSecs(600);
        // The times are written without a zone suffix, and the format yields only digits and a T,
        // so Latin-1 holds them.
        text += "BEGIN:VEVENT\r\nDTSTART:" + start.toString(u"yyyyMMdd'T'HHmmss"_s).toLatin1() +
                "\r\nDTEND:" + end.toString(u"yyyyMMdd'T'HHmmss"_s).toLatin1() +
                "\r\nSUMMARY:Event " + QByteArray::number(i + 1) + "\r\nEND:VEVENT\r\n";
    }
    text += "END:VCALENDAR\r\n";
    return text;
}

// Events by summary and start; the end is one hour later unless given.
QByteArray events(std::initializer_list<std::pair<const char *, const char *>> list)
{
    QByteArray text = "BEGIN:VCALENDAR\n";
    for (const auto &[summary, props] : list)
        text += QByteArray("BEGIN:VEVENT\nSUMMARY:") + summary + "\n" + props + "\nEND:VEVENT\n";
    text += "END:VCALENDAR\n";
    return vtest::crlf(text.constData());
}

// Only showFlags is replaced; its entries index columns by model index, one entry per column.
TableOptions withFlags(QList<int> flags)
{
    TableOptions options = vtest::wideOptions();
    options.showFlags = std::move(flags);
    return options;
}

// --- Line No -------------------------------------------------------------------------------------

TEST(LineNo, NumbersOnlyTheListedEvents)
{
    // The range runs through the last second of the month, so an event that starts on its final
    // day would still count.
    const TableOptions march =
        vtest::rangeOptions(local(2024, 3, 1), local(2024, 3, 31, 23, 59, 59));
    // The events starting before and after the range are left out, and numbering follows only the
    // listed rows. The three kept events therefore get 0001 to 0003, although they are the second,
    // fourth and fifth events in the file.
    const EventTable table =
        build(events({{"feb", "DTSTART:20240215T090000"},
                      {"in 1", "DTSTART:20240305T090000"},
                      {"apr", "DTSTART:20240401T090000\nDTEND:20240401T100000"},
                      {"in 2", "DTSTART:20240306T090000"},
                      {"in 3", "DTSTART:20240307T090000\nDTEND:20240307T100000"}}),
              march);
    EXPECT_EQ(columnTexts(table, Summary), (QStringList{u"in 1"_s, u"in 2"_s, u"in 3"_s}));
    EXPECT_EQ(columnTexts(table, LineNo), (QStringList{u"0001"_s, u"0002"_s, u"0003"_s}));
    // keys(row).lineNo holds the same one-based number as an int.
    for (int row = 0; row < table.rowCount(); ++row)
        EXPECT_EQ(table.keys(row).lineNo, row + 1);
}

TEST(LineNo, FourDigitsThenFiveFrom10000)
{
    // Using 10001 events crosses the four-digit limit by two rows.
    const EventTable table = build(generatedCalendar(10001), vtest::wideOptions());
    ASSERT_EQ(table.rowCount(), 10001);
    // Row r shows r + 1, zero-padded to four digits up to 9999 and unpadded after that.
    EXPECT_EQ(cell(table, 0, LineNo), u"0001"_s);
    EXPECT_EQ(cell(table, 8, LineNo), u"0009"_s);
    EXPECT_EQ(cell(table, 99, LineNo), u"0100"_s);
    EXPECT_EQ(cell(table, 998, LineNo), u"0999"_s);
    EXPECT_EQ(cell(table, 999, LineNo), u"1000"_s);
    EXPECT_EQ(cell(table, 9998, LineNo), u"9999"_s);
    EXPECT_EQ(cell(table, 9999, LineNo), u"10000"_s);
    EXPECT_EQ(cell(table, 10000, LineNo), u"10001"_s);
    EXPECT_EQ(cell(table, 10000, Summary), u"Event 10001"_s);
    EXPECT_EQ(table.keys(10000).lineNo, 10001);
    // The longest "Line No" has five characters.
    EXPECT_EQ(table.longestTexts()[0], 5);
}

// --- shown columns -------------------------------------------------------------------------------

const char *kRichEvent =
    "DTSTART:20240305T093000\nDTEND:20240305T110000\nSUMMARY:Review\n"
    "CATEGORIES:Work\nDESCRIPTION:Quarterly\nLOCATION:Room 2\n"
    "ATTENDEE;CN=Ann:mailto:ann@example.com\n";

TEST(ShownColumns, AllShown)
{
    const EventTable table = build(oneEvent(kRichEvent), vtest::wideOptions());
    // wideOptions shows all 11 columns, so shown positions equal model indices here.
    ASSERT_EQ(table.columnCount(), 11);
    EXPECT_EQ(table.columns(), (QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    ASSERT_EQ(table.rowCount(), 1);
    const QDate d(2024, 3, 5);
    // Hours is 90 minutes / 60 = 1.50, with two decimals and a point. Attendees shows the CN
    // parameter rather than the mail address.
    const QStringList expected{
        u"0001"_s,   longDate(d), startAt(d, QTime(9, 30)), longDate(d), startAt(d, QTime(11, 0)),
        u"Review"_s, u"Work"_s,   u"Quarterly"_s,           u"Room 2"_s, u"Ann"_s,
        u"1.50"_s};
    for (int c = 0; c < 11; ++c) {
        SCOPED_TRACE(c);
        EXPECT_EQ(table.cellText(0, c), expected[c]);
        // The UTF-8 form of each cell must match its QString text.
        EXPECT_EQ(vtest::cellUtf8(table, 0, c), expected[c].toUtf8());
        EXPECT_EQ(table.heading(c), columnHeading(c));
    }
    QStringList headings;
    for (int c = 0; c < 11; ++c)
        headings << columnHeading(c);
    EXPECT_EQ(table.headings(), headings);
}

TEST(ShownColumns, HidingLineNoShiftsTheColumnsLeft)
{
    QList<int> flags = vtest::allShown();
    // A flag of 0 hides the column at that model index.
    flags[LineNo] = 0;
    const EventTable all = build(oneEvent(kRichEvent), vtest::wideOptions());
    const EventTable table = build(oneEvent(kRichEvent), withFlags(flags));
    ASSERT_EQ(table.columnCount(), 10);
    // columns() keeps model indices, while cellText and heading take positions among the shown
    // columns.
    EXPECT_EQ(table.columns(), (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(table.heading(0), u"From date"_s);
    ASSERT_EQ(table.rowCount(), 1);
    for (int c = 0; c < 10; ++c)
        EXPECT_EQ(table.cellText(0, c), all.cellText(0, c + 1)) << c;
    EXPECT_EQ(table.longestTexts().size(), 10);
}

// flags holds one entry per model column; columns holds the model indices expected in shown order.
struct SubsetCase {
    const char *name;
    QList<int> flags;
    QList<int> columns;
};

TEST(ShownColumns, CellsOfShownColumnsOnlyInIndexOrder)
{
    // The third case shows that positive flags (2, 5 and 1) show their columns, while 0 and -1
    // hide them.
    const std::vector<SubsetCase> cases{
        {"summary and hours", {0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, {Summary, Hours}},
        {"start at hidden", {1, 1, 0, 1, 1, 1, 1, 1, 1, 1, 1}, {0, 1, 3, 4, 5, 6, 7, 8, 9, 10}},
        {"values above 1 show, -1 hides",
         {2, -1, 5, 0, 0, 0, 0, 0, 0, 1, 0},
         {LineNo, StartAt, Attendees}},
        {"only hours", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, {Hours}},
    };
    const EventTable all = build(oneEvent(kRichEvent), vtest::wideOptions());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const EventTable table = build(oneEvent(kRichEvent), withFlags(c.flags));
        EXPECT_EQ(table.columns(), c.columns);
        EXPECT_EQ(table.columnCount(), c.columns.size());
        EXPECT_EQ(table.rowCount(), 1);
        EXPECT_EQ(table.longestTexts().size(), c.columns.size());
        // Skipping here avoids indexing c.columns past the table's real size when the counts
        // already disagree.
        if (table.columnCount() != c.columns.size() || table.rowCount() != 1)
            continue;  // reported above; the next case
        for (int i = 0; i < table.columnCount(); ++i) {
            EXPECT_EQ(table.heading(i), columnHeading(c.columns[i]));
            EXPECT_EQ(table.cellText(0, i), all.cellText(0, c.columns[i]));
            // Hiding other columns does not change a shown column's longest text.
            EXPECT_EQ(table.longestTexts()[i], all.longestTexts()[c.columns[i]]);
        }
    }
}

// Each cell appended between the marks that the framing writes around it.
class MarkedCells : public CellFraming {
public:
    // The brackets make a whole row read "[cell][cell]...", which compares directly with cells
    // joined by hand below. close ignores its size argument.
    void open(std::string &out) override { out.push_back('['); }
    void close(std::string &out, size_t) override { out.push_back(']'); }
};

// A row appended whole, as the exports write it, reads as its cells do one by one: in the listed
// order and the shown columns, each occurrence of a series at its own times.
TEST(ShownColumns, RowsAppendedWholeAreTheirCells)
{
    // The series gives three rows and the other two events one each, so five rows. The flags show
    // seven columns: model indices 0, 1, 2, 4, 5, 9 and 10. The escaped comma and the quotes in a
    // summary give the framing text that needs care.
    const EventTable built = build(
        events({{"Stand-up",
                 "DTSTART:20240304T090000\nDTEND:20240304T091500\n"
                 "RRULE:FREQ=DAILY;COUNT=3"},
                {"Review\\, \"final\"", "DTSTART;VALUE=DATE:20240305\nATTENDEE;CN=Ann:mailto:a@x"},
                {"Call", "DTSTART:20240306T140000Z"}}),
        withFlags({1, 1, 1, 0, 1, 1, 0, 0, 0, 1, 1}));
    ASSERT_EQ(built.rowCount(), 5);
    EventTable table = built;
    table.sortBy(1, Qt::DescendingOrder);  // "Start at"
    // showOnly takes one bool per row; the false entry drops the second row, leaving four rows in
    // sorted order.
    table.showOnly({true, false, true, true, true});
    ASSERT_EQ(table.rowCount(), 4);
    MarkedCells marks;
    for (int row = 0; row < table.rowCount(); ++row) {
        std::string whole;
        // Each cell is appended to whole, framed through marks.
        table.appendRowUtf8(row, whole, marks);
        QByteArray cells;
        for (int column = 0; column < table.columnCount(); ++column)
            cells += '[' + cellUtf8(table, row, column) + ']';
        EXPECT_EQ(whole, cells.toStdString()) << "row " << row;
    }
}

TEST(ShownColumns, EveryColumnHiddenGivesNoRows)
{
    // With no column shown, the table has no rows even though there is an event, and
    // effectiveSortColumn falls back to 0 for any request.
    const EventTable table = build(oneEvent(kRichEvent), withFlags(QList<int>(11, 0)));
    EXPECT_EQ(table.columnCount(), 0);
    EXPECT_EQ(table.rowCount(), 0);
    EXPECT_TRUE(table.longestTexts().isEmpty());
    EXPECT_TRUE(table.headings().isEmpty());
    EXPECT_EQ(effectiveSortColumn(0, table), 0);
    EXPECT_EQ(effectiveSortColumn(3, table), 0);

    const EventTable empty = emptyTable(QList<int>(11, 0));
    EXPECT_EQ(empty.columnCount(), 0);
    EXPECT_EQ(empty.rowCount(), 0);
}

TEST(ShownColumns, EmptyTableHasHeadingsAndNoTexts)
{
    // With no events, every longest text is 0, but the headings are still there.
    const EventTable table = emptyTable(vtest::allShown());
    EXPECT_EQ(table.rowCount(), 0);
    EXPECT_EQ(table.columnCount(), 11);
    EXPECT_EQ(table.longestTexts(), QList<int>(11, 0));
    EXPECT_EQ(table.heading(10), u"Hours"_s);

    // Flags at model indices 1, 5 and 10 give three columns in index order.
    const EventTable some = emptyTable({0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 1});
    EXPECT_EQ(some.columns(), (QList<int>{FromDate, Summary, Hours}));
    EXPECT_EQ(some.headings(), (QStringList{u"From date"_s, u"Summary"_s, u"Hours"_s}));
    EXPECT_EQ(some.longestTexts(), QList<int>(3, 0));
}

TEST(ShownColumns, NoEventsGiveColumnsAndHeadingsWithoutRows)
{
    // A calendar with no VEVENT still gives all columns.
    const EventTable table = build("BEGIN:VCALENDAR\nVERSION:2.0\nEND:VCALENDAR\n");
    EXPECT_EQ(table.columnCount(), 11);
    EXPECT_EQ(table.rowCount(), 0);
    EXPECT_EQ(table.longestTexts(), QList<int>(11, 0));

    // A default CalendarLines holds nothing, yet the table still has all 11 columns.
    const EventTable none = buildTable(CalendarLines(), vtest::wideOptions());
    EXPECT_EQ(none.columnCount(), 11);
    EXPECT_EQ(none.rowCount(), 0);
}

TEST(ShownColumns, TableOutlivesTheLinesItWasBuiltFrom)
{
    CalendarLines lines = CalendarLines::fromBytes(oneEvent(kRichEvent));
    const EventTable table = buildTable(lines, vtest::wideOptions());
    // Replacing and then clearing the lines leaves the table's cells as they were, because the
    // table keeps its own copy of their texts.
    lines = CalendarLines::fromBytes(oneEvent("DTSTART:20250101T000000\nSUMMARY:replaced\n"));
    lines.clear();
    ASSERT_EQ(table.rowCount(), 1);
    EXPECT_EQ(cell(table, 0, Summary), u"Review"_s);
    EXPECT_EQ(cell(table, 0, Location), u"Room 2"_s);
    EXPECT_EQ(cell(table, 0, Categories), u"Work"_s);
    EXPECT_EQ(vtest::cellUtf8(table, 0, Description), QByteArray("Quarterly"));
}

// --- longest texts -------------------------------------------------------------------------------

// A series by the minute over five days, the first 1,000 rows all on its first day, and an
// occurrence moved with a long summary among the later rows: the series' times are measured on
// a sample, yet the longest texts are those of every row, the second day's longer date and the
// moved occurrence's summary included.
TEST(LongestTexts, ALongSeriesGivesThoseOfEveryRow)
{
    // The summary has 34 characters, longer than "tick" and than any other summary.
    const char *const summary = "a moved occurrence, longer summary";
    const QByteArray text = QByteArray(R"(BEGIN:VCALENDAR
BEGIN:VEVENT
UID:minutes
DTSTART:20240301T000000
DTEND:20240301T000100
RRULE:FREQ=MINUTELY;COUNT=6000
SUMMARY:tick
END:VEVENT
BEGIN:VEVENT
UID:minutes
RECURRENCE-ID:20240304T050000
DTSTART:20240304T050000
DTEND:20240304T051500
SUMMARY:)") + summary + "\nEND:VEVENT\nEND:VCALENDAR\n";
    // The override replaces one occurrence instead of adding one, so the count stays 6000.
    const EventTable table = build(text, vtest::wideOptions());
    ASSERT_EQ(table.rowCount(), 6000);
    EXPECT_EQ(table.longestTexts()[Summary], int(std::strlen(summary)));
    // Every column's longest text is recomputed by scanning all rows and must equal what the
    // builder reports.
    for (int c = 0; c < table.columnCount(); ++c) {
        SCOPED_TRACE(c);
        int longest = 0;
        for (int row = 0; row < table.rowCount(); ++row)
            longest = std::max(longest, int(table.cellText(row, c).size()));
        EXPECT_EQ(table.longestTexts()[c], longest);
    }
}

// A series without an end over 3,000 rows, one of them an RDATE period that has one: only that
// row fills the end columns and Hours, and they count.
TEST(LongestTexts, ARowOfItsOwnAmongThousandsCounts)
{
    // The RDATE period falls at half past the hour, between hourly occurrences, and its PT2H
    // duration gives it an end.
    const EventTable table = build(QByteArray(R"(BEGIN:VCALENDAR
BEGIN:VEVENT
UID:hours
DTSTART:20240301T000000
RRULE:FREQ=HOURLY;COUNT=3000
RDATE;VALUE=PERIOD:20240308T133000/PT2H
SUMMARY:tick
END:VEVENT
END:VCALENDAR
)"),
                                   vtest::wideOptions());
    ASSERT_GT(table.rowCount(), 2000);
    // These columns can be filled only by the row that has an end; a longest value above 0 shows
    // that the row was counted.
    for (const int column : {int(ToDate), int(EndAt), int(Hours)}) {
        SCOPED_TRACE(column);
        int longest = 0;
        for (int row = 0; row < table.rowCount(); ++row)
            longest = std::max(longest, int(table.cellText(row, column).size()));
        EXPECT_GT(longest, 0);
        EXPECT_EQ(table.longestTexts()[column], longest);
    }
}

// --- sorting -------------------------------------------------------------------------------------

QStringList sortedSummaries(const QByteArray &ics, int column, Qt::SortOrder order,
                            const TableOptions &options = vtest::wideOptions())
{
    // column is a shown position, which matches the model index only when every column is shown.
    EventTable table = build(ics, options);
    table.sortBy(column, order);
    return columnTexts(table, Summary);
}

struct SortCase {
    const char *name;
    QByteArray ics;
    int column;  // list-box column, all columns shown
    QStringList ascending;
    QStringList descending;
};

TEST(Sorting, ByColumnKind)
{
    // Times with AM and PM, whose text order is not their order in time.
    const LocaleGuard twelveHours(QLocale(QLocale::English, QLocale::UnitedStates));
    // With distinct keys, each descending list is the exact reverse of its ascending list.
    const std::vector<SortCase> cases{
        {"From date chronologically, not by weekday name",
         events({{"Mon 4", "DTSTART:20240304T090000"},
                 {"Fri 1", "DTSTART:20240301T090000"},
                 {"Sat 2", "DTSTART:20240302T090000"},
                 {"Wed 2023", "DTSTART:20231227T090000"}}),
         FromDate,
         {u"Wed 2023"_s, u"Fri 1"_s, u"Sat 2"_s, u"Mon 4"_s},
         {u"Mon 4"_s, u"Sat 2"_s, u"Fri 1"_s, u"Wed 2023"_s}},
        {"Start at chronologically, not by the clock text",
         events({{"9:30", "DTSTART:20240305T093000"},
                 {"13:00", "DTSTART:20240305T130000"},
                 {"10:00", "DTSTART:20240305T100000"},
                 {"1:00", "DTSTART:20240305T010000"}}),
         StartAt,
         {u"1:00"_s, u"9:30"_s, u"10:00"_s, u"13:00"_s},
         {u"13:00"_s, u"10:00"_s, u"9:30"_s, u"1:00"_s}},
        {"To date chronologically",
         events({{"b", "DTSTART:20240301T090000\nDTEND:20240304T090000"},
                 {"a", "DTSTART:20240301T090000\nDTEND:20240301T100000"},
                 {"c", "DTSTART:20240301T090000\nDTEND:20240311T090000"}}),
         ToDate,
         {u"a"_s, u"b"_s, u"c"_s},
         {u"c"_s, u"b"_s, u"a"_s}},
        {"End at chronologically",
         events({{"11", "DTSTART:20240305T090000\nDTEND:20240305T110000"},
                 {"9", "DTSTART:20240305T080000\nDTEND:20240305T090000"},
                 {"15", "DTSTART:20240305T080000\nDTEND:20240305T150000"}}),
         EndAt,
         {u"9"_s, u"11"_s, u"15"_s},
         {u"15"_s, u"11"_s, u"9"_s}},
        {"Hours numerically",
         events({{"10", "DTSTART:20240305T000000\nDTEND:20240305T100000"},
                 {"2", "DTSTART:20240305T090000\nDTEND:20240305T110000"},
                 {"-1", "DTSTART:20240305T090000\nDTEND:20240305T080000"},
                 {"0.5", "DTSTART:20240305T090000\nDTEND:20240305T093000"},
                 {"100", "DTSTART:20240301T000000\nDTEND:20240305T040000"}}),
         Hours,
         {u"-1"_s, u"0.5"_s, u"2"_s, u"10"_s, u"100"_s},
         {u"100"_s, u"10"_s, u"2"_s, u"0.5"_s, u"-1"_s}},
        {"Summary case-insensitively",
         events({{"cherry", "DTSTART:20240305T090000"},
                 {"Banana", "DTSTART:20240306T090000"},
                 {"apple", "DTSTART:20240307T090000"}}),
         Summary,
         {u"apple"_s, u"Banana"_s, u"cherry"_s},
         {u"cherry"_s, u"Banana"_s, u"apple"_s}},
        {"Summary locale-aware",
         events({{"Zebra", "DTSTART:20240305T090000"},
                 {"\xC3\x84pfel", "DTSTART:20240306T090000"},
                 {"apfel", "DTSTART:20240307T090000"},
                 {"Birne", "DTSTART:20240308T090000"}}),
         Summary,
         {u"apfel"_s, u"\u00c4pfel"_s, u"Birne"_s, u"Zebra"_s},
         {u"Zebra"_s, u"Birne"_s, u"\u00c4pfel"_s, u"apfel"_s}},
        {"Summary of a series with a moved occurrence of its own summary",
         "BEGIN:VCALENDAR\nBEGIN:VEVENT\nUID:s\nDTSTART:20240305T090000\nRRULE:FREQ=DAILY;COUNT=3\n"
         "SUMMARY:m\nEND:VEVENT\nBEGIN:VEVENT\nUID:s\nRECURRENCE-ID:20240306T090000\n"
         "DTSTART:20240306T100000\nSUMMARY:a\nEND:VEVENT\nEND:VCALENDAR\n",
         Summary,
         {u"a"_s, u"m"_s, u"m"_s},
         {u"m"_s, u"m"_s, u"a"_s}},
        {"Line No numerically after another sort",
         events({{"c", "DTSTART:20240305T090000"},
                 {"a", "DTSTART:20240306T090000"},
                 {"b", "DTSTART:20240307T090000"}}),
         LineNo,
         {u"c"_s, u"a"_s, u"b"_s},
         {u"b"_s, u"a"_s, u"c"_s}},
    };
    // A fresh table is built for each direction, so a Line No sort follows the listed order c, a,
    // b.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(sortedSummaries(c.ics, c.column, Qt::AscendingOrder), c.ascending);
        EXPECT_EQ(sortedSummaries(c.ics, c.column, Qt::DescendingOrder), c.descending);
    }
}

TEST(TotalHours, AddsTheRoundedHoursOfTheRowsWithAnEnd)
{
    // Three times 20 minutes are 0,99 hours as the cells show them, not 1,00; a row without an
    // end adds nothing, one that ends before it starts takes away.
    const QByteArray ics = events({{"a", "DTSTART:20240305T090000\nDTEND:20240305T092000"},
                                   {"b", "DTSTART:20240306T090000\nDTEND:20240306T092000"},
                                   {"c", "DTSTART:20240307T090000\nDTEND:20240307T092000"},
                                   {"open", "DTSTART:20240308T090000"},
                                   {"back", "DTSTART:20240309T090000\nDTEND:20240309T080000"}});
    // Each 20-minute row rounds to 0.33, giving 0.99 for the three; "open" adds nothing and "back"
    // adds -1.00, so the total is -0.01, written with the given separator.
    EXPECT_EQ(totalHours(build(ics), ','), u"-0,01"_s);
    // The hours count when their column is hidden too.
    EXPECT_EQ(totalHours(build(ics, withFlags({1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0})), '.'),
              u"-0.01"_s);
    // A table with no rows totals 0.00.
    EXPECT_EQ(totalHours(emptyTable(QList<int>(kColumnCount, 1)), '.'), u"0.00"_s);
}

TEST(Sorting, HoursNumericallyWithACommaSeparator)
{
    const QByteArray ics = events({{"10", "DTSTART:20240305T000000\nDTEND:20240305T100000"},
                                   {"2", "DTSTART:20240305T090000\nDTEND:20240305T110000"},
                                   {"-1", "DTSTART:20240305T090000\nDTEND:20240305T080000"}});
    // With a decimal comma, the cells read like "-1,00", yet they still sort by value.
    EXPECT_EQ(sortedSummaries(ics, Hours, Qt::AscendingOrder, vtest::wideOptions(u',')),
              (QStringList{u"-1"_s, u"2"_s, u"10"_s}));
}

TEST(Sorting, StableForEqualKeysInBothDirections)
{
    const QByteArray ics = events({{"same", "DTSTART:20240305T090000"},
                                   {"other", "DTSTART:20240306T090000"},
                                   {"Same", "DTSTART:20240307T090000"},
                                   {"SAME", "DTSTART:20240308T090000"}});
    EventTable table = build(ics, vtest::wideOptions());
    table.sortBy(Summary, Qt::AscendingOrder);
    // The matching case-insensitive summaries keep file order (1, 3, 4) after "other".
    EXPECT_EQ(columnTexts(table, LineNo),
              (QStringList{u"0002"_s, u"0001"_s, u"0003"_s, u"0004"_s}));
    table.sortBy(Summary, Qt::DescendingOrder);
    // In descending order the equal keys stay in file order instead of reversing, now ahead of
    // "other".
    EXPECT_EQ(columnTexts(table, LineNo),
              (QStringList{u"0001"_s, u"0003"_s, u"0004"_s, u"0002"_s}));

    // Equal start times keep file order.
    const QByteArray sameStart = events({{"x", "DTSTART:20240305T090000"},
                                         {"y", "DTSTART:20240305T090000"},
                                         {"w", "DTSTART:20240301T090000"},
                                         {"z", "DTSTART:20240305T090000"}});
    // w starts earliest; x, y and z share a start and keep file order in both directions.
    EXPECT_EQ(sortedSummaries(sameStart, StartAt, Qt::AscendingOrder),
              (QStringList{u"w"_s, u"x"_s, u"y"_s, u"z"_s}));
    EXPECT_EQ(sortedSummaries(sameStart, StartAt, Qt::DescendingOrder),
              (QStringList{u"x"_s, u"y"_s, u"z"_s, u"w"_s}));
}

TEST(Sorting, LineNoNumericallyPast9999)
{
    EventTable table = build(generatedCalendar(10001), vtest::wideOptions());
    // Line numbers sort as numbers; as texts, "10001" would come before "9999".
    table.sortBy(LineNo, Qt::DescendingOrder);
    EXPECT_EQ(cell(table, 0, LineNo), u"10001"_s);
    EXPECT_EQ(cell(table, 1, LineNo), u"10000"_s);
    EXPECT_EQ(cell(table, 2, LineNo), u"9999"_s);
    table.sortBy(LineNo, Qt::AscendingOrder);
    EXPECT_EQ(cell(table, 0, LineNo), u"0001"_s);
    EXPECT_EQ(cell(table, 10000, LineNo), u"10001"_s);
}

TEST(Sorting, ColumnIsCountedAmongTheShownColumns)
{
    QList<int> flags = vtest::allShown();
    flags[LineNo] = 0;
    const QByteArray ics = events({{"Mon 4", "DTSTART:20240304T090000"},
                                   {"Fri 1", "DTSTART:20240301T090000"},
                                   {"Sat 2", "DTSTART:20240302T090000"}});
    EventTable table = build(ics, withFlags(flags));
    // With Line No hidden, shown position 0 is From date and position 4 is Summary.
    table.sortBy(0);  // "From date" now
    EXPECT_EQ(columnTexts(table, Summary), (QStringList{u"Fri 1"_s, u"Sat 2"_s, u"Mon 4"_s}));
    table.sortBy(4);  // "Summary"
    EXPECT_EQ(columnTexts(table, Summary), (QStringList{u"Fri 1"_s, u"Mon 4"_s, u"Sat 2"_s}));
}

TEST(Sorting, KindFollowsTheColumnModelIndexWhenColumnsAreHidden)
{
    QList<int> flags = vtest::allShown();
    flags[LineNo] = 0;
    flags[FromDate] = 0;
    const QByteArray ics = events({{"10", "DTSTART:20240305T130000\nDTEND:20240305T230000"},
                                   {"2", "DTSTART:20240305T093000\nDTEND:20240305T113000"},
                                   {"-1", "DTSTART:20240305T100000\nDTEND:20240305T090000"}});
    // Times with AM and PM, whose text order is not their order in time.
    const LocaleGuard twelveHours(QLocale(QLocale::English, QLocale::UnitedStates));
    EventTable table = build(ics, withFlags(flags));
    // With Line No and From date hidden, the shown positions shift by two, but each column keeps
    // the sort kind of its model index.
    ASSERT_EQ(table.columns()[0], StartAt);
    ASSERT_EQ(table.columns()[8], Hours);
    table.sortBy(8);  // Hours, numerically
    EXPECT_EQ(columnTexts(table, Summary), (QStringList{u"-1"_s, u"2"_s, u"10"_s}));
    // Sorting by time puts 9:30 AM before 1:00 PM even though their texts compare the other way.
    table.sortBy(0);  // Start at, chronologically: 9:30 AM, 10:00 AM, 1:00 PM
    EXPECT_EQ(columnTexts(table, Summary), (QStringList{u"2"_s, u"-1"_s, u"10"_s}));
    table.sortBy(1, Qt::DescendingOrder);  // To date
    EXPECT_EQ(columnTexts(table, Summary), (QStringList{u"10"_s, u"2"_s, u"-1"_s}));
}

TEST(Sorting, TextColumnsMadeFromCalendarText)
{
    // The first letters mix lower and capital case, so the expected orders hold only for a
    // case-insensitive sort. Attendees sorts by the text that begins with the first attendee's
    // name.
    const QByteArray ics =
        events({{"one",
                 "DTSTART:20240305T090000\nLOCATION:zurich\nCATEGORIES:b\nDESCRIPTION:Middle\n"
                 "ATTENDEE;CN=bob:mailto:b@example.com"},
                {"two",
                 "DTSTART:20240306T090000\nLOCATION:Amsterdam\nCATEGORIES:C\nDESCRIPTION:after\n"
                 "ATTENDEE;CN=Carl:mailto:c@example.com"},
                {"three",
                 "DTSTART:20240307T090000\nLOCATION:berlin\nCATEGORIES:a\nDESCRIPTION:zebra\n"
                 "ATTENDEE;CN=Alice:mailto:a@example.com\nATTENDEE;CN=Zed:mailto:z@example.com"}});
    EXPECT_EQ(sortedSummaries(ics, Location, Qt::AscendingOrder),
              (QStringList{u"two"_s, u"three"_s, u"one"_s}));
    EXPECT_EQ(sortedSummaries(ics, Categories, Qt::AscendingOrder),
              (QStringList{u"three"_s, u"one"_s, u"two"_s}));
    EXPECT_EQ(sortedSummaries(ics, Description, Qt::AscendingOrder),
              (QStringList{u"two"_s, u"one"_s, u"three"_s}));
    EXPECT_EQ(sortedSummaries(ics, Attendees, Qt::AscendingOrder),
              (QStringList{u"three"_s, u"one"_s, u"two"_s}));
    EXPECT_EQ(sortedSummaries(ics, Attendees, Qt::DescendingOrder),
              (QStringList{u"two"_s, u"one"_s, u"three"_s}));
}

TEST(Sorting, KeysFollowTheRows)
{
    const QByteArray ics = events({{"late", "DTSTART:20240305T120000\nDTEND:20240305T133000"},
                                   {"early", "DTSTART:20240305T080000"}});
    EventTable table = build(ics, vtest::wideOptions());
    ASSERT_EQ(table.rowCount(), 2);
    EXPECT_EQ(table.keys(0).lineNo, 1);
    EXPECT_TRUE(table.keys(0).hasEnd);
    // Keys hold start and end as seconds since the epoch; 12:00 to 13:30 gives 90 minutes.
    EXPECT_EQ(table.keys(0).start, local(2024, 3, 5, 12).toSecsSinceEpoch());
    EXPECT_EQ(table.keys(0).end, local(2024, 3, 5, 13, 30).toSecsSinceEpoch());
    EXPECT_EQ(table.keys(0).minutes, 90);
    EXPECT_FALSE(table.keys(1).hasEnd);
    // StartAt is used as a shown position here, which equals its model index because every column
    // is shown. The keys move with their rows.
    table.sortBy(StartAt);
    EXPECT_EQ(cell(table, 0, Summary), u"early"_s);
    EXPECT_EQ(table.keys(0).lineNo, 2);
    EXPECT_EQ(table.keys(0).start, local(2024, 3, 5, 8).toSecsSinceEpoch());
    EXPECT_EQ(table.keys(1).lineNo, 1);
}

TEST(Sorting, EffectiveSortColumn)
{
    const EventTable all = emptyTable(vtest::allShown());
    QList<int> flags = vtest::allShown();
    flags[LineNo] = 0;
    const EventTable ten = emptyTable(flags);
    const EventTable three = emptyTable({0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 1});
    // effectiveSortColumn returns the requested position when it lies among the shown columns and
    // 0 otherwise. For example, 11 and -1 are out of range for 11 columns, 10 for ten columns, and
    // 3 and 7 for three.
    EXPECT_EQ(effectiveSortColumn(0, all), 0);
    EXPECT_EQ(effectiveSortColumn(5, all), 5);
    EXPECT_EQ(effectiveSortColumn(10, all), 10);
    EXPECT_EQ(effectiveSortColumn(11, all), 0);
    EXPECT_EQ(effectiveSortColumn(-1, all), 0);
    EXPECT_EQ(effectiveSortColumn(9, ten), 9);
    EXPECT_EQ(effectiveSortColumn(10, ten), 0);
    EXPECT_EQ(effectiveSortColumn(2, three), 2);
    EXPECT_EQ(effectiveSortColumn(3, three), 0);
    EXPECT_EQ(effectiveSortColumn(7, three), 0);
}

}  // namespace
