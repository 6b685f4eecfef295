// Date helpers: makeDateTime's carry-over and the date range presets with their abbreviated
// date form.

#include "calendar/table/date_range.h"
#include "calendar/time/date_time.h"

#include "test_support.h"

#include <QTimeZone>

using namespace velloran;
using namespace vtest;  // the helpers of test_support.h, Qt's string literals

namespace {

// One input to makeDateTime with each part given raw, so a case can put a day, month, hour, minute
// or second outside its usual range, and the local date-time the carried-over result must equal;
// name only labels the case in the failure trace.
struct CarryCase {
    const char *name;
    int y, mo, d, h, mi, s;
    QDateTime expected;
};

// Each part that runs past its range carries into the next larger part and may cascade. For
// example, 2024, month 14, day 31: month 14 becomes February 2025, which has 28 days, so day 31
// runs 3 days on and gives 3 March 2025. Day 0 and month 0 step back one unit instead.
TEST(MakeDateTime, CarriesOutOfRangePartsOver)
{
    const std::vector<CarryCase> cases{
        {"plain", 2024, 3, 5, 9, 30, 15, local(2024, 3, 5, 9, 30, 15)},
        {"day 0 is the last day of the month before (leap year)", 2024, 3, 0, 12, 0, 0,
         local(2024, 2, 29, 12)},
        {"day 0 of March 2023", 2023, 3, 0, 12, 0, 0, local(2023, 2, 28, 12)},
        {"day 0 of January", 2024, 1, 0, 0, 0, 0, local(2023, 12, 31)},
        {"day 32 of March", 2024, 3, 32, 9, 0, 0, local(2024, 4, 1, 9)},
        {"day 31 of April", 2024, 4, 31, 0, 0, 0, local(2024, 5, 1)},
        {"day 30 of February", 2023, 2, 30, 0, 0, 0, local(2023, 3, 2)},
        {"month 13 is January of the next year", 2024, 13, 1, 0, 0, 0, local(2025, 1, 1)},
        {"month 0 is December of the year before", 2024, 0, 15, 0, 0, 0, local(2023, 12, 15)},
        {"month 14 day 31", 2024, 14, 31, 0, 0, 0, local(2025, 3, 3)},
        {"hour 25 is 1 o'clock the next day", 2024, 1, 1, 25, 0, 0, local(2024, 1, 2, 1)},
        {"hour 24", 2024, 12, 31, 24, 0, 0, local(2025, 1, 1, 0)},
        {"minute 60", 2024, 3, 5, 9, 60, 0, local(2024, 3, 5, 10)},
        {"second 60", 2024, 3, 5, 9, 59, 60, local(2024, 3, 5, 10)},
        {"all at once", 2023, 12, 31, 23, 59, 60, local(2024, 1, 1)},
        {"1904", 1904, 1, 1, 0, 0, 0, local(1904, 1, 1)},
        {"2099", 2099, 12, 31, 23, 59, 59, local(2099, 12, 31, 23, 59, 59)},
    };
    // Every case gets the same four checks, and SCOPED_TRACE names the case in any failure inside
    // the body.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // No zone is passed here, so the parts are wall time in the process's local zone, the same
        // zone the expected values are built in.
        const QDateTime got = makeDateTime(c.y, c.mo, c.d, c.h, c.mi, c.s);
        // Validity comes first so that an invalid result is reported as such, not only through the
        // confusing date and time mismatches below.
        EXPECT_TRUE(got.isValid());
        EXPECT_EQ(got.date(), c.expected.date());
        EXPECT_EQ(got.time(), c.expected.time());
        // Date and time alone would also match a result with the same wall fields in another zone;
        // comparing the instants catches an offset mix-up.
        EXPECT_EQ(got.toSecsSinceEpoch(), c.expected.toSecsSinceEpoch());
    }
}

// There is no year 0 in the calendar used here, and the result must be invalid rather than carried
// to a neighbouring year, both on 1 January and mid-year.
TEST(MakeDateTime, YearZeroIsInvalid)
{
    EXPECT_FALSE(makeDateTime(0, 1, 1, 0, 0, 0).isValid());
    EXPECT_FALSE(makeDateTime(0, 6, 15, 12, 0, 0).isValid());
}

TEST(MakeDateTime, LocalTimeByDefault)
{
    // No zone argument, so 12:00 is read as local wall time.
    const QDateTime got = makeDateTime(2024, 7, 1, 12, 0, 0);
    // Europe/Berlin in summer: UTC+2.
    EXPECT_EQ(got.toSecsSinceEpoch(),
              QDateTime(QDate(2024, 7, 1), QTime(10, 0), QTimeZone::utc()).toSecsSinceEpoch());
    // Converting back to local time must give the wall time that was passed in.
    EXPECT_EQ(got.toLocalTime().time(), QTime(12, 0));
}

// With a zone given, the six parts are wall time in that zone, not in the local zone.
TEST(MakeDateTime, InAGivenZone)
{
    // In UTC, 09:00 on 5 March is the same instant as the QDateTime built in UTC.
    const QDateTime utc = makeDateTime(2024, 3, 5, 9, 0, 0, QTimeZone::utc());
    EXPECT_EQ(utc.toSecsSinceEpoch(),
              QDateTime(QDate(2024, 3, 5), QTime(9, 0), QTimeZone::utc()).toSecsSinceEpoch());
    // The local zone is an hour ahead of UTC in early March, before summer time begins, so the
    // same instant reads 10:00 locally.
    EXPECT_EQ(utc.toLocalTime().time(), QTime(10, 0));

    // On 5 March 2024 New York is still at UTC-5, because its summer time starts on 10 March.
    // 09:00 there is 14:00 UTC, and 15:00 in the local zone.
    const QDateTime ny = makeDateTime(2024, 3, 5, 9, 0, 0, QTimeZone("America/New_York"));
    EXPECT_EQ(ny.toLocalTime(), local(2024, 3, 5, 15));

    // Carry-over happens in the given zone too.
    const QDateTime carried = makeDateTime(2024, 12, 31, 25, 0, 0, QTimeZone::utc());
    // 25 hours on 31 December in UTC carries into the next year: 1 January 2025 at 01:00. Checking
    // in UTC keeps the local zone out of it.
    EXPECT_EQ(carried.toUTC().date(), QDate(2025, 1, 1));
    EXPECT_EQ(carried.toUTC().time(), QTime(1, 0));
}

// --- date range ----------------------------------------------------------------------------------

TEST(DateRange, PresetNamesInOrder)
{
    // The position of each name is the preset number that dateRangeForPreset takes, as the Presets
    // cases below use it: 0 current month, 1 last month, 2 today to the end, 3 the beginning to
    // today, 4 both ends.
    EXPECT_EQ(dateRangePresetNames(),
              (QStringList{u"Current month"_s, u"Last month"_s, u"Today until end in ICS-file"_s,
                           u"Begin in ICS-file up to today"_s, u"Begin and end in ICS-file"_s}));
}

// One preset number with the "now" it is computed from. Only the dates of from and to vary between
// cases; the times are always checked as 00:00:00 and 23:59:59.
struct RangeCase {
    const char *name;
    int preset;
    QDateTime now;
    QDateTime from;
    QDateTime to;
};

// The far bounds are the same limits the makeDateTime cases reach, 1 January 1904 and 31 December
// 2099. Any number outside 0 to 4 behaves like preset 0.
TEST(DateRange, Presets)
{
    // Last month steps back a whole month rather than subtracting days. From 31 March 2024 it
    // gives 1 to 29 February, not a 31 February that would carry into March.
    const std::vector<RangeCase> cases{
        {"current month, leap February", 0, local(2024, 2, 15, 10, 30), local(2024, 2, 1),
         local(2024, 2, 29, 23, 59, 59)},
        {"current month, February 2023", 0, local(2023, 2, 15, 10, 30), local(2023, 2, 1),
         local(2023, 2, 28, 23, 59, 59)},
        {"current month, April ends on the 30th", 0, local(2024, 4, 10, 8), local(2024, 4, 1),
         local(2024, 4, 30, 23, 59, 59)},
        {"current month, January", 0, local(2025, 1, 1, 0, 0, 0), local(2025, 1, 1),
         local(2025, 1, 31, 23, 59, 59)},
        {"current month, last second of December", 0, local(2024, 12, 31, 23, 59, 59),
         local(2024, 12, 1), local(2024, 12, 31, 23, 59, 59)},
        {"current month across a DST change (March)", 0, local(2024, 3, 31, 12), local(2024, 3, 1),
         local(2024, 3, 31, 23, 59, 59)},
        {"last month in January is December of the year before", 1, local(2025, 1, 10, 9),
         local(2024, 12, 1), local(2024, 12, 31, 23, 59, 59)},
        {"last month on the 31st of March", 1, local(2024, 3, 31, 18), local(2024, 2, 1),
         local(2024, 2, 29, 23, 59, 59)},
        {"last month in March 2023", 1, local(2023, 3, 1, 0), local(2023, 2, 1),
         local(2023, 2, 28, 23, 59, 59)},
        {"last month in May", 1, local(2024, 5, 20, 12), local(2024, 4, 1),
         local(2024, 4, 30, 23, 59, 59)},
        {"last month in December", 1, local(2024, 12, 31, 23), local(2024, 11, 1),
         local(2024, 11, 30, 23, 59, 59)},
        {"today until the end", 2, local(2024, 3, 5, 14, 30), local(2024, 3, 5),
         local(2099, 12, 31, 23, 59, 59)},
        {"the beginning until today", 3, local(2024, 3, 5, 14, 30), local(1904, 1, 1),
         local(2024, 3, 5, 23, 59, 59)},
        {"the beginning until the end", 4, local(2024, 3, 5, 14, 30), local(1904, 1, 1),
         local(2099, 12, 31, 23, 59, 59)},
        {"preset 7 counts as 0", 7, local(2024, 2, 15, 10), local(2024, 2, 1),
         local(2024, 2, 29, 23, 59, 59)},
        {"preset -1 counts as 0", -1, local(2024, 4, 15, 10), local(2024, 4, 1),
         local(2024, 4, 30, 23, 59, 59)},
        {"preset 5 counts as 0", 5, local(2023, 2, 1, 0), local(2023, 2, 1),
         local(2023, 2, 28, 23, 59, 59)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // now is passed in rather than read from the clock, so each case is fixed to its own
        // moment.
        const DateRange range = dateRangeForPreset(c.preset, c.now);
        EXPECT_TRUE(range.from.isValid());
        EXPECT_TRUE(range.to.isValid());
        EXPECT_EQ(range.from.date(), c.from.date());
        // The range starts at midnight of its first day, whatever time of day now has.
        EXPECT_EQ(range.from.time(), QTime(0, 0, 0));
        EXPECT_EQ(range.to.date(), c.to.date());
        // The range ends at the last second of its last day, so an event at 23:59 is still inside
        // it.
        EXPECT_EQ(range.to.time(), QTime(23, 59, 59));
        // Local date-times: the same instants as the local values expected.
        EXPECT_EQ(range.from.toSecsSinceEpoch(), c.from.toSecsSinceEpoch());
        EXPECT_EQ(range.to.toSecsSinceEpoch(), c.to.toSecsSinceEpoch());
    }
}

// The expected text is not written out. The checks derive it from the locale's own month and day
// names, so they hold for whatever locale data Qt provides.
struct AbbrevCase {
    QLocale locale;
    QDate date;
};

// For every locale, the abbreviated date must contain the short month name, the year and the day,
// and must not contain a long weekday name or a time.
TEST(AbbreviatedDate, ShortMonthNameAndYearWithoutWeekday)
{
    const std::vector<AbbrevCase> cases{
        {QLocale(QLocale::English, QLocale::UnitedStates), QDate(2024, 11, 5)},
        {QLocale(QLocale::English, QLocale::UnitedStates), QDate(2024, 3, 5)},
        {QLocale(QLocale::English, QLocale::UnitedKingdom), QDate(2024, 11, 5)},
        {QLocale(QLocale::English, QLocale::UnitedKingdom), QDate(1904, 1, 1)},
        {QLocale(QLocale::German, QLocale::Germany), QDate(2024, 11, 5)},
        {QLocale(QLocale::German, QLocale::Germany), QDate(2099, 12, 31)},
        {QLocale(QLocale::French, QLocale::France), QDate(2024, 9, 14)},
    };
    for (const auto &c : cases) {
        // The locale and ISO date are traced before the call, so a failure inside abbreviatedDate
        // is still tied to its case.
        SCOPED_TRACE((c.locale.name() + u' ' + c.date.toString(Qt::ISODate)).toStdString());
        // abbreviatedDate takes no locale argument, so the case's locale reaches it through this
        // guard for the rest of the loop body.
        vtest::LocaleGuard guard(c.locale);
        const QString text = abbreviatedDate(c.date);
        SCOPED_TRACE(text.toStdString());
        // Some locales write their short month names with a trailing period, and the result may
        // use the ordinary or the standalone form. Both are stripped of trailing periods, and a
        // match with either one passes.
        QString shortMonth = c.locale.monthName(c.date.month(), QLocale::ShortFormat);
        QString standalone = c.locale.standaloneMonthName(c.date.month(), QLocale::ShortFormat);
        while (shortMonth.endsWith(u'.'))
            shortMonth.chop(1);
        while (standalone.endsWith(u'.'))
            standalone.chop(1);
        EXPECT_TRUE(text.contains(shortMonth, Qt::CaseInsensitive) ||
                    text.contains(standalone, Qt::CaseInsensitive));
        const QString longMonth = c.locale.monthName(c.date.month(), QLocale::LongFormat);
        // The long-name check is skipped when the long name is just the short name plus at most
        // one character, since the text would then contain it anyway. English "May" against "May"
        // is skipped; "March" (5) against "Mar" (3) is checked, because 5 > 3 + 1.
        if (!longMonth.startsWith(shortMonth) || longMonth.size() > shortMonth.size() + 1) {
            EXPECT_FALSE(text.contains(longMonth, Qt::CaseInsensitive));
        }
        // The year must appear in full: 1904 as "1904", which rules out a two-digit year.
        EXPECT_TRUE(text.contains(QString::number(c.date.year())));
        EXPECT_TRUE(text.contains(QString::number(c.date.day())));
        // Qt numbers the days 1 to 7 from Monday to Sunday, so this covers every long weekday name
        // of the locale.
        for (int day = 1; day <= 7; ++day)
            EXPECT_FALSE(
                text.contains(c.locale.dayName(day, QLocale::LongFormat), Qt::CaseInsensitive))
                << day;
        EXPECT_FALSE(text.contains(u':'));  // no time
    }
}

// No guard here: this runs in the locale the test run is pinned to, where 5 March 2024 must show
// the short month and not the long one.
TEST(AbbreviatedDate, PinnedLocaleExample)
{
    const QString text = abbreviatedDate(QDate(2024, 3, 5));
    EXPECT_TRUE(text.contains(u"Mar"_s));
    EXPECT_FALSE(text.contains(u"March"_s));
    EXPECT_TRUE(text.contains(u"2024"_s));
    EXPECT_TRUE(text.contains(u"5"_s));
}

}  // namespace
