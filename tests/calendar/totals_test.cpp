// Totals: hours summed by group over the listed rows, checked against sums worked out by hand.

#include "calendar/table/totals.h"

#include "test_support.h"

using namespace Qt::Literals::StringLiterals;
using namespace velloran;

namespace {

// The name is quoted in CN, so a comma inside it, as in "Smith, Ann", stays part of the name.
QByteArray attendee(const char *name, const char *address)
{
    return QByteArray("ATTENDEE;CN=\"") + name + "\";EMAIL=\"" + address +
           "\";ROLE=REQ-PARTICIPANT:mailto:" + address + "\n";
}

// Local times (Europe/Berlin); 31 March 2024 is the day the clocks go forward.
const QByteArray kWeek = vtest::calendarOf(
    "BEGIN:VEVENT\nDTSTART:20240304T090000\nDTEND:20240304T100000\nSUMMARY:Acme review\n"
    "CATEGORIES:Billable,Acme\n" +
    attendee("Smith, Ann", "ann@x.org") + attendee("Bo", "bo@x.org") +
    "END:VEVENT\n"
    "BEGIN:VEVENT\nDTSTART:20240310T090000\nDTEND:20240310T113000\nSUMMARY:Acme review\n"
    "CATEGORIES:Acme,Billable\\,paid\n" +
    attendee("Bo", "bo@x.org") +
    "END:VEVENT\n"
    "BEGIN:VEVENT\nDTSTART:20240311T090000\nDTEND:20240311T094500\nSUMMARY:Globex\n"
    "END:VEVENT\n"
    "BEGIN:VEVENT\nDTSTART:20240331T010000\nDTEND:20240331T040000\nSUMMARY:Night shift\n"
    "END:VEVENT\n"
    "BEGIN:VEVENT\nDTSTART:20240401T090000\nSUMMARY:Globex\nEND:VEVENT\n");

// Each group as "name|events|hours|share".
QStringList rowsOf(const TotalsTable &totals)
{
    // Each cell is read as the table writes it, so the separator and the percent form are compared
    // too.
    QStringList rows;
    for (int row = 0; row < totals.rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < totals.columnCount(); ++column)
            cells.append(totals.cellText(row, column));
        rows.append(cells.join(u'|'));
    }
    return rows;
}

// Every call builds the table anew from kWeek with ',' as the hours separator, so one call's
// grouping cannot carry over to the next.
QStringList totals(TotalsGrouping grouping)
{
    const EventTable table = vtest::build(kWeek, vtest::wideOptions(u','));
    return rowsOf(TotalsTable(table, grouping, ','));
}

// Each bar as "name|hours".
QStringList barsOf(const QList<TotalsGroup> &groups)
{
    QStringList bars;
    for (const TotalsGroup &group : groups)
        bars.append(group.name + u'|' + QString::number(group.hundredths));
    return bars;
}

// Groups of the same event overlap: the category shares add up to 156 % and the attendee shares to
// 116 %, because an event counts in each of its groups, while the total stays 6,25. The Globex
// event of 1 April has no DTEND and adds 0,00 hours but still counts as an event.
TEST(Totals, NamedGroupsLargestFirst)
{
    // 1,00 + 2,50 + 0,75 + 2,00 (the night the clocks go forward) = 6,25 hours in all.
    EXPECT_EQ(totals(TotalsGrouping::Summary),
              (QStringList{u"Acme review|2|3,50|56,0 %"_s, u"Night shift|1|2,00|32,0 %"_s,
                           u"Globex|2|0,75|12,0 %"_s}));
    // An event with several categories counts in each; an escaped comma stays in its category.
    EXPECT_EQ(totals(TotalsGrouping::Categories),
              (QStringList{u"Acme|2|3,50|56,0 %"_s, u"(none)|3|2,75|44,0 %"_s,
                           u"Billable,paid|1|2,50|40,0 %"_s, u"Billable|1|1,00|16,0 %"_s}));
    EXPECT_EQ(totals(TotalsGrouping::Attendees),
              (QStringList{u"Bo (bo@x.org)|2|3,50|56,0 %"_s, u"(none)|3|2,75|44,0 %"_s,
                           u"Smith, Ann (ann@x.org)|1|1,00|16,0 %"_s}));
}

TEST(Totals, TimeGroupsInOrderWeeksInTheLocalesWay)
{
    // Day and month groups follow the calendar, not the hours, and a group with 0,00 hours is
    // still listed.
    EXPECT_EQ(totals(TotalsGrouping::Day),
              (QStringList{u"2024-03-04|1|1,00|16,0 %"_s, u"2024-03-10|1|2,50|40,0 %"_s,
                           u"2024-03-11|1|0,75|12,0 %"_s, u"2024-03-31|1|2,00|32,0 %"_s,
                           u"2024-04-01|1|0,00|0,0 %"_s}));
    EXPECT_EQ(totals(TotalsGrouping::Month),
              (QStringList{u"2024-03|4|6,25|100,0 %"_s, u"2024-04|1|0,00|0,0 %"_s}));
    {
        const vtest::LocaleGuard monday(QLocale(QLocale::English, QLocale::UnitedKingdom));
        // With weeks from Monday, Sunday 10 March belongs to the week of 4 March (1,00 + 2,50) and
        // Sunday 31 March to that of 25 March.
        EXPECT_EQ(totals(TotalsGrouping::Week),
                  (QStringList{u"2024-03-04|2|3,50|56,0 %"_s, u"2024-03-11|1|0,75|12,0 %"_s,
                               u"2024-03-25|1|2,00|32,0 %"_s, u"2024-04-01|1|0,00|0,0 %"_s}));
    }
    const vtest::LocaleGuard sunday(QLocale(QLocale::English, QLocale::UnitedStates));
    // With weeks from Sunday, 10 and 11 March make one week (2,50 + 0,75 = 3,25), and 31 March
    // shares its week with the empty event of 1 April.
    EXPECT_EQ(totals(TotalsGrouping::Week),
              (QStringList{u"2024-03-03|1|1,00|16,0 %"_s, u"2024-03-10|2|3,25|52,0 %"_s,
                           u"2024-03-31|2|2,00|32,0 %"_s}));
}

TEST(Totals, HeadingsAndNames)
{
    const EventTable table = vtest::build(kWeek, vtest::wideOptions());
    const TotalsTable totals(table, TotalsGrouping::Attendees, '.');
    QStringList headings;
    for (int column = 0; column < totals.columnCount(); ++column)
        headings.append(totals.heading(column));
    EXPECT_EQ(headings, (QStringList{u"Attendee"_s, u"Events"_s, u"Hours"_s, u"Share"_s}));
    EXPECT_EQ(totals.totalHundredths(), 625);
    for (const QString &name : totalsGroupingNames())
        EXPECT_TRUE(totalsGroupingNamed(name).has_value()) << name.toStdString();
    // The enum's identifier "Summary" is not one of the names totalsGroupingNamed accepts.
    EXPECT_FALSE(totalsGroupingNamed(u"Summary"_s).has_value());
}

TEST(Totals, SortedByAnyColumnEqualGroupsKeepTheirOrder)
{
    const EventTable table = vtest::build(kWeek, vtest::wideOptions(u','));
    TotalsTable totals(table, TotalsGrouping::Summary, ',');
    totals.sortBy(0, Qt::AscendingOrder);
    EXPECT_EQ(rowsOf(totals),
              (QStringList{u"Acme review|2|3,50|56,0 %"_s, u"Globex|2|0,75|12,0 %"_s,
                           u"Night shift|1|2,00|32,0 %"_s}));
    // Acme review and Globex both have 2 events and keep the name order of the sort before, which
    // shows the sort is stable.
    totals.sortBy(1, Qt::DescendingOrder);
    EXPECT_EQ(rowsOf(totals).first(2),
              (QStringList{u"Acme review|2|3,50|56,0 %"_s, u"Globex|2|0,75|12,0 %"_s}));
    totals.sortBy(3, Qt::AscendingOrder);
    EXPECT_EQ(rowsOf(totals),
              (QStringList{u"Globex|2|0,75|12,0 %"_s, u"Night shift|1|2,00|32,0 %"_s,
                           u"Acme review|2|3,50|56,0 %"_s}));
}

TEST(Totals, ChartShowsTheLargestGroupsAndTheRestAsOther)
{
    const EventTable table = vtest::build(kWeek, vtest::wideOptions(u','));
    const TotalsTable categories(table, TotalsGrouping::Categories, ',');
    // With two bars kept, the rest is summed: Billable,paid 250 + Billable 100 = 350 hundredths
    // under "Other".
    EXPECT_EQ(barsOf(chartGroups(categories, 2)),
              (QStringList{u"Acme|350"_s, u"(none)|275"_s, u"Other|350"_s}));
    EXPECT_EQ(chartGroups(categories).size(), 4);

    // Time bars stand on a time axis: all of them, in time order whichever way the table is
    // sorted, the steps without events empty.
    TotalsTable weeks(table, TotalsGrouping::Week, ',');
    weeks.sortBy(2, Qt::DescendingOrder);
    EXPECT_EQ(barsOf(chartGroups(weeks, 2)),
              (QStringList{u"2024-03-04|350"_s, u"2024-03-11|75"_s, u"2024-03-18|0"_s,
                           u"2024-03-25|200"_s, u"2024-04-01|0"_s}));
    const QList<TotalsGroup> days = chartGroups(TotalsTable(table, TotalsGrouping::Day, ','));
    // Every day from 4 March to 1 April inclusive gets a bar: 28 days of March and 1 of April make
    // 29.
    EXPECT_EQ(days.size(), 29);
    EXPECT_EQ(barsOf(days.first(2)), (QStringList{u"2024-03-04|100"_s, u"2024-03-05|0"_s}));
    const TotalsTable months(table, TotalsGrouping::Month, ',');
    EXPECT_EQ(barsOf(chartGroups(months)), (QStringList{u"2024-03|625"_s, u"2024-04|0"_s}));
}

}  // namespace

// A summary is named by its text as the cell shows it, trimmed: blanks around it (a no-break
// space too) do not make another group, and bytes that are not UTF-8 read as U+FFFD, so two
// damaged summaries that read alike share their group.
TEST(Totals, SummariesThatReadAlikeShareTheirGroup)
{
    const QByteArray calendar = vtest::calendarOf(
        "BEGIN:VEVENT\nDTSTART:20240304T090000\nDTEND:20240304T100000\nSUMMARY:Acme\n"
        "END:VEVENT\n"
        "BEGIN:VEVENT\nDTSTART:20240305T090000\nDTEND:20240305T100000\nSUMMARY:Acme \xC2\xA0\n"
        "END:VEVENT\n"
        "BEGIN:VEVENT\nDTSTART:20240306T090000\nDTEND:20240306T100000\nSUMMARY:Bo\xFF\n"
        "END:VEVENT\n"
        "BEGIN:VEVENT\nDTSTART:20240307T090000\nDTEND:20240307T100000\nSUMMARY:Bo\xFE\n"
        "END:VEVENT\n");
    const EventTable table = vtest::build(calendar, vtest::wideOptions(u','));
    // Each event lasts one hour, so both groups have 2 events, 2,00 hours and half of the 4,00 in
    // all.
    EXPECT_EQ(rowsOf(TotalsTable(table, TotalsGrouping::Summary, ',')),
              QStringList({u"Acme|2|2,00|50,0 %"_s, u"Bo\uFFFD|2|2,00|50,0 %"_s}));
}
