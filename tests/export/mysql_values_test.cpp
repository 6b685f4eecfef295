// The values the MySQL export inserts for the cells of the shown table.

#include "export/mysql_values.h"
#include "calendar/table/columns.h"

#include <QLocale>
#include <QString>
#include <QTime>

#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

namespace {

using velloran::exportedCell;
using velloran::exportedHours;
using velloran::exportedTime;
using velloran::ExportRecord;
using velloran::sevenDigitNumber;

// Checks the text that each cell of the shown table becomes in the MySQL export, and how those
// texts are gathered per database column. Times get seconds added and are read from the locale's
// short time, and hours turn their first comma into a point or, with implicit decimals, into
// hundredths. Numbers are printed to seven significant digits, and per-column rules decide which
// empty cells become NULL. ExportRecord joins repeated columns with " | " and lets replace
// overwrite a column in place or add it at the end. The locale test changes the process-wide
// default locale and restores it before it ends.
QString q(const char *text)
{
    return QString::fromUtf8(text);
}

// A null pointer in the case tables stands for SQL NULL, so a case can expect no value at all,
// while an empty string stays a present, empty text.
std::optional<QString> optionalText(const char *text)
{
    return text ? std::optional<QString>(q(text)) : std::nullopt;
}

TEST(MySqlValues, TimesGetSecondsAndAnEmptyCellIsNull)
{
    // Only a fully empty cell is NULL; any other text, even a single blank, gets ":00" appended
    // unchecked, so "2024-03-05 09:30" becomes "2024-03-05 09:30:00".
    const std::pair<const char *, const char *> cases[] = {
        {"2024-03-05 09:30", "2024-03-05 09:30:00"},
        {"2024-12-31 23:59", "2024-12-31 23:59:00"},
        // Not a time: the seconds are added as they are.
        {"2024-03-05 soon", "2024-03-05 soon:00"},
        {" ", " :00"},
        {"", nullptr},
    };
    for (const auto &[cell, expected] : cases)
        EXPECT_EQ(exportedTime(q(cell)), optionalText(expected)) << cell;
}

TEST(MySqlValues, TimesInEveryLocaleArriveAsMySqlTimes)
{
    // The cell holds the locale's short time: with AM/PM, or with seconds.
    const QLocale before;
    for (const QLocale &locale : {QLocale(QLocale::English, QLocale::UnitedStates), QLocale::c(),
                                  QLocale(QLocale::German, QLocale::Germany),
                                  QLocale(QLocale::English, QLocale::UnitedKingdom)}) {
        // The default locale is global, so each cell below is built in the locale just made the
        // default, as the data window would show it.
        QLocale::setDefault(locale);
        for (const QTime time : {QTime(9, 30), QTime(23, 15), QTime(0, 0)}) {
            // For the United States, 23:15 is shown as "11:15 PM" and midnight as "12:00 AM", and
            // these must arrive as "23:15:00" and "00:00:00".
            const QString cell = q("2024-03-05 ") + locale.toString(time, QLocale::ShortFormat);
            EXPECT_EQ(exportedTime(cell), q("2024-03-05 ") + time.toString(q("HH:mm:ss")))
                << cell.toStdString();
        }
    }
    // A failed EXPECT does not return early, so this line always runs and later tests in the same
    // process get the default they started with.
    QLocale::setDefault(before);
}

TEST(MySqlValues, SevenSignificantDigitsWithoutTrailingZeros)
{
    // The value is rounded to seven significant digits, trailing zeros are dropped and no exponent
    // is printed: 12345678 rounds to 1234568e1 and prints "12345680", 9999999.6 carries over to
    // "10000000", and -0.0 prints "0" without a sign.
    const std::pair<double, const char *> cases[] = {
        {0, "0"},
        {-0.0, "0"},
        {150, "150"},
        {2400, "2400"},
        {-33, "-33"},
        {12.5, "12.5"},
        {0.001, "0.001"},
        {0.000012345678, "0.00001234568"},
        {1234567, "1234567"},
        {12345678, "12345680"},
        {123456789012.0, "123456800000"},
        {9999999.6, "10000000"},
        {1.0000004, "1"},
        {1.0000006, "1.000001"},
        {-1234.56789, "-1234.568"},
        {1e20, "100000000000000000000"},
    };
    for (const auto &[value, expected] : cases)
        EXPECT_EQ(sevenDigitNumber(value), q(expected)) << value;
}

TEST(MySqlValues, HoursWithAndWithoutImplicitDecimals)
{
    struct Case {
        const char *cell;
        const char *plain;
        const char *implicit;
    };
    // Plain output only turns the first comma into a point. Implicit output reads the leading
    // number, multiplies it by 100 and prints it to seven digits: "0,07" gives 7, and
    // "99999999,99" gives 9999999999, which is rounded to "10000000000". An empty or unreadable
    // cell gives "0".
    const Case cases[] = {
        {"1,50", "1.50", "150"},
        {"1.50", "1.50", "150"},
        {"-0,33", "-0.33", "-33"},
        {"0,33", "0.33", "33"},
        {"24,00", "24.00", "2400"},
        {"0,07", "0.07", "7"},
        {"2", "2", "200"},
        {"123456,78", "123456.78", "12345680"},
        {"99999999,99", "99999999.99", "10000000000"},
        // Only the first comma; the leading number ends at the second one.
        {"1,5,7", "1.5,7", "150"},
        {"1,25 h", "1.25 h", "125"},
        {"", "", "0"},
        {"n/a", "n/a", "0"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(exportedHours(q(c.cell), false), q(c.plain)) << c.cell;
        EXPECT_EQ(exportedHours(q(c.cell), true), q(c.implicit)) << c.cell;
    }
}

TEST(MySqlValues, EachColumnHasItsRule)
{
    struct Case {
        int column;
        const char *cell;
        bool implicitDecimals;
        const char *expected;
    };
    // Although exportedHours alone turns an empty cell into "0", an empty Hours cell is NULL here
    // even with implicit decimals. "1,50" in Summary stays as it is, because only the Hours column
    // follows the hours rule.
    const Case cases[] = {
        {velloran::StartAt, "2024-03-05 09:30", false, "2024-03-05 09:30:00"},
        {velloran::EndAt, "2024-03-05 10:00", true, "2024-03-05 10:00:00"},
        {velloran::EndAt, "", false, nullptr},
        {velloran::Hours, "0,50", false, "0.50"},
        {velloran::Hours, "0,50", true, "50"},
        {velloran::FromDate, "2024-03-05", true, "2024-03-05"},
        // An event without an end: every date, time and hours cell of it is NULL, so nullable
        // DATE, DATETIME and DECIMAL columns take it; texts stay texts.
        {velloran::FromDate, "", false, nullptr},
        {velloran::ToDate, "", false, nullptr},
        {velloran::Hours, "", false, nullptr},
        {velloran::Hours, "", true, nullptr},
        {velloran::Summary, "", true, ""},
        {velloran::Attendees, "", false, ""},
        {velloran::Summary, "1,50", true, "1,50"},
        {velloran::LineNo, "12", true, "12"},
        {velloran::Location, " Room 2 ", false, " Room 2 "},
    };
    for (const Case &c : cases)
        EXPECT_EQ(exportedCell(c.column, q(c.cell), c.implicitDecimals), optionalText(c.expected))
            << c.column << ' ' << c.cell;
}

// Join adds a cell's value to its column; Replace sets a column to one value, as the unit and the
// extra fields do.
struct Step {
    enum Kind { Join, Replace } kind;
    const char *column;
    const char *value;  // nullptr: NULL
};

// The fields are kept in record order, because the order in which columns first appear is part of
// what the cases check.
std::vector<std::pair<QString, std::optional<QString>>> fieldsOf(const ExportRecord &record)
{
    std::vector<std::pair<QString, std::optional<QString>>> fields;
    for (const ExportRecord::Field &field : record.fields())
        fields.emplace_back(field.column, field.value);
    return fields;
}

TEST(MySqlValues, RecordJoinsCellsAndReplacesWithUnitAndExtras)
{
    struct Case {
        const char *name;
        std::vector<Step> steps;
        std::vector<std::pair<const char *, const char *>> expected;
    };
    // An empty text adds no separator, and a NULL never displaces text, but any text, even an
    // empty one, replaces a NULL. Replace keeps an existing column's place and otherwise adds it
    // at the end.
    const Case cases[] = {
        {"two columns into one",
         {{Step::Join, "title", "Team meeting"}, {Step::Join, "title", "Room 2"}},
         {{"title", "Team meeting | Room 2"}}},
        {"empty values add no separator",
         {{Step::Join, "t", ""},
          {Step::Join, "t", "a"},
          {Step::Join, "t", ""},
          {Step::Join, "t", "b"}},
         {{"t", "a | b"}}},
        {"an empty value still adds the column", {{Step::Join, "t", ""}}, {{"t", ""}}},
        {"order of first appearance",
         {{Step::Join, "b", "1"}, {Step::Join, "a", "2"}, {Step::Join, "b", "3"}},
         {{"b", "1 | 3"}, {"a", "2"}}},
        {"unit replaces in place",
         {{Step::Join, "u", "x"}, {Step::Join, "h", "150"}, {Step::Replace, "u", "h"}},
         {{"u", "h"}, {"h", "150"}}},
        {"extra value added at the end",
         {{Step::Join, "a", "1"}, {Step::Replace, "x", "42"}},
         {{"a", "1"}, {"x", "42"}}},
        {"later replace wins",
         {{Step::Replace, "x", "unit"}, {Step::Replace, "x", "extra"}},
         {{"x", "extra"}}},
        {"null time alone stays null", {{Step::Join, "end", nullptr}}, {{"end", nullptr}}},
        {"null then text",
         {{Step::Join, "c", nullptr}, {Step::Join, "c", "x"}, {Step::Join, "c", nullptr}},
         {{"c", "x"}}},
        {"text then null", {{Step::Join, "c", "x"}, {Step::Join, "c", nullptr}}, {{"c", "x"}}},
        {"null then empty text", {{Step::Join, "c", nullptr}, {Step::Join, "c", ""}}, {{"c", ""}}},
        {"replace clears null",
         {{Step::Join, "c", nullptr}, {Step::Replace, "c", ""}},
         {{"c", ""}}},
    };
    for (const Case &c : cases) {
        ExportRecord record;
        // Each case starts from a fresh record and runs its steps in order, because the result
        // depends on that order.
        for (const Step &step : c.steps) {
            if (step.kind == Step::Join)
                record.join(q(step.column), optionalText(step.value));
            else
                record.replace(q(step.column), q(step.value));
        }
        std::vector<std::pair<QString, std::optional<QString>>> expected;
        for (const auto &[column, value] : c.expected)
            expected.emplace_back(q(column), optionalText(value));
        EXPECT_EQ(fieldsOf(record), expected) << c.name;
    }
}

TEST(MySqlValues, RecordReadsAMissingColumnAsEmpty)
{
    ExportRecord record;
    EXPECT_TRUE(record.isEmpty());
    record.join(QStringLiteral("a"), std::nullopt);
    EXPECT_FALSE(record.isEmpty());
    // A NULL column reads as nullopt, while a missing column reads as an empty text, not as NULL.
    EXPECT_EQ(record.value(u"a"), std::nullopt);
    EXPECT_EQ(record.value(u"b"), QString());
}

}  // namespace
