// The column model, the show-flags line and the leading number of a text.

#include "calendar/table/columns.h"
#include "base/leading_number.h"

#include "test_support.h"

#include <climits>

using namespace Qt::Literals::StringLiterals;
using namespace velloran;

namespace {

// Each heading is checked twice: as the UTF-8 heading stored in the model and as columnHeading
// returns it for the index.
TEST(ColumnModel, HeadingsInIndexOrder)
{
    const QStringList headings{u"Line No"_s,  u"From date"_s, u"Start at"_s,   u"To date"_s,
                               u"End at"_s,   u"Summary"_s,   u"Categories"_s, u"Description"_s,
                               u"Location"_s, u"Attendees"_s, u"Hours"_s};
    // The model holds exactly kColumnCount entries, so every index below it has a heading.
    ASSERT_EQ(columnModel().size(), size_t(kColumnCount));
    for (int i = 0; i < kColumnCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(QString::fromUtf8(columnModel()[size_t(i)].heading), headings[i]);
        EXPECT_EQ(columnHeading(i), headings[i]);
    }
}

// The enum values are fixed, because the values of a show-flags line are read by these positions.
TEST(ColumnModel, EnumIndexes)
{
    EXPECT_EQ(LineNo, 0);
    EXPECT_EQ(FromDate, 1);
    EXPECT_EQ(StartAt, 2);
    EXPECT_EQ(ToDate, 3);
    EXPECT_EQ(EndAt, 4);
    EXPECT_EQ(Summary, 5);
    EXPECT_EQ(Categories, 6);
    EXPECT_EQ(Description, 7);
    EXPECT_EQ(Location, 8);
    EXPECT_EQ(Attendees, 9);
    EXPECT_EQ(Hours, 10);
    EXPECT_EQ(kColumnCount, 11);
}

struct FlagsCase {
    const char *name;
    QString line;
    // Expected column indexes are those whose parsed value is above zero.
    QList<int> shown;  // column-model indexes shown after parsing
};

// Parsing always gives eleven values: missing parts count as 1, empty or non-numeric parts as 0,
// and parts past the eleventh are ignored. For "0.0.0" the first three values are 0 and the rest
// 1, so columns 3 to 10 are shown.
TEST(ShowFlags, ParseGivesElevenValuesAndTheShownColumns)
{
    const QList<int> all{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    const std::vector<FlagsCase> cases{
        {"all eleven", u"1.1.1.1.1.1.1.1.1.1.1"_s, all},
        {"new file line of twenty", u"1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1"_s, all},
        {"0.1 hides Line No only", u"0.1"_s, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {"hides Start at", u"1.1.0.1.1.1.1.1.1.1.1"_s, {0, 1, 3, 4, 5, 6, 7, 8, 9, 10}},
        {"values past the eleventh ignored", u"1.1.1.1.1.1.1.1.1.1.1.0.0.0"_s, all},
        {"empty line: one empty part (0), the rest missing (1)",
         u""_s,
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {"short line: missing count as 1", u"0.0.0"_s, {3, 4, 5, 6, 7, 8, 9, 10}},
        {"-1 hides", u"1.-1.1.1.1.1.1.1.1.1.1"_s, {0, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {"a part without a number counts as 0",
         u"1.x.1.1.1.1.1.1.1.1.1"_s,
         {0, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {"an empty part counts as 0", u"1..1.1.1.1.1.1.1.1.1"_s, {0, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {"leading number of a part", u"2abc.1.1.1.1.1.1.1.1.1.0"_s, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"all hidden", u"0.0.0.0.0.0.0.0.0.0.0"_s, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QList<int> flags = parseShowFlags(c.line);
        EXPECT_EQ(flags.size(), kColumnCount);
        EXPECT_EQ(shownColumns(flags), c.shown);
    }
}

TEST(ShowFlags, ParsedValues)
{
    // A part keeps its leading number as it is, so "2.3" gives 2 and 3 before the missing ones
    // count as 1.
    EXPECT_EQ(parseShowFlags(u"0.1"), (QList<int>{0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}));
    EXPECT_EQ(parseShowFlags(u"1.1.0.1.1.1.1.1.1.1.1"),
              (QList<int>{1, 1, 0, 1, 1, 1, 1, 1, 1, 1, 1}));
    EXPECT_EQ(parseShowFlags(u"2.3"), (QList<int>{2, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1}));
    EXPECT_EQ(parseShowFlags(u"x.1"), (QList<int>{0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}));
    // A negative part is only required to come out at most 0, which hides its column either way.
    EXPECT_LE(parseShowFlags(u"-1")[0], 0);
}

TEST(ShowFlags, FormatJoinsWithDotsAndRoundTrips)
{
    const QList<int> flags{1, 1, 0, 1, 1, 1, 1, 1, 1, 1, 1};
    EXPECT_EQ(formatShowFlags(flags), u"1.1.0.1.1.1.1.1.1.1.1"_s);
    // Formatting then parsing eleven values gives the same eleven back.
    EXPECT_EQ(parseShowFlags(formatShowFlags(flags)), flags);
    EXPECT_EQ(formatShowFlags(QList<int>(11, 0)), u"0.0.0.0.0.0.0.0.0.0.0"_s);
}

TEST(ShowFlags, NewLineIsTwentyOnes)
{
    // The new line has twenty values, more than there are columns, so parsing keeps the first
    // eleven and shows them all.
    EXPECT_EQ(newShowFlagsLine(), QStringList(20, u"1"_s).join(u'.'));
    EXPECT_EQ(parseShowFlags(newShowFlagsLine()), vtest::allShown());
}

TEST(ShowFlags, ShownColumnsTakesValuesAboveZero)
{
    // Only 1, 2 and 5 are above zero, at indexes 0, 3 and 10; 0 and -1 both hide.
    EXPECT_EQ(shownColumns({1, 0, -1, 2, 0, 0, 0, 0, 0, 0, 5}), (QList<int>{0, 3, 10}));
    EXPECT_EQ(shownColumns(QList<int>(11, 0)), QList<int>{});
}

struct NumberCase {
    QString text;
    double value;
    int integer;
};

// The number is read from the first character: digits, then at most one decimal point with its
// digits. "3.4.5" stops at the second point and "12:30" at the colon, text that starts with no
// digit gives 0, and leadingInt drops the fraction, so 12.9 gives 12. The integer is checked from
// both a QString and its UTF-8 bytes.
TEST(LeadingNumber, DigitsWithAnOptionalDecimalPoint)
{
    const std::vector<NumberCase> cases{
        {u"0"_s, 0, 0},        {u"1"_s, 1, 1},        {u"42"_s, 42, 42},
        {u"0042"_s, 42, 42},   {u"12.5"_s, 12.5, 12}, {u"12.5abc"_s, 12.5, 12},
        {u"3.4.5"_s, 3.4, 3},  {u"7."_s, 7, 7},       {u"2024"_s, 2024, 2024},
        {u"09"_s, 9, 9},       {u"12:30"_s, 12, 12},  {u"1T"_s, 1, 1},
        {u""_s, 0, 0},         {u"abc"_s, 0, 0},      {u"x12"_s, 0, 0},
        {u"12.9"_s, 12.9, 12},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_DOUBLE_EQ(leadingNumber(c.text), c.value);
        EXPECT_EQ(leadingInt(c.text), c.integer);
        const QByteArray utf8 = c.text.toUtf8();
        EXPECT_EQ(leadingInt(QByteArrayView(utf8)), c.integer);
    }
}

TEST(LeadingNumber, IntegerSaturatesInsteadOfOverflowing)
{
    // Twenty nines exceed int, so the result stops at INT_MAX instead of wrapping; 2147483647,
    // INT_MAX itself, reads unchanged.
    EXPECT_EQ(leadingInt(u"99999999999999999999"), INT_MAX);
    EXPECT_EQ(leadingInt(QByteArrayView("99999999999999999999")), INT_MAX);
    EXPECT_EQ(leadingInt(u"2147483647"), INT_MAX);
}

}  // namespace
