// Rules over a real table: which rule bills each listed row, and the sums and amounts by hand.

#include "billing/table_billing.h"
#include "billing/billed_totals.h"
#include "billing/billing_line.h"
#include "calendar/table/filter_index.h"
#include "calendar/table/row_filter.h"

#include "calendar/test_support.h"

using namespace Qt::Literals::StringLiterals;
using namespace velloran;

namespace {

QByteArray timed(const char *start, const char *end, const char *summary, const char *more = "")
{
    return QByteArray("BEGIN:VEVENT\nDTSTART:") + start + "\nDTEND:" + end +
           "\nSUMMARY:" + summary + "\n" + more + "END:VEVENT\n";
}

BillingRule rule(const char *client, const char *filter, qint64 rate, Rounding rounding = {},
                 int minimum = 0)
{
    BillingRule made;
    made.client = QString::fromUtf8(client);
    made.filter = QString::fromUtf8(filter);
    made.rate = rate;
    made.currency = u"EUR"_s;
    made.rounding = rounding;
    made.minimumMinutes = minimum;
    return made;
}

// The table with Location and Categories hidden, as a narrow export would have it.
EventTable narrowTable(const QByteArray &events)
{
    TableOptions options = vtest::wideOptions(u',');
    options.showFlags[Location] = 0;
    options.showFlags[Categories] = 0;
    return vtest::build(vtest::calendarOf(events), options);
}

QStringList rowsOf(const ShownTable &table)
{
    QStringList rows;
    for (int row = 0; row < table.rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < table.columnCount(); ++column)
            cells.append(table.cellText(row, column));
        rows.append(cells.join(u'|'));
    }
    return rows;
}

const QByteArray kWeek =
    timed("20240304T090000", "20240304T103000", "Acme support", "LOCATION:Phone\n") +
    timed("20240305T090000", "20240305T091000", "Acme review") +
    timed("20240306T140000", "20240306T150000", "Call", "LOCATION:Acme HQ\n") +
    timed("20240307T120000", "20240307T130000", "Lunch", "CATEGORIES:acme,internal\n") +
    timed("20240308T100000", "20240308T104000", "Globex planning");

TEST(TableBilling, TheFirstRuleThatKeepsARowDecidesOverHiddenColumnsToo)
{
    BillingRule lunch = rule("Internal", "categories:internal", 5000);
    lunch.billable = false;
    const EventTable table = narrowTable(kWeek);
    const TableBilling billing(table, {lunch, rule("Acme", "summary:\"acme support\"", 10000),
                                       rule("Acme", "acme", 8500, {15, RoundingMode::Up}, 30)});
    QStringList clients;
    QList<qint64> minutes;
    for (int row = 0; row < table.rowCount(); ++row) {
        clients.append(billing.clientOf(row));
        minutes.append(billing.billableMinutesOf(row));
    }
    // The lunch carries "acme" in its hidden categories but the first rule takes it; the call
    // is Acme's by its hidden location; Globex matches no rule.
    EXPECT_EQ(clients, (QStringList{u"Acme"_s, u"Acme"_s, u"Acme"_s, u"Internal"_s, u""_s}));
    EXPECT_EQ(minutes, (QList<qint64>{90, 30, 60, 0, 0}));
    EXPECT_EQ(billing.ruleOf(0), 1);
    EXPECT_EQ(billing.ruleOf(4), TableBilling::kUnassigned);

    // By client: Acme 90 min at 100,00 + 90 min at 85,00 = 150,00 + 127,50.
    EXPECT_EQ(
        rowsOf(BilledTotals(table, billing, ',')),
        (QStringList{u"Internal|1|1,00|23,0 %|0,00|0,00"_s, u"Acme|3|2,67|61,5 %|3,00|277,50"_s,
                     u"(unassigned)|1|0,67|15,4 %|0,00|0,00"_s}));
}

TEST(TableBilling, OnlyTheListedRowsAreSummedAndSortingKeepsEachRowsRule)
{
    EventTable table = narrowTable(kWeek);
    table.showOnly(FilterIndex(table).matches(parseRowFilter(u"-globex -lunch")));
    table.sortBy(5);  // by summary: Acme review, Acme support, Call
    const TableBilling billing(table, {rule("Acme", "summary:acme", 6000)});
    EXPECT_EQ(billing.clientOf(2), QString());
    table.sortBy(5, Qt::DescendingOrder);
    EXPECT_EQ(billing.clientOf(0), QString());
    EXPECT_EQ(billing.billableMinutesOf(1), 90);
    EXPECT_EQ(rowsOf(BilledTotals(table, billing, '.')),
              (QStringList{u"Acme|2|1.67|62.5 %|1.67|100.00"_s,
                           u"(unassigned)|1|1.00|37.5 %|0.00|0.00"_s}));
}

TEST(TableBilling, AnAmountIsRoundedOnceOverManySmallRows)
{
    // Eighty calls of 7 minutes at 85,00 an hour: each is 9,9166... and would be billed 9,92
    // alone, 793,60 in all; the client's 560 minutes come to 793,333..., that is 793,33.
    QByteArray calls;
    for (int i = 0; i < 80; ++i) {
        const QByteArray start =
            QString::asprintf("202403%02dT%02d0000", 1 + i / 8, 9 + i % 8).toLatin1();
        const QByteArray end =
            QString::asprintf("202403%02dT%02d0700", 1 + i / 8, 9 + i % 8).toLatin1();
        calls += timed(start.constData(), end.constData(), "Acme call");
    }
    const EventTable table = narrowTable(calls);
    const TableBilling billing(table, {rule("Acme", "", 8500)});
    EXPECT_EQ(rowsOf(BilledTotals(table, billing, ',')),
              QStringList{u"Acme|80|9,60|100,0 %|9,33|793,33"_s});
    // The same rows grouped by day: eight calls a day, 56 minutes, 79,333... each.
    const BilledTotals byDay(table, billing, TotalsGrouping::Day, ',');
    ASSERT_EQ(byDay.rowCount(), 10);
    EXPECT_EQ(byDay.heading(4), u"Billable hours"_s);
    EXPECT_EQ(byDay.heading(5), u"Amount"_s);
    EXPECT_EQ(rowsOf(byDay).first(), u"2024-03-01|8|0,96|10,0 %|0,93|79,33"_s);
}

TEST(TableBilling, AllDayEventsCountTheirDaysAcrossAClockChange)
{
    // 30 March to 1 April 2024 in Berlin spans the change to summer time: 47 hours listed.
    const QByteArray events =
        "BEGIN:VEVENT\nDTSTART;VALUE=DATE:20240330\nDTEND;VALUE=DATE:20240401\n"
        "SUMMARY:Acme offsite\nEND:VEVENT\n"
        "BEGIN:VEVENT\nDTSTART;VALUE=DATE:20240305\nDTEND;VALUE=DATE:20240306\nSUMMARY:Acme day\n"
        "END:VEVENT\n" +
        timed("20240306T120000", "20240307T120000", "Acme noon to noon");
    const EventTable table = narrowTable(events);
    ASSERT_EQ(table.rowCount(), 3);
    BillingRule perDay = rule("Acme", "", 10000);
    perDay.allDayMinutes = 480;
    const TableBilling billing(table, {perDay});
    EXPECT_EQ(rowTimeOf(table, 0).allDays, 2);
    EXPECT_EQ(billing.billableMinutesOf(0), 960);
    EXPECT_EQ(rowTimeOf(table, 1).allDays, 1);
    EXPECT_EQ(billing.billableMinutesOf(1), 480);
    const TableBilling asListed(table, {rule("Acme", "", 10000)});
    EXPECT_EQ(asListed.billableMinutesOf(0), 47 * 60);
}

TEST(TableBilling, TotalsByEveryGroupingAddTheBilledColumnsToTheSameGroups)
{
    const EventTable table = narrowTable(kWeek);
    const TableBilling billing(table, {rule("Acme", "acme", 6000, {30, RoundingMode::Up})});
    for (const QString &name : totalsGroupingNames()) {
        const TotalsGrouping grouping = *totalsGroupingNamed(name);
        const TotalsTable plain(table, grouping, ',');
        const BilledTotals billed(table, billing, grouping, ',');
        ASSERT_EQ(billed.rowCount(), plain.rowCount()) << name.toStdString();
        qint64 billedMinutes = 0;
        for (int row = 0; row < billed.rowCount(); ++row) {
            for (int column = 0; column < plain.columnCount(); ++column)
                EXPECT_EQ(billed.cellText(row, column), plain.cellText(row, column));
            billedMinutes += qRound(billed.cellText(row, 4).replace(u',', u'.').toDouble() * 60);
        }
        // Acme: 90 + 30 (10 minutes) + 60 + 60 (the lunch, by its category) minutes.
        if (!countsInSeveralGroups(grouping)) {
            EXPECT_EQ(billedMinutes, 240) << name.toStdString();
        }
    }
}

// The window bills a table once and then filters it: rows hidden when it was billed are billed
// when they are listed again.
TEST(TableBilling, RowsHiddenByTheFilterWhenBilledAreBilledWhenListed)
{
    EventTable table = narrowTable(kWeek);
    const FilterIndex index(table);
    table.showOnly(index.matches(parseRowFilter(u"lunch")));
    const TableBilling billing(table, index, {rule("Acme", "acme", 6000, {15, RoundingMode::Up})});
    table.showOnly({});
    QList<qint64> minutes;
    for (int row = 0; row < table.rowCount(); ++row)
        minutes.append(billing.billableMinutesOf(row));
    EXPECT_EQ(minutes, (QList<qint64>{90, 15, 60, 60, 0}));
}

TEST(TableBilling, TheRateIsTheGroupsOneRateBlankWithoutChargesAndMixedOtherwise)
{
    const EventTable table = narrowTable(kWeek);
    BillingRule lunch = rule("Internal", "lunch", 5000);
    lunch.billable = false;
    BillingRule dollars = rule("Acme", "review", 8500);
    dollars.currency = u"USD"_s;
    const TableBilling billing(table, {lunch, rule("Acme", "summary:\"acme support\"", 10000),
                                       dollars, rule("Acme", "acme", 8500)});
    const BilledColumns withRate{true, true};
    // Acme: 90 min at 100,00 EUR, 10 at 85,00 USD, 60 at 85,00 EUR: three rates, two currencies.
    EXPECT_EQ(rowsOf(BilledTotals(table, billing, ',', withRate)),
              (QStringList{u"Internal|1|1,00|23,0 %|0,00||0,00"_s,
                           u"Acme|3|2,67|61,5 %|2,67|mixed|235,00 EUR + 14,17 USD"_s,
                           u"(unassigned)|1|0,67|15,4 %|0,00||0,00"_s}));
    const BilledTotals bySummary(table, billing, TotalsGrouping::Summary, '.', withRate);
    EXPECT_EQ(bySummary.heading(5), u"Rate"_s);
    EXPECT_EQ(rowsOf(bySummary), (QStringList{u"Acme support|1|1.50|34.6 %|1.50|100.00|150.00"_s,
                                              u"Call|1|1.00|23.0 %|1.00|85.00|85.00"_s,
                                              u"Lunch|1|1.00|23.0 %|0.00||0.00"_s,
                                              u"Globex planning|1|0.67|15.4 %|0.00||0.00"_s,
                                              u"Acme review|1|0.17|3.9 %|0.17|85.00|14.17"_s}));

    // Sorted by a billing column as numbers: the rate (none, then by rate), the amount.
    BilledTotals sorted = bySummary;
    sorted.sortBy(5, Qt::DescendingOrder);
    EXPECT_EQ(sorted.cellText(0, 0), u"Acme support"_s);
    EXPECT_EQ(sorted.cellText(4, 5), QString());
    sorted.sortBy(6, Qt::AscendingOrder);
    EXPECT_EQ(sorted.cellText(2, 0), u"Acme review"_s);
    EXPECT_EQ(sorted.cellText(4, 0), u"Acme support"_s);
    // The CLI's columns stay as they were: no rate.
    EXPECT_EQ(BilledTotals(table, billing, ',').columnCount(), 6);
}

TEST(BillingLine, AmountsAreGroupedInThreesWithTheLocalesSymbolOrTheCode)
{
    // The tests run in en_GB: the pound is the locale's currency.
    const struct {
        qint64 minor;
        const char *currency;
        char separator;
        const char *text;
    } cases[] = {
        {446250, "EUR", ',', "4.462,50 EUR"},   {446250, "GBP", '.', "4,462.50 £"},
        {99999, "GBP", ',', "999,99 £"},        {123456789, "USD", ',', "1.234.567,89 USD"},
        {1234567, "JPY", ',', "1.234.567 JPY"}, {1234567, "KWD", '.', "1,234.567 KWD"},
        {100000, "", ',', "1.000,00"},          {0, "EUR", ',', "0,00 EUR"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(groupedAmountText(c.minor, QString::fromLatin1(c.currency), c.separator),
                  QString::fromUtf8(c.text))
            << c.text;
    }
}

}  // namespace
