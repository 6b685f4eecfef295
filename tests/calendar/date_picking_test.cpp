// The range after a date picker answered for its start or its end: the picked end is moved to
// the edge of the day, and a range that would run backwards is mended at the other end.

#include "calendar/table/date_range.h"

#include "test_support.h"

#include <vector>

using namespace velloran;
using vtest::local;

namespace {

// A range before the pick, the date-time the picker answered, and the range expected after it.
struct PickCase {
    const char *name;
    DateRange range;
    QDateTime picked;
    DateRange expected;
};

// From and to are checked apart, so a failure names the end that differs.
void expectRange(const DateRange &got, const DateRange &expected)
{
    EXPECT_EQ(got.from, expected.from);
    EXPECT_EQ(got.to, expected.to);
}

// A picked start moves to 00:00:00 of its day; when the end lies before that day, the end moves to
// 23:59:59 on the last day of the start's month. Picking 15 March 14:30:15 against an end of 10
// March gives 15 March to 31 March, and February ends on the 29th in a leap year and the 28th
// otherwise.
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

// A picked end moves to 23:59:59 of its day; when the start lies after that day, the start moves
// to the first of the end's month. Picking 24 December 2024 against a start of 15 March 2025 gives
// 1 December 2024 to 24 December 2024, while a start still before the end stays.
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

}  // namespace
