// The range after a date picker answered for its start or its end: the picked end is moved to
// the edge of the day, and a range that would run backwards is mended at the other end.

#include "calendar/table/date_range.h"
#include "calendar/table/typed_date.h"

#include "test_support.h"

#include <vector>

using namespace velloran;
using vtest::local;

namespace {

struct PickCase {
    const char *name;
    DateRange range;
    QDateTime picked;
    DateRange expected;
};

void expectRange(const DateRange &got, const DateRange &expected)
{
    EXPECT_EQ(got.from, expected.from);
    EXPECT_EQ(got.to, expected.to);
}

TEST(DatePicking, PickedStartBeginsItsDayAndPushesAnEarlierEndToTheMonthsEnd)
{
    const std::vector<PickCase> cases{
        {"end before the new start",
         {local(2025, 3, 1), local(2025, 3, 10, 23, 59, 59)},
         local(2025, 3, 15, 14, 30, 15),
         {local(2025, 3, 15), local(2025, 3, 31, 23, 59, 59)}},
        {"end still after the start stays",
         {local(2025, 3, 1), local(2025, 3, 10, 23, 59, 59)},
         local(2025, 2, 20, 8),
         {local(2025, 2, 20), local(2025, 3, 10, 23, 59, 59)}},
        {"same day as the end",
         {local(2025, 3, 1), local(2025, 3, 20, 23, 59, 59)},
         local(2025, 3, 20, 23, 59, 59),
         {local(2025, 3, 20), local(2025, 3, 20, 23, 59, 59)}},
        {"February of a leap year",
         {local(2024, 2, 1), local(2024, 2, 10, 23, 59, 59)},
         local(2024, 2, 15),
         {local(2024, 2, 15), local(2024, 2, 29, 23, 59, 59)}},
        {"February of a common year",
         {local(2023, 2, 1), local(2023, 2, 10, 23, 59, 59)},
         local(2023, 2, 15),
         {local(2023, 2, 15), local(2023, 2, 28, 23, 59, 59)}},
        {"December",
         {local(2024, 1, 1), local(2024, 1, 31, 23, 59, 59)},
         local(2024, 12, 5),
         {local(2024, 12, 5), local(2024, 12, 31, 23, 59, 59)}},
        {"a 30-day month",
         {local(2025, 3, 1), local(2025, 3, 31, 23, 59, 59)},
         local(2025, 4, 30, 12),
         {local(2025, 4, 30), local(2025, 4, 30, 23, 59, 59)}},
    };
    for (const PickCase &c : cases) {
        SCOPED_TRACE(c.name);
        expectRange(withPickedStart(c.range, c.picked), c.expected);
    }
}

TEST(DatePicking, PickedEndClosesItsDayAndPullsALaterStartToTheMonthsFirst)
{
    const std::vector<PickCase> cases{
        {"start after the new end",
         {local(2025, 3, 15), local(2025, 3, 31, 23, 59, 59)},
         local(2025, 3, 10, 9, 45),
         {local(2025, 3, 1), local(2025, 3, 10, 23, 59, 59)}},
        {"start still before the end stays",
         {local(2025, 3, 15), local(2025, 3, 31, 23, 59, 59)},
         local(2025, 5, 2),
         {local(2025, 3, 15), local(2025, 5, 2, 23, 59, 59)}},
        {"same day as the start",
         {local(2025, 3, 20), local(2025, 3, 31, 23, 59, 59)},
         local(2025, 3, 20),
         {local(2025, 3, 20), local(2025, 3, 20, 23, 59, 59)}},
        {"into February of a leap year",
         {local(2024, 3, 15), local(2024, 3, 31, 23, 59, 59)},
         local(2024, 2, 29),
         {local(2024, 2, 1), local(2024, 2, 29, 23, 59, 59)}},
        {"into the year before",
         {local(2025, 3, 15), local(2025, 3, 31, 23, 59, 59)},
         local(2024, 12, 24, 18),
         {local(2024, 12, 1), local(2024, 12, 24, 23, 59, 59)}},
    };
    for (const PickCase &c : cases) {
        SCOPED_TRACE(c.name);
        expectRange(withPickedEnd(c.range, c.picked), c.expected);
    }
}

// A date typed into a date field, read in the user's locale; "today" decides the century of a
// two-digit year and stands in the examples of a refusal.
TEST(TypedDates, AreReadInTheShortFormIsoFormAndTheShownForm)
{
    const QDate today(2026, 12, 14);
    struct Case {
        const char *name;
        const char *locale;
        const char *text;
        QDate expected;
    };
    const std::vector<Case> cases{
        {"British short form", "en_GB", "05/03/2025", QDate(2025, 3, 5)},
        {"without leading zeros", "en_GB", "5/3/2025", QDate(2025, 3, 5)},
        {"ISO", "en_GB", "2025-03-05", QDate(2025, 3, 5)},
        {"ISO in another locale", "de_DE", "2025-03-05", QDate(2025, 3, 5)},
        {"German short form", "de_DE", "05.03.25", QDate(2025, 3, 5)},
        {"German with the whole year", "de_DE", "5.3.2025", QDate(2025, 3, 5)},
        {"American month first", "en_US", "3/5/25", QDate(2025, 3, 5)},
        {"American with the whole year", "en_US", "3/5/2025", QDate(2025, 3, 5)},
        {"two digits nearer the last century", "en_US", "3/5/98", QDate(1998, 3, 5)},
        {"the field's own form", "en_GB", "5 Mar 2025", QDate(2025, 3, 5)},
        {"blanks around", "en_GB", "  2025-03-05 ", QDate(2025, 3, 5)},
        {"the first day reachable", "en_GB", "1904-01-01", QDate(1904, 1, 1)},
        {"the last day reachable", "en_GB", "2099-12-31", QDate(2099, 12, 31)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const TypedDate typed = readTypedDate(QString::fromLatin1(c.text),
                                              QLocale(QString::fromLatin1(c.locale)), today);
        EXPECT_EQ(typed.date, c.expected);
        EXPECT_EQ(typed.reason, QString());
    }
}

TEST(TypedDates, ARefusalSaysWhyAndHowToWriteIt)
{
    const QDate today(2026, 12, 14);
    const QLocale british(QStringLiteral("en_GB"));
    struct Case {
        const char *text;
        const char *reason;
    };
    const std::vector<Case> cases{
        {"", "Type a date, such as 14/12/2026 or 2026-12-14."},
        {"next week", "\"next week\" is not a date. Type it as 14/12/2026 or 2026-12-14."},
        {"31/02/2025", "\"31/02/2025\" is not a date. Type it as 14/12/2026 or 2026-12-14."},
        {"2025-13-01", "\"2025-13-01\" is not a date. Type it as 14/12/2026 or 2026-12-14."},
        {"03/05/2025x", "\"03/05/2025x\" is not a date. Type it as 14/12/2026 or 2026-12-14."},
        {"1850-06-01", "Dates from 1904 to 2099 can be shown; 1850-06-01 is outside them."},
        {"01/01/2100", "Dates from 1904 to 2099 can be shown; 2100-01-01 is outside them."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const TypedDate typed = readTypedDate(QString::fromLatin1(c.text), british, today);
        EXPECT_FALSE(typed.date.isValid());
        EXPECT_EQ(typed.reason, QString::fromLatin1(c.reason));
    }
}

}  // namespace
