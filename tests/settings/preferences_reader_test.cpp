// Reading the text of a preferences file: what a saved, a hand-edited and a damaged file give.

#include "settings/preferences_reader.h"
#include "settings/value_codec.h"
#include "settings_test_support.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace {

using velloran::parsePreferences;
using velloran::StoredPreferences;

// Gives the line a saved file holds for a section value, so the tests can build files entry by
// entry.
QByteArray enc(const char *value)
{
    return velloran::encodePreferenceValue(QString::fromUtf8(value));
}

// The lines joined with LF, each ended by one.
QByteArray lines(const QList<QByteArray> &list)
{
    QByteArray text;
    for (const QByteArray &line : list)
        text += line + '\n';
    return text;
}

// The full fixture, as the program wrote it.
StoredPreferences fullSettings()
{
    StoredPreferences p;
    // The -1 at index 9 is read back as written, because flags are not range-checked.
    p.showFlags = {1, 0, 1, 0, 1, 1, 0, 1, 1, -1, 1};
    p.hoursSeparator = QStringLiteral(".");
    p.sortColumn = 3;
    p.dateRange = 2;
    p.MySQL = {QStringLiteral("db.example.net"), QStringLiteral("3307"),
               QStringLiteral("velloran"),       QStringLiteral("pa:ss w\u00F6rd"),
               QStringLiteral("hours"),          QStringLiteral("worklog")};
    // Every mapping entry starts as "0:", and only the entries below differ. Entries 11 and 14 to
    // 17 are set even where they match what the reader would fill in, so that the fixture is
    // compared exactly as read.
    p.MySQLmatch = velloran::ColumnMapping::fromEntries(
        QStringList(velloran::kMySqlMatchCount, QStringLiteral("0:")));
    p.MySQLmatch.setEntry(2, QStringLiteral("2:start_time (datetime)"));
    p.MySQLmatch.setEntry(4, QStringLiteral("3:end_time (datetime)"));
    p.MySQLmatch.setEntry(5, QStringLiteral("4:summary (varchar(255))"));
    p.MySQLmatch.setEntry(10, QStringLiteral("5:hours (decimal(6,2))"));
    p.MySQLmatch.setEntry(11, QStringLiteral("6:unit (varchar(8)):Hrs"));
    p.MySQLmatch.setEntry(14, QStringLiteral("1"));
    p.MySQLmatch.setEntry(
        15, QStringLiteral(
                "7:customer (varchar(64)):Customer:SELECT name FROM customers WHERE active = 1 AND "
                "region = 'north' ORDER BY name::"));
    p.MySQLmatch.setEntry(16, QStringLiteral("0:::"));
    p.MySQLmatch.setEntry(17, QStringLiteral("0:::"));
    return p;
}

TEST(PreferencesReader, ReadsEveryFieldOfASavedFileWithAnyLineEnds)
{
    const QByteArray lf = vtest::fixture("full-settings.ini");
    // fixture() returns an empty array when the file cannot be opened. Stopping here keeps that
    // from reading as a passing case for a new file.
    ASSERT_FALSE(lf.isEmpty());
    QByteArray crlf = lf, cr = lf;
    crlf.replace("\n", "\r\n");
    cr.replace('\n', '\r');
    // The same file with LF, CRLF and bare CR line ends, and with a UTF-8 byte-order mark in
    // front, must give identical settings.
    for (const QByteArray &text : {lf, crlf, cr, "\xEF\xBB\xBF" + crlf})
        EXPECT_EQ(parsePreferences(text), fullSettings()) << text.left(30).toStdString();
}

TEST(PreferencesReader, EmptyOrShortFilesGiveTheSettingsOfANewFile)
{
    // A file of a single line without an end gives defaults, because the last line is never a
    // setting. Flags of twenty values are cut to the eleven defaults, which are all 1 anyway.
    const QByteArray cases[] = {
        "",
        "\n",
        "1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1\n,\n0.0\n\n",
        "1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1\r\n,\r\n0.0\r\n\r\n",
        "1.1.1.1.1.1.1.1.1.1.1",
        "\n,\n0.0\n\n[mysql]\n[mysql-table]\n",  // sections without entries
    };
    for (const QByteArray &text : cases)
        EXPECT_EQ(parsePreferences(text), vtest::newFileSettings()) << text.toStdString();
}

TEST(PreferencesReader, ShowFlagsSeparatorSortColumnAndPresetAreCorrected)
{
    struct Case {
        QByteArray flags, separator, sortAndPreset;
        QList<int> showFlags;
        const char *hoursSeparator;
        int sortColumn, dateRange;
    };
    const QList<int> all(11, 1);
    // Each row traces one correction. "x" reads as 0, while -1 and 2 are kept. Any separator other
    // than "," or "." becomes ",", including " .". Sort columns above 10 or below 0 become 0. More
    // than two dot-separated parts ("2.1.1", "3.5.") keep the sort column but set the preset to 0.
    // The overflowing 99999999999 reads as 0.
    const Case cases[] = {
        {"0.1", ",", "0.0", {0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, ",", 0, 0},
        {"1.1.1.1.1.1.1.1.1.1.1.0.0.0", ".", "3.1", all, ".", 3, 1},
        {"1.-1.x.2", ";", "12.3", {1, -1, 0, 2, 1, 1, 1, 1, 1, 1, 1}, ",", 0, 3},
        {"", "", "5", all, ",", 5, 0},
        {"", " .", "2.1.1", all, ",", 2, 0},
        {"", ",", "10.4", all, ",", 10, 4},
        {"", ".", "-1.7", all, ".", 0, 7},  // the preset is not range-checked here
        {"", ".", "abc.x", all, ".", 0, 0},
        {"", ".", "99999999999.2", all, ".", 0, 2},
        {"", ".", "3.5.", all, ".", 3, 0},
    };
    for (const Case &c : cases) {
        const StoredPreferences p =
            parsePreferences(lines({c.flags, c.separator, c.sortAndPreset, ""}));
        const std::string where =
            (c.flags + '|' + c.separator + '|' + c.sortAndPreset).toStdString();
        EXPECT_EQ(p.showFlags, c.showFlags) << where;
        EXPECT_EQ(p.hoursSeparator, QString::fromUtf8(c.hoursSeparator)) << where;
        EXPECT_EQ(p.sortColumn, c.sortColumn) << where;
        EXPECT_EQ(p.dateRange, c.dateRange) << where;
    }
}

TEST(PreferencesReader, TheLastLineIsNeverASetting)
{
    // A hand-edited file that ends with an entry instead of the empty line loses that entry.
    const QByteArray head = lines({"1.1", ",", "0.0", "", "[mysql]", enc("host"), enc("3306")});
    // An ending of "", "\n" or "\r\n" adds no line after the entry, so the entry itself stays the
    // last line.
    const QByteArray tails[] = {"", "\n", "\r\n"};
    for (const QByteArray &tail : tails) {
        const StoredPreferences p = parsePreferences(head + enc("lost") + tail);
        // The connection list is padded with empty strings to six values.
        EXPECT_EQ(p.MySQL,
                  QStringList({QStringLiteral("host"), QStringLiteral("3306"), {}, {}, {}, {}}))
            << tail.size();
    }
    // With "\n\n" the empty line is the last one, so the entry before it is read.
    const StoredPreferences kept = parsePreferences(head + enc("kept") + "\n\n");
    EXPECT_EQ(kept.MySQL.at(2), QStringLiteral("kept"));

    // The same for the mapping: extra field 1 in the last line falls back to its default.
    QList<QByteArray> mapping = {"", "", "", "", "[mysql-table]"};
    for (int i = 0; i < 15; ++i)
        mapping.append(enc("0:"));
    const QByteArray withExtra = lines(mapping) + enc("7:customer:Customer:acme");
    // Entry 15 is lost here, so it falls back to the completed default "0:::".
    EXPECT_EQ(parsePreferences(withExtra).MySQLmatch.entry(15), QStringLiteral("0:::"));
    EXPECT_EQ(parsePreferences(withExtra + "\n\n").MySQLmatch.entry(15),
              QStringLiteral("7:customer:Customer:acme::"));
}

TEST(PreferencesReader, SurplusEntriesAndRepeatedSectionsAreIgnored)
{
    // The entry before any section header is ignored.
    QList<QByteArray> text = {"1.1", ",", "0.0", "", enc("before any section"), "[mysql]"};
    for (int i = 0; i < 10000; ++i)
        text.append(enc(QByteArray::number(i).constData()));
    // "again" is dropped because the [mysql] list already holds its six values. The second
    // [mysql-table] header continues at index 1 rather than starting over, which is why entry 14
    // reads "m14".
    text += {"[mysql-table]", enc("m0"), "[mysql]", enc("again"), "[mysql-table]"};
    for (int i = 1; i < 10000; ++i)
        text.append(enc(("m" + QByteArray::number(i)).constData()));
    text += {"[mysql]", enc("late"), ""};
    const StoredPreferences p = parsePreferences(lines(text));

    EXPECT_EQ(p.MySQL,
              QStringList({QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"),
                           QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5")}));
    ASSERT_EQ(p.MySQLmatch.entries().size(), velloran::kMySqlMatchCount);
    EXPECT_EQ(p.MySQLmatch.entry(0), QStringLiteral("m0"));
    EXPECT_EQ(p.MySQLmatch.entry(14), QStringLiteral("m14"));
    // Completion still applies to read values: entry 15 gains "::".
    EXPECT_EQ(p.MySQLmatch.entry(15), QStringLiteral("m15::"));
    EXPECT_EQ(p.MySQLmatch.entry(20), QStringLiteral("m20"));
}

TEST(PreferencesReader, SectionsInAnyOrderAndDamagedEntries)
{
    // The three empty first lines give default flags, separator and sort. The junk line is not a
    // header, so it is skipped. Within a section, undecodable lines ("not hex", "4D5") and blank
    // lines each take their slot as an empty value, which puts "pw" at index 3.
    const QByteArray text =
        lines({"", "", "", "junk between line 3 and the sections", "[mysql-table]",
               enc("1:id (int)"), "not hex", "[mysql]", enc("h"), "4D5", "", enc("pw"), ""});
    const StoredPreferences p = parsePreferences(text);
    EXPECT_EQ(p.MySQL, QStringList({QStringLiteral("h"), {}, {}, QStringLiteral("pw"), {}, {}}));
    // Mapping index 2 is never reached, so it keeps its default "0:".
    EXPECT_EQ(p.MySQLmatch.entries().mid(0, 3),
              QStringList({QStringLiteral("1:id (int)"), {}, QStringLiteral("0:")}));
}

TEST(PreferencesReader, MappingIsCompletedOnce)
{
    struct Case {
        int index;
        const char *stored, *read;
    };
    // Completion happens once. At 11 only "0:" becomes "H::". At 15 to 17 "::" is appended, and a
    // value at 17 that already ends in "::" is left as it is. An empty value at 18 stays empty.
    const Case cases[] = {
        {11, "0:", "H::"},
        {11, "3:unit (char(3)):h", "3:unit (char(3)):h"},
        {15, "0:", "0:::"},
        {15, "2:ref (int):Ref:SELECT 1", "2:ref (int):Ref:SELECT 1::"},
        {16, "2:ref (int):Ref:SELECT 1:chosen", "2:ref (int):Ref:SELECT 1:chosen::"},
        {17, "2:ref (int):Ref:data::", "2:ref (int):Ref:data::"},
        {17, "", "::"},
        {18, "", ""},
    };
    for (const Case &c : cases) {
        QList<QByteArray> text = {"", "", "", "", "[mysql-table]"};
        for (int i = 0; i < 21; ++i)
            text.append(i == c.index ? enc(c.stored) : enc("0:"));
        // The trailing empty line keeps entry 20 from being the last line, so it is read.
        text.append("");
        const StoredPreferences p = parsePreferences(lines(text));
        EXPECT_EQ(p.MySQLmatch.entry(c.index), QString::fromUtf8(c.read)) << c.index << c.stored;
    }
}

TEST(PreferencesReader, TenMegabytesOfJunkGiveUsableSettings)
{
    // A fixed seed makes a failing case reproducible.
    QRandomGenerator random(20240315);
    const qsizetype size = 10 * 1024 * 1024;
    QList<quint32> words(size / 4);
    random.fillRange(words.data(), words.size());
    const QByteArray noise(reinterpret_cast<const char *>(words.constData()), size);
    QByteArray sections = lines({"", "", "", "[mysql]"});
    while (sections.size() < size)
        sections += "[mysql-table]\n" + QByteArray(random.bounded(1, 4000), '4') + "\r\r\n";
    const QByteArray cases[] = {
        noise,
        QByteArray(size, '.'),
        QByteArray(size, '\n'),
        QByteArray(size, '\r'),
        "[mysql]\n" + QByteArray(size, 'A'),
        lines({"", "", "", "[mysql]"}) + QByteArray(size, '4') + "\n\n",
        sections,
    };
    for (const QByteArray &text : cases) {
        const StoredPreferences p = parsePreferences(text);
        // Whatever the input, these invariants must hold: eleven flags, a separator of "," or ".",
        // a sort column from 0 to 10, full-length lists, and entry 15 completed.
        EXPECT_EQ(p.showFlags.size(), 11);
        EXPECT_TRUE(p.hoursSeparator == u"," || p.hoursSeparator == u".");
        EXPECT_TRUE(p.sortColumn >= 0 && p.sortColumn <= 10);
        EXPECT_EQ(p.MySQL.size(), velloran::kMySqlSettingCount);
        EXPECT_EQ(p.MySQLmatch.entries().size(), velloran::kMySqlMatchCount);
        EXPECT_TRUE(p.MySQLmatch.entry(15).endsWith(QStringLiteral("::")));
    }
}

}  // namespace
