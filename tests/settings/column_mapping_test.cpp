// The mapping entries as the file holds them: read into their values and written back the same,
// also where a hand-edited file wrote them in an odd form.

#include "settings/column_mapping.h"
#include "settings/preferences_reader.h"
#include "settings/preferences_writer.h"
#include "settings_test_support.h"

#include <gtest/gtest.h>

namespace {

using velloran::ColumnMapping;
using velloran::StoredPreferences;

TEST(ColumnMapping, OddEntriesAreSavedAsTheyWereRead)
{
    const struct {
        int index;
        const char *entry;
    } cases[] = {
        {0, "3:a:b (int)"},  // a column's name with a colon ends its entry
        {2, "5"},            // no text at all
        {4, ""},
        {5, "-1:typed"},            // a typed name, which the window shows empty
        {6, "x:summary (text)"},    // a row that is no number
        {7, "2.5:summary (text)"},  // nor a whole one
        {11, "1:unit (varchar(8)):h:mm"},
        {11, "H"},
        {11, "3:unit (text)"},
        {12, "any:thing:at:all"},  // read by no part of the program
        {14, "1.0"},
        {14, "x1"},
        {15, "2:c (int):D:select 1:10:42::"},  // a chosen value with a colon
        {15, "2:c (int):D:select 1:old:::"},   // more empty fields than a read adds
        {16, "x::"},                           // fields left out
        {16, "0::::::"},
        {17, "0:a:b:c:d:e:f::"},
        {20, "0"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.index) + " " + c.entry);
        StoredPreferences p = vtest::newFileSettings();
        p.MySQLmatch.setEntry(c.index, QString::fromUtf8(c.entry));
        const QByteArray saved = velloran::formatPreferences(p);
        const StoredPreferences read = velloran::parsePreferences(saved);
        EXPECT_EQ(read.MySQLmatch.entry(c.index), QString::fromUtf8(c.entry));
        EXPECT_EQ(read, p);
        EXPECT_EQ(velloran::formatPreferences(read), saved);
    }
}

TEST(ColumnMapping, OddEntriesReadAsTheirFields)
{
    ColumnMapping mapping;
    mapping.setEntry(2, QStringLiteral("5"));
    EXPECT_TRUE(mapping.columns[2].choice.isMapped());
    EXPECT_EQ(mapping.columns[2].choice.text, QString());
    mapping.setEntry(5, QStringLiteral("-1:typed"));
    EXPECT_EQ(mapping.columns[5].choice.rowNumber(), -1);
    EXPECT_EQ(mapping.columns[5].choice.shownText(), QString());
    EXPECT_EQ(mapping.columns[5].choice.columnName(), QStringLiteral("typed"));

    mapping.setEntry(15, QStringLiteral("2:c (int):D:select 1:10:42::"));
    EXPECT_EQ(mapping.extraField(1).chosenValue, QStringLiteral("10:42"));
    EXPECT_EQ(mapping.extraField(1).data, QStringLiteral("select 1"));
    mapping.setEntry(16, QStringLiteral("0::::::"));
    EXPECT_EQ(mapping.extraField(2).chosenValue, QString());
    EXPECT_FALSE(mapping.extraField(2).inUse());
    // A field written with more fields than it has: the rest is the chosen value.
    mapping.setEntry(17, QStringLiteral("0:a:b:c:d:e:f::"));
    EXPECT_EQ(mapping.extraField(3).choice.columnName(), QStringLiteral("a"));
    EXPECT_EQ(mapping.extraField(3).chosenValue, QStringLiteral("d:e:f"));
    EXPECT_EQ(mapping.extraFieldsWithoutValue(), QList<int>());
}

}  // namespace
