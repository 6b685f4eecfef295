// Reading the stored mapping entries, and which database column each shown cell feeds.

#include "export/mysql_mapping.h"
#include "export/mysql_export.h"
#include "settings/column_mapping.h"

#include "export_test_support.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <optional>

namespace {

using namespace velloran;

QString q(const char *text)
{
    return QString::fromUtf8(text);
}

QList<int> flags(std::initializer_list<int> values)
{
    return QList<int>(values);
}

struct Field {
    const char *column;
    const char *value;  // nullptr: NULL
};

void expectRecord(const ExportRecord &record, std::initializer_list<Field> expected)
{
    ASSERT_EQ(record.fields().size(), expected.size());
    size_t i = 0;
    for (const Field &field : expected) {
        const ExportRecord::Field &actual = record.fields()[i++];
        EXPECT_EQ(actual.column, q(field.column));
        if (field.value)
            EXPECT_EQ(actual.value, std::optional(q(field.value))) << field.column;
        else
            EXPECT_FALSE(actual.value.has_value()) << field.column;
    }
}

TEST(MySqlMapping, EntriesNameTheirColumn)
{
    const struct {
        const char *entry;
        bool mapped;
        const char *column;
    } cases[] = {
        {"3:summary (varchar(200))", true, "summary"},
        {"1:hours (decimal(10,2) unsigned)", true, "hours"},
        {"2:  padded (int)  ", true, "padded"},
        // A name with blanks stays whole: the type is the last group in parentheses.
        {"4:work day (date)", true, "work day"},
        {"5:note`s (text)", true, "note`s"},
        {"6:bare", true, "bare"},
        {"7:two words", true, "two"},
        {"0:", false, ""},
        {"0:summary (text)", false, "summary"},
        {"-1:typed", false, "typed"},
        {"x:summary (text)", false, "summary"},
        {"", false, ""},
        {"2.5:summary (text)", true, "summary"},
    };
    for (const auto &c : cases) {
        ColumnMapping mapping;
        mapping.setEntry(0, q(c.entry));
        EXPECT_EQ(mapping.columns[0].choice.isMapped(), c.mapped) << c.entry;
        EXPECT_EQ(mapping.columns[0].choice.columnName(), q(c.column)) << c.entry;
        EXPECT_EQ(mapping.entry(0), q(c.entry));
    }
}

// An extra field is in use when it names a database column, whatever its row: the data window
// then asks for its value, the export writes it there, and velloran-cli wants one.
TEST(MySqlMapping, ExtraFieldsAndChoices)
{
    const std::pair<const char *, bool> inUse[] = {
        {"-1::Customer:ACME", false},
        {"0::Customer:ACME", false},
        {"2:customer (int):Customer:ACME", true},
        {"0:customer (int):Customer:ACME", true},
        {"-1:customer:Customer:ACME", true},
        // A row without a column's name has nowhere to put a value.
        {"5::Customer:ACME", false},
        {"", false},
    };
    for (const auto &[entry, used] : inUse)
        EXPECT_EQ(vtest::exportMapping({{15, entry}}).extraField(1).inUse(), used) << entry;

    const auto extraOf = [](const char *entry) {
        return vtest::exportMapping({{15, entry}}).extraField(1);
    };
    const auto withChosenValue = [](const char *entry, const QString &value) {
        ColumnMapping mapping = vtest::exportMapping({{15, entry}});
        mapping.extras[0].choose(value);
        return mapping.entry(15);
    };
    EXPECT_EQ(extraOf("2:customer (int):Customer:ACME:1042").chosenValue, q("1042"));
    EXPECT_EQ(extraOf("2:customer (int):Customer:ACME").chosenValue, QString());
    EXPECT_EQ(withChosenValue("2:customer (int)", q("7")), q("2:customer (int):::7"));
    EXPECT_EQ(withChosenValue("2:c:d:e:old", QString()), q("2:c:d:e:"));

    const std::pair<const char *, const char *> choices[] = {
        {"1042 - Smith & Co", "1042"}, {"  ACME  ", "ACME"}, {"A - B - C", "A"},
        {"1042 - ", "1042"},           {"a-b", "a-b"},       {" - x", ""},
    };
    for (const auto &[row, value] : choices)
        EXPECT_EQ(choiceValue(q(row)), q(value)) << row;
}

// A field that ends its entry takes the rest of the line, colons and all; the others end at the
// next colon.
TEST(MySqlMapping, TheLastFieldOfAnEntryKeepsItsColons)
{
    ColumnMapping mapping;
    mapping.setEntry(2, q("3:a:b (int)"));
    mapping.setEntry(10, q("3:a:b (int)"));
    EXPECT_EQ(mapping.columns[2].choice.columnName(), q("a:b"));
    EXPECT_EQ(mapping.columns[10].choice.text, q("a:b (int)"));

    mapping.setEntry(kUnitEntry, q("1:unit (varchar(8)):h:mm"));
    EXPECT_EQ(mapping.unit.choice.columnName(), q("unit"));
    EXPECT_EQ(mapping.unit.unit, q("h:mm"));
    mapping.setEntry(kUnitEntry, q("H::"));
    EXPECT_EQ(mapping.unit.unit, QString());

    const QString extra = q("2:customer (int):Customer:ACME");
    mapping.setEntry(kFirstExtraEntry, extra + q(":x:y"));
    EXPECT_EQ(mapping.extras[0].choice.columnName(), q("customer"));
    const auto chosenValue = [](const QString &entry) {
        ColumnMapping read;
        read.setEntry(kFirstExtraEntry, entry);
        return read.extras[0].chosenValue;
    };
    const auto withChosenValue = [](const QString &entry, const QString &value) {
        ColumnMapping read;
        read.setEntry(kFirstExtraEntry, entry);
        read.extras[0].choose(value);
        return read.entry(kFirstExtraEntry);
    };
    // As read from the file (two empty fields added) and as stored after a choice.
    for (const QString &read : {extra + q("::"), extra + q(":old:::")}) {
        const QString chosen = withChosenValue(read, q("10:42"));
        EXPECT_EQ(chosenValue(chosen), q("10:42")) << read.toStdString();
        EXPECT_EQ(chosenValue(chosen + q("::")), q("10:42")) << read.toStdString();
    }
    // An entry without a colon in its value keeps the form it always had.
    EXPECT_EQ(withChosenValue(extra + q("::"), q("1042")), extra + q(":1042:"));
    EXPECT_EQ(withChosenValue(extra + q(":7:::"), q("1042")), extra + q(":1042:::"));
    EXPECT_TRUE(ExtraField::canStore(q("10:42")));
    EXPECT_FALSE(ExtraField::canStore(q("10:")));
}

TEST(MySqlMapping, ExtraFieldsThatNameAColumnWantAValue)
{
    const struct {
        const char *first;
        const char *second;
        const char *third;
        QList<int> withoutValue;
    } cases[] = {
        {"0::::", "0::::", "0::::", {}},
        {"-1::Customer:ACME:", "0:::", "", {}},
        {"2:customer (int):Customer:ACME:", "0::::", "0::::", {1}},
        {"2:customer (int):Customer:ACME", "3:project (text):Project:P", "0::::", {1, 2}},
        {"2:customer (int):Customer:ACME:1042", "3:project (text)::", "4:task (text):T:T:7", {2}},
        // A typed name (row -1) is a column all the same, as the export writes into it.
        {"-1:customer:Customer:ACME:", "0::::", "-1:task:::x", {1}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.first);
        EXPECT_EQ(vtest::exportMapping({{15, c.first}, {16, c.second}, {17, c.third}})
                      .extraFieldsWithoutValue(),
                  c.withoutValue);
    }
}

TEST(MySqlExportPlan, ShownColumnsPairWithTheirDatabaseColumns)
{
    // Shown: Line No (mapped), From date (not mapped), Summary, Location (both to `text`),
    // Hours (mapped, implicit decimals).
    const QList<int> shown = flags({1, 1, 0, 0, 0, 1, 0, 0, 1, 0, 1});
    const ColumnMapping match = vtest::exportMapping({{0, "1:line_no (int)"},
                                                      {5, "2:text (text)"},
                                                      {8, "2:text (text)"},
                                                      {10, "3:hours (int)"},
                                                      {14, "1"}});
    const vtest::PlainTable table(
        {{q("7"), q("2024-03-05"), q("Team meeting"), q("Room 2"), q("1,50")},
         {q("8"), q("2024-03-06"), QString(), q("Room 3"), q("0.33")},
         {q("9"), q("2024-03-07"), q("Call"), QString(), QString()}});
    const MySqlExportPlan plan(shown, match);
    ASSERT_TRUE(plan.hiddenColumnError().isEmpty());
    ASSERT_TRUE(plan.mapsAnyColumn());
    expectRecord(plan.record(table, 0),
                 {{"line_no", "7"}, {"text", "Team meeting | Room 2"}, {"hours", "150"}});
    expectRecord(plan.record(table, 1), {{"line_no", "8"}, {"text", "Room 3"}, {"hours", "33"}});
    // No end, no hours: NULL, even in hundredths.
    expectRecord(plan.record(table, 2), {{"line_no", "9"}, {"text", "Call"}, {"hours", nullptr}});
}

TEST(MySqlExportPlan, HundredthsOnlyWhenTheSwitchReadsExactlyOne)
{
    const QList<int> shown = flags({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1});
    const vtest::PlainTable table({{q("1,50")}});
    // The switch's leading number decides: a hand-edited "1.5" is off.
    const struct {
        const char *entry;
        const char *hours;
    } cases[] = {{"1", "150"},  {"1.0", "150"}, {"01", "150"}, {"1.5", "1.50"},
                 {"0", "1.50"}, {"2", "1.50"},  {"", "1.50"},  {"x1", "1.50"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.entry);
        const ColumnMapping match =
            vtest::exportMapping({{10, "1:hours (text)"}, {kImplicitDecimalsEntry, c.entry}});
        EXPECT_EQ(match.implicitDecimals(), QByteArrayView(c.hours) == "150");
        expectRecord(MySqlExportPlan(shown, match).record(table, 0), {{"hours", c.hours}});
    }
}

TEST(MySqlExportPlan, TimesUnitAndExtraValues)
{
    const QList<int> shown = flags({0, 0, 1, 0, 1, 1, 0, 0, 0, 0, 0});
    const ColumnMapping match =
        vtest::exportMapping({{2, "1:start_at (datetime)"},
                              {4, "2:end_at (datetime)"},
                              {5, "3:summary (text)"},
                              {11, "4:summary (text):H"},
                              {15, "5:customer (int):Customer:select 1:1042"},
                              {16, "0:project (text):Project:P-7:P-7"},
                              {17, "6:task (text):Task::"}});
    const vtest::PlainTable table({{q("2024-03-05 09:30"), QString(), q("Standup")}});
    const MySqlExportPlan plan(shown, match);
    // The unit replaces the summary; an extra value goes in even when its row is 0 (only
    // the stored column counts); an empty chosen value adds nothing; an empty time is NULL.
    expectRecord(plan.record(table, 0), {{"start_at", "2024-03-05 09:30:00"},
                                         {"end_at", nullptr},
                                         {"summary", "H"},
                                         {"customer", "1042"},
                                         {"project", "P-7"}});
    // A value chosen for a field that names no column has nowhere to go: an insert into a
    // column without a name would fail every row.
    ColumnMapping noColumn = match;
    noColumn.setEntry(16, q("0::Project:P-7:P-7"));
    expectRecord(MySqlExportPlan(shown, noColumn).record(table, 0),
                 {{"start_at", "2024-03-05 09:30:00"},
                  {"end_at", nullptr},
                  {"summary", "H"},
                  {"customer", "1042"}});
}

TEST(MySqlExportPlan, HiddenMappedColumnsAndOddFlags)
{
    const ColumnMapping match =
        vtest::exportMapping({{0, "1:line_no (int)"}, {5, "2:summary (text)"}});
    const QString error =
        q("Export to MySQL error (0): not all columns for export are selected "
          "in the data window.");
    EXPECT_EQ(MySqlExportPlan(flags({0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}), match).hiddenColumnError(),
              error);
    // A flag other than 0 is no hidden mapped column. -1 hides the column, so it is not
    // exported; 2 shows it and its cells go to its own column.
    const MySqlExportPlan odd(flags({-1, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1}), match);
    EXPECT_TRUE(odd.hiddenColumnError().isEmpty());
    expectRecord(odd.record(vtest::PlainTable({{q("Standup"), q("1,00")}}), 0),
                 {{"summary", "Standup"}});

    const MySqlExportPlan unmapped(flags({1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}),
                                   vtest::exportMapping({}));
    EXPECT_FALSE(unmapped.mapsAnyColumn());
    EXPECT_TRUE(unmapped.record(vtest::PlainTable({QStringList(11, q("x"))}), 0).isEmpty());
    // The unit alone makes no row.
    EXPECT_FALSE(MySqlExportPlan(flags({1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}),
                                 vtest::exportMapping({{11, "1:unit (text):H"}}))
                     .mapsAnyColumn());
}

}  // namespace
