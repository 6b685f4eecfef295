// What a rule bills for one row: rounding, minimum and all-day counting, and the rules and
// amounts it refuses.

#include "billing/billing_rule.h"
#include "billing/money.h"

#include <gtest/gtest.h>

#include <limits>

#include "support/qt_printers.h"

using namespace Qt::Literals::StringLiterals;
using namespace velloran;

namespace {

BillingRule named(const QString &client, const QString &filter, qint64 rate,
                  const QString &currency)
{
    BillingRule rule;
    rule.client = client;
    rule.filter = filter;
    rule.rate = rate;
    rule.currency = currency;
    return rule;
}

TEST(BillingRule, RoundingMinimumAndAllDayCounting)
{
    constexpr auto up = RoundingMode::Up;
    constexpr auto nearest = RoundingMode::Nearest;
    constexpr auto down = RoundingMode::Down;
    struct Case {
        Rounding rounding;
        int minimum;
        std::optional<int> allDay;
        RowTime row;
        qint64 billed;
    };
    const Case cases[] = {
        // No rounding: the minutes as listed.
        {{0, up}, 0, {}, {47, true, 0}, 47},
        {{1, nearest}, 0, {}, {47, true, 0}, 47},
        // Each increment up, on and just past a multiple.
        {{5, up}, 0, {}, {46, true, 0}, 50},
        {{6, up}, 0, {}, {43, true, 0}, 48},
        {{10, up}, 0, {}, {41, true, 0}, 50},
        {{15, up}, 0, {}, {45, true, 0}, 45},
        {{15, up}, 0, {}, {46, true, 0}, 60},
        {{30, up}, 0, {}, {1, true, 0}, 30},
        {{60, up}, 0, {}, {61, true, 0}, 120},
        // To the nearest: halfway goes up, just below goes down; 7:30 stays itself.
        {{15, nearest}, 0, {}, {7, true, 0}, 0},
        {{15, nearest}, 0, {}, {8, true, 0}, 15},
        {{15, nearest}, 0, {}, {450, true, 0}, 450},
        {{6, nearest}, 0, {}, {3, true, 0}, 6},
        {{10, nearest}, 0, {}, {24, true, 0}, 20},
        {{30, nearest}, 0, {}, {15, true, 0}, 30},
        {{60, nearest}, 0, {}, {89, true, 0}, 60},
        {{60, nearest}, 0, {}, {90, true, 0}, 120},
        // Down.
        {{15, down}, 0, {}, {59, true, 0}, 45},
        {{15, down}, 0, {}, {450, true, 0}, 450},
        {{5, down}, 0, {}, {4, true, 0}, 0},
        // The minimum after rounding: it lifts a short call, a longer one stays as rounded.
        {{15, up}, 30, {}, {10, true, 0}, 30},
        {{15, up}, 30, {}, {31, true, 0}, 45},
        {{15, down}, 30, {}, {44, true, 0}, 30},
        {{0, up}, 30, {}, {30, true, 0}, 30},
        // A row without an end has no hours and bills nothing, minimum or not.
        {{15, up}, 30, {}, {0, false, 0}, 0},
        // All-day events: hours as listed (noon to noon), or a number of hours per day.
        {{0, up}, 0, {}, {1440, true, 1}, 1440},
        {{0, up}, 0, 480, {1440, true, 1}, 480},
        {{0, up}, 0, 480, {4260, true, 3}, 1440},  // three days across a clock change
        {{60, up}, 0, 450, {1440, true, 1}, 480},
        // Per-day hours only count for all-day rows.
        {{0, up}, 0, 480, {1440, true, 0}, 1440},
    };
    for (const Case &c : cases) {
        BillingRule rule;
        rule.rounding = c.rounding;
        rule.minimumMinutes = c.minimum;
        rule.allDayMinutes = c.allDay;
        EXPECT_EQ(billableMinutes(rule, c.row), c.billed)
            << roundingText(c.rounding).toStdString() << " min " << c.minimum << ", "
            << c.row.minutes << " minutes, " << c.row.allDays << " days";
    }
    BillingRule notBillable;
    notBillable.billable = false;
    notBillable.minimumMinutes = 30;
    EXPECT_EQ(billableMinutes(notBillable, {90, true, 0}), 0);
}

TEST(BillingRule, RoundingIsReadAndWrittenInOneForm)
{
    EXPECT_EQ(parseRounding(u"15"), (Rounding{15, RoundingMode::Up}));
    EXPECT_EQ(parseRounding(u"6:nearest"), (Rounding{6, RoundingMode::Nearest}));
    EXPECT_EQ(parseRounding(u"60:down"), (Rounding{60, RoundingMode::Down}));
    EXPECT_EQ(parseRounding(u"none"), Rounding{});
    EXPECT_EQ(parseRounding(u"0"), Rounding{});
    for (const QString &bad : {u"7"_s, u"15:sideways"_s, u"15:"_s, u"-15"_s, u"quarter"_s, u""_s})
        EXPECT_EQ(parseRounding(bad), std::nullopt) << bad.toStdString();
    for (const int minutes : roundingIncrements()) {
        for (const auto mode : {RoundingMode::Up, RoundingMode::Nearest, RoundingMode::Down}) {
            const Rounding rounding{minutes, mode};
            EXPECT_EQ(parseRounding(roundingText(rounding)), rounding);
        }
    }
}

TEST(BillingRule, RulesThatCannotBeKeptSayWhy)
{
    const BillingRule good = named(u"Acme"_s, u"summary:acme -\"internal call\""_s, 8500, u"EUR"_s);
    EXPECT_EQ(ruleProblem(good), QString());
    EXPECT_EQ(ruleProblem(named(u"Everyone else"_s, {}, 0, {})), QString());
    struct Case {
        BillingRule rule;
        const char *reason;
    };
    const auto with = [&good](auto change) {
        BillingRule rule = good;
        change(rule);
        return rule;
    };
    const Case cases[] = {
        {with([](BillingRule &r) { r.client = u"  "_s; }), "needs a client"},
        {with([](BillingRule &r) { r.filter = u"summary:\"acme"_s; }), "quote is not closed"},
        {with([](BillingRule &r) { r.filter = u"acme -"_s; }), "\u201C-\u201D looks for nothing"},
        {with([](BillingRule &r) { r.filter = u"summary:"_s; }), "\u201Csummary:\u201D looks"},
        {with([](BillingRule &r) { r.filter = u"acme \"\""_s; }), "looks for nothing"},
        {with([](BillingRule &r) { r.rate = -1; }), "cannot be negative"},
        {with([](BillingRule &r) { r.currency = u"euro"_s; }), "three capitals"},
        {with([](BillingRule &r) { r.rounding.minutes = 7; }), "1, 5, 6, 10, 15, 30 or 60"},
        {with([](BillingRule &r) { r.minimumMinutes = -5; }), "minimum"},
        {with([](BillingRule &r) { r.allDayMinutes = 25 * 60; }), "0 to 24 hours"},
    };
    for (const Case &c : cases)
        EXPECT_TRUE(ruleProblem(c.rule).contains(QString::fromUtf8(c.reason)))
            << ruleProblem(c.rule).toStdString() << " / " << c.reason;
    // A word that names no column is a word, as in the filter field (an address, say).
    EXPECT_EQ(filterProblem(u"https://example.org summry:acme"), QString());
}

TEST(Money, AmountsAreReadAndWrittenInMinorUnitsOfTheirCurrency)
{
    struct Case {
        const char *typed;
        const char *currency;
        std::optional<qint64> minor;
    };
    const Case cases[] = {
        {"85", "EUR", 8500},        {"85.5", "EUR", 8550},
        {"85,05", "EUR", 8505},     {" 0.01 ", "", 1},
        {"85.", "USD", 8500},       {"9000", "JPY", 9000},
        {"12.345", "KWD", 12345},   {"85.555", "EUR", {}},
        {"1.5", "JPY", {}},         {"-85", "EUR", {}},
        {"8.5e1", "EUR", {}},       {"", "EUR", {}},
        {"1,000.00", "EUR", {}},    {"10000000", "EUR", 1000000000},
        {"10000000.01", "EUR", {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(parseMinorUnits(QString::fromUtf8(c.typed), QString::fromUtf8(c.currency)),
                  c.minor)
            << c.typed << " " << c.currency;
    EXPECT_EQ(minorUnitsText(446250, u"EUR"_s, ','), u"4462,50"_s);
    EXPECT_EQ(minorUnitsText(5, u""_s, '.'), u"0.05"_s);
    EXPECT_EQ(minorUnitsText(9000, u"JPY"_s, '.'), u"9000"_s);
    EXPECT_EQ(minorUnitsText(12345, u"KWD"_s, '.'), u"12.345"_s);
}

// Amounts for people: grouped as the locale groups digits, with the decimal separator chosen.
TEST(Money, GroupedAmountsFollowTheLocaleAndTheChosenSeparator)
{
    struct Case {
        qint64 minor;
        const char *currency;
        char separator;
        QLocale locale;
        QString written;
    };
    const Case cases[] = {
        {446250, "EUR", ',', QLocale(QLocale::German, QLocale::Germany), u"4.462,50"_s},
        {301750, "GBP", '.', QLocale(QLocale::English, QLocale::UnitedKingdom), u"3,017.50"_s},
        // The locale's mark is the separator chosen: the other one groups.
        {446250, "EUR", '.', QLocale(QLocale::German, QLocale::Germany), u"4,462.50"_s},
        {301750, "GBP", ',', QLocale(QLocale::English, QLocale::UnitedKingdom), u"3.017,50"_s},
        {123456789, "EUR", ',', QLocale(QLocale::French, QLocale::France),
         u"1\u202F234\u202F567,89"_s},
        {123456780, "INR", '.', QLocale(QLocale::English, QLocale::India), u"12,34,567.80"_s},
        // Other digits become 0-9, as the fraction and the table have them.
        {123456, "EGP", '.', QLocale(QLocale::Arabic, QLocale::Egypt), u"1\u066C234.56"_s},
        // The C locale (no LANG) groups too; below a thousand there is nothing to group.
        {100000, "EUR", ',', QLocale::c(), u"1.000,00"_s},
        {99999, "EUR", ',', QLocale::c(), u"999,99"_s},
        {0, "EUR", '.', QLocale::c(), u"0.00"_s},
        {-123456, "USD", '.', QLocale::c(), u"-1,234.56"_s},
        {123456789, "JPY", '.', QLocale::c(), u"123,456,789"_s},
        {1234567, "KWD", ',', QLocale::c(), u"1.234,567"_s},
    };
    for (const Case &c : cases)
        EXPECT_EQ(
            groupedMinorUnitsText(c.minor, QString::fromUtf8(c.currency), c.separator, c.locale),
            c.written)
            << c.minor << " " << c.currency << " " << c.locale.name().toStdString();
}

TEST(Money, ChargesAreRoundedHalfUpOnceOverTheirSum)
{
    Charges charges;
    // 1 minute at 1,00 an hour is 1.666... cents: 2 cents alone, but three of them are 5 cents.
    for (int i = 0; i < 3; ++i)
        charges.add(u"EUR"_s, 1, 100);
    EXPECT_EQ(charges.text(','), u"0,05"_s);
    Charges half;
    half.add(u"EUR"_s, 3, 10);  // 0.5 cent: up
    EXPECT_EQ(half.text('.'), u"0.01"_s);
    half.add(u"USD"_s, 60, 2500);
    EXPECT_EQ(half.text('.'), u"0.01 EUR + 25.00 USD"_s);
    EXPECT_EQ(Charges().text(',', u"EUR"_s), u"0,00"_s);
    // Events centuries long at the highest rate stop at the largest sum, never wrap around.
    Charges endless;
    for (int i = 0; i < 200; ++i)
        endless.add(u"EUR"_s, 100'000'000, kMostMinorUnits);
    EXPECT_EQ(endless.amounts().first().second, std::numeric_limits<qint64>::max() / 60);
}

}  // namespace
