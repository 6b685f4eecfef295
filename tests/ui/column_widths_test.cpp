// The widths of the table's columns on screen: each column's starting width, 8 pixels per
// character of its longest text, at most 350.

#include "ui/column_widths.h"

#include "calendar/test_support.h"

#include <algorithm>

using namespace velloran;
using namespace vtest;  // the helpers of test_support.h, Qt's string literals

namespace {

// One event with a text in most columns, so the last test checks grown widths and not only
// starting ones.
const char *kRichEvent =
    "DTSTART:20240305T093000\nDTEND:20240305T110000\nSUMMARY:Review\n"
    "CATEGORIES:Work\nDESCRIPTION:Quarterly\nLOCATION:Room 2\n"
    "ATTENDEE;CN=Ann:mailto:ann@example.com\n";

TEST(Widths, StartingWidthsInColumnOrder)
{
    // Indexed by column number, not by position among the shown columns.
    const int widths[kColumnCount] = {56, 72, 64, 56, 50, 50, 100, 100, 100, 100, 50};
    for (int i = 0; i < kColumnCount; ++i)
        EXPECT_EQ(startingWidth(i), widths[i]) << i;
}

TEST(Widths, ATableWithoutRowsHasTheStartingWidthsOfItsColumns)
{
    EXPECT_EQ(columnWidths(emptyTable(vtest::allShown())),
              (QList<int>{56, 72, 64, 56, 50, 50, 100, 100, 100, 100, 50}));
    // Flags of 1 at positions 1, 5 and 10 show only those columns, whose starting widths are 72,
    // 50 and 50, given in shown order.
    EXPECT_EQ(columnWidths(emptyTable({0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 1})),
              (QList<int>{72, 50, 50}));
    // A calendar with no events also builds a table with no rows.
    EXPECT_EQ(columnWidths(build("BEGIN:VCALENDAR\nVERSION:2.0\nEND:VCALENDAR\n")),
              (QList<int>{56, 72, 64, 56, 50, 50, 100, 100, 100, 100, 50}));
    // No column shown gives no widths at all.
    EXPECT_TRUE(columnWidths(emptyTable(QList<int>(kColumnCount, 0))).isEmpty());
}

struct WidthCase {
    const char *name;
    QString summary;
    int width;
};

TEST(Widths, EightPixelsPerCharacterBetweenStartingWidthAnd350)
{
    // Summary starts at 50, so the width is the larger of 50 and 8 per character, capped at 350:
    // "Review" gives 48 and stays at 50, 44 characters give 352 and are cut to 350, and nine é,
    // two UTF-8 bytes each, give 72, not 144.
    const std::vector<WidthCase> cases{
        {"empty keeps the starting width", u""_s, 50},
        {"short keeps the starting width", u"Hi"_s, 50},
        {"6 characters: 48 < 50", u"Review"_s, 50},
        {"7 characters: 56", u"Reviews"_s, 56},
        {"10 characters: 80", u"0123456789"_s, 80},
        {"43 characters: 344", QString(43, u'x'), 344},
        {"44 characters: capped at 350", QString(44, u'x'), 350},
        {"60 characters: 350", QString(60, u'x'), 350},
        {"characters, not UTF-8 bytes", QString(9, QChar(0x00e9)), 72},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray props = "DTSTART:20240305T090000\nSUMMARY:" + c.summary.toUtf8() + "\n";
        const EventTable table = build(oneEvent(props.constData()), vtest::wideOptions());
        EXPECT_EQ(table.rowCount(), 1);
        EXPECT_EQ(columnWidths(table)[Summary], c.width);
    }
}

struct DecodedWidthCase {
    const char *name;
    const char *properties;
    int column;
    int width;
};

TEST(Widths, MeasureTheShownTextNotTheRawLine)
{
    // Each width comes from the text the table shows after unescaping: the location's 18 letters
    // plus two line breaks of two characters each make 22, times 8 is 176; the attendee without CN
    // keeps the starting width of 100.
    const std::vector<DecodedWidthCase> cases{
        {"escaped commas in a summary: 20 characters shown, 40 written",
         "SUMMARY:\\,\\,\\,\\,\\,\\,\\,\\,\\,\\,\\,\\,\\,\\,\\,\\,\\,\\,\\,\\,\n", Summary, 160},
        {"summary parameters do not count",
         "SUMMARY;LANGUAGE=en-US;X-SOMETHING=long-value:0123456789\n", Summary, 80},
        {"location line breaks become two characters", "LOCATION:aaaaaa\\nbbbbbb\\ncccccc\n",
         Location, 176},
        {"description: 14 backslashes shown, 28 written",
         "DESCRIPTION:\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\n", Description,
         112},
        {"attendee text: name and address",
         "ATTENDEE;CN=\"Ann "
         "Smith\";EMAIL=\"ann.smith@example.com\";RSVP=TRUE:mailto:ann.smith@example.com\n",
         Attendees, 8 * 33},
        {"attendee without CN adds no width",
         "ATTENDEE;ROLE=REQ-PARTICIPANT;PARTSTAT=NEEDS-ACTION;RSVP=TRUE;EMAIL=someone@example.com:"
         "mailto:someone@example.com\n",
         Attendees, 100},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const EventTable table = build(vtest::timedEvent(c.properties), vtest::wideOptions());
        EXPECT_EQ(table.rowCount(), 1);
        EXPECT_EQ(columnWidths(table)[c.column], c.width);
        // The same rule recomputed from the shown cell, so the numbers above and the cell text
        // must agree.
        EXPECT_EQ(columnWidths(table)[c.column],
                  std::max(startingWidth(c.column),
                           std::min(350, 8 * int(cell(table, 0, c.column).size()))));
    }
}

TEST(Widths, NeverShrinkAndOnlyListedRowsCount)
{
    const QByteArray longText(30, 'L');
    const QByteArray hugeText(60, 'H');
    // Three events: a 30-letter summary, a short one, and in April a 60-letter summary and
    // location.
    const QByteArray text =
        "BEGIN:VCALENDAR\nBEGIN:VEVENT\nDTSTART:20240305T090000\nSUMMARY:" + longText +
        "\nEND:VEVENT\nBEGIN:VEVENT\nDTSTART:20240306T090000\nSUMMARY:short\nEND:VEVENT\n"
        "BEGIN:VEVENT\nDTSTART:20240415T090000\nSUMMARY:" +
        hugeText + "\nLOCATION:" + hugeText + "\nEND:VEVENT\nEND:VCALENDAR\n";
    const EventTable all = build(vtest::crlf(text.constData()), vtest::wideOptions());
    ASSERT_EQ(all.rowCount(), 3);
    // All three listed: the 60-letter summary gives 480, cut to 350.
    EXPECT_EQ(columnWidths(all)[Summary], 350);

    // March only: the April event drops out, so its long texts no longer count and the location
    // keeps its starting width.
    const TableOptions march =
        vtest::rangeOptions(local(2024, 3, 1), local(2024, 3, 31, 23, 59, 59));
    const EventTable limited = build(vtest::crlf(text.constData()), march);
    ASSERT_EQ(limited.rowCount(), 2);
    EXPECT_EQ(columnWidths(limited)[Summary], 240);  // 30 characters, not shrunk by "short"
    EXPECT_EQ(columnWidths(limited)[Location],
              100);  // the excluded event's location does not count
}

TEST(Widths, FollowTheLongestCellOfEveryShownColumn)
{
    const EventTable table = build(oneEvent(kRichEvent), vtest::wideOptions());
    ASSERT_EQ(table.rowCount(), 1);
    for (int c = 0; c < table.columnCount(); ++c) {
        SCOPED_TRACE(c);
        // startingWidth takes the column's number, so the shown position c is mapped through
        // columns(); cellText takes the position itself.
        const int starting = startingWidth(table.columns()[c]);
        const int wanted = std::min(350, 8 * int(table.cellText(0, c).size()));
        EXPECT_EQ(columnWidths(table)[c], std::max(starting, wanted));
    }
}

}  // namespace
