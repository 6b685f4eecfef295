// The timesheet's sections and totals over a real table, against sums worked out by hand.

#include "billing/timesheet.h"
#include "billing/table_billing.h"
#include "calendar/table/date_range.h"

#include "calendar/test_support.h"

using namespace Qt::Literals::StringLiterals;
using namespace velloran;

namespace {

// The DESCRIPTION line exists so the row's description column has a value to check ("About Acme
// support").
QByteArray timed(const char *start, const char *end, const char *summary)
{
    return QByteArray("BEGIN:VEVENT\nDTSTART:") + start + "\nDTEND:" + end +
           "\nSUMMARY:" + summary + "\nDESCRIPTION:About " + summary + "\nEND:VEVENT\n";
}

// The rule has no rounding or minimum; the test sets those on the rules that need them.
BillingRule rule(const char *client, const char *filter, qint64 rate, const char *currency)
{
    BillingRule made;
    made.client = QString::fromUtf8(client);
    made.filter = QString::fromUtf8(filter);
    made.rate = rate;
    made.currency = QString::fromUtf8(currency);
    return made;
}

// The totals are flattened to strings so a single comparison checks all five.
QStringList totalsOf(const TimesheetTotals &totals)
{
    return {QString::number(totals.events), totals.hours, totals.billable, totals.rate,
            totals.amount};
}

// Acme at two rates in two currencies, a rule that bills nothing, a minimum, and a row no rule
// takes: sections in the order of the rules, the unassigned last, amounts rounded per section.
TEST(Timesheet, SectionsPerClientWithTheirTotals)
{
    // Listed minutes are: support 90, review 10, call 60, lunch 60, globex 40.
    const EventTable table = vtest::build(
        vtest::calendarOf(timed("20240304T090000", "20240304T103000", "Acme support") +
                          timed("20240305T090000", "20240305T091000", "Acme review") +
                          timed("20240306T140000", "20240306T150000", "Call") +
                          timed("20240307T120000", "20240307T130000", "Lunch") +
                          timed("20240308T100000", "20240308T104000", "Globex planning")),
        vtest::wideOptions(u','));
    // The review's 10 minutes round up to 15, that is 0,25 h at 60,00 USD = 15,00 USD.
    BillingRule review = rule("Acme", "review", 6000, "USD");
    review.rounding = {15, RoundingMode::Up};
    BillingRule lunch = rule("Internal", "lunch", 5000, "EUR");
    lunch.billable = false;
    BillingRule globex = rule("Globex", "globex", 9000, "EUR");
    // The minimum bills Globex's 40 minutes as 60: 1,00 h at 90,00 = 90,00 EUR.
    globex.minimumMinutes = 60;
    // Sections follow the rules' order. Both Acme rules fall into one section, and "Call" matches
    // no filter.
    const TableBilling billing(table,
                               {rule("Acme", "support", 10000, "EUR"), review, lunch, globex});
    const DateRange march{QDateTime(QDate(2024, 3, 1), QTime(0, 0)),
                          QDateTime(QDate(2024, 3, 31), QTime(23, 59, 59))};
    // The third option is true here and sheet.billed reads true; the rule-less test passes false
    // and gets false.
    const Timesheet sheet = makeTimesheet(table, billing, march, {u"Ann Smith"_s, ',', true});

    EXPECT_EQ(sheet.period, u"1 Mar 2024 – 31 Mar 2024"_s);
    EXPECT_TRUE(sheet.billed);
    ASSERT_EQ(sheet.sections.size(), 4);
    const TimesheetSection &acme = sheet.sections[0];
    EXPECT_EQ(acme.client, u"Acme"_s);
    ASSERT_EQ(acme.rows.size(), 2);
    const TimesheetRow &support = acme.rows[0];
    EXPECT_EQ((QStringList{support.date, support.start, support.end, support.summary,
                           support.description, support.hours, support.billable}),
              (QStringList{u"4 Mar 2024"_s, u"09:00"_s, u"10:30"_s, u"Acme support"_s,
                           u"About Acme support"_s, u"1,50"_s, u"1,50"_s}));
    EXPECT_EQ(acme.rows[1].billable, u"0,25"_s);
    // Acme lists 100 minutes (1,67) and bills 90 + 15 = 105 (1,75). Rates are joined with " / "
    // and amounts summed per currency: 1,50 × 100 = 150 EUR and 0,25 × 60 = 15 USD.
    EXPECT_EQ(totalsOf(acme.totals),
              (QStringList{u"2"_s, u"1,67"_s, u"1,75"_s, u"100,00 EUR/h / 60,00 USD/h"_s,
                           u"150,00 EUR + 15,00 USD"_s}));
    EXPECT_EQ(sheet.sections[1].client, u"Internal"_s);
    // A non-billable rule bills nothing and shows no rate, yet still gives an amount of 0,00 in
    // its currency.
    EXPECT_EQ(totalsOf(sheet.sections[1].totals),
              (QStringList{u"1"_s, u"1,00"_s, u"0,00"_s, QString(), u"0,00 EUR"_s}));
    EXPECT_EQ(sheet.sections[2].client, u"Globex"_s);
    EXPECT_EQ(totalsOf(sheet.sections[2].totals),
              (QStringList{u"1"_s, u"0,67"_s, u"1,00"_s, u"90,00 EUR/h"_s, u"90,00 EUR"_s}));
    EXPECT_EQ(sheet.sections[3].client, u"(unassigned)"_s);
    EXPECT_EQ(sheet.sections[3].rows.at(0).summary, u"Call"_s);
    // Hours add up the sections' rounded figures: 1,67 + 1,00 + 0,67 + 1,00 = 4,34, not the 4,33
    // of the 260 listed minutes. The billable hours are 1,75 + 1,00 = 2,75.
    EXPECT_EQ(
        totalsOf(sheet.grandTotal),
        (QStringList{u"5"_s, u"4,34"_s, u"2,75"_s, u"100,00 EUR/h / 60,00 USD/h / 90,00 EUR/h"_s,
                     u"240,00 EUR + 15,00 USD"_s}));
}

// Without rules: one section of every row in the listed order, no billable hours.
TEST(Timesheet, WithoutRulesOneSection)
{
    // "A" runs from 4 Mar 09:00 to 5 Mar 09:30, which is 24 h 30; "B" runs 10 minutes.
    const EventTable table =
        vtest::build(vtest::calendarOf(timed("20240305T090000", "20240305T091000", "B") +
                                       timed("20240304T090000", "20240305T093000", "A")),
                     vtest::wideOptions(u'.'));
    // There are no rules and an empty date range. The separator '.' shows in the hours.
    const Timesheet sheet = makeTimesheet(table, TableBilling(table, {}), {}, {{}, '.', false});
    EXPECT_FALSE(sheet.billed);
    ASSERT_EQ(sheet.sections.size(), 1);
    EXPECT_TRUE(sheet.sections[0].client.isEmpty());
    ASSERT_EQ(sheet.sections[0].rows.size(), 2);
    // An event that ends on a later day shows that day with its end.
    EXPECT_EQ(sheet.sections[0].rows[1].end, u"5 Mar 2024 09:30"_s);
    EXPECT_TRUE(sheet.sections[0].rows[0].billable.isEmpty());
    // 24 h 30 + 10 minutes = 24 h 40, which is 24,666... and shows as 24.67.
    EXPECT_EQ(sheet.grandTotal.hours, u"24.67"_s);
}

}  // namespace
