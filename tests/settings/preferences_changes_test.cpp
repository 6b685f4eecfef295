// A save puts this window's changes over the file as it is now, and keeps everything else.

#include "settings/preferences_changes.h"
#include "settings/preferences_reader.h"
#include "settings/preferences_writer.h"
#include "settings_test_support.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using velloran::savePreferenceChanges;
using velloran::StoredPreferences;

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

TEST(PreferenceChanges, ASaveKeepsWhatAnotherProcessSavedMeanwhile)
{
    QTemporaryDir home;
    const QString path = home.filePath(QStringLiteral("ics-prefs.ini"));
    // This window read the file at its start.
    const StoredPreferences known = velloran::parsePreferences(vtest::fixture("full-settings.ini"));
    ASSERT_EQ(velloran::writePreferencesFile(path, known), QString());

    // Another running window saves new connection settings, a mapping, a column and the preset.
    StoredPreferences other = known;
    other.MySQL[0] = QStringLiteral("db2.example.org");
    other.MySQL[3] = QStringLiteral("new secret");
    other.MySQL[4] = QStringLiteral("their_db");
    other.MySQLmatch.setEntry(5, QStringLiteral("4:title (varchar(80))"));
    other.showFlags[0] = 1 - other.showFlags[0];
    other.dateRange = 4;
    ASSERT_EQ(velloran::writePreferencesFile(path, other), QString());

    // This window meanwhile switched another column, the separator and the sort, chose an extra
    // value, and also gave the database a name.
    StoredPreferences mine = known;
    mine.showFlags[2] = 1 - mine.showFlags[2];
    mine.hoursSeparator = mine.hoursSeparator == u"," ? QStringLiteral(".") : QStringLiteral(",");
    mine.sortColumn = 6;
    mine.MySQLmatch.setEntry(15,
                             QStringLiteral("7:customer (varchar(64)):Customer:Acme, Bolt:Acme::"));
    mine.MySQL[4] = QStringLiteral("my_db");
    ASSERT_EQ(savePreferenceChanges(path, known, mine), QString());

    StoredPreferences expected = other;
    expected.showFlags[2] = mine.showFlags[2];
    expected.hoursSeparator = mine.hoursSeparator;
    expected.sortColumn = mine.sortColumn;
    expected.MySQLmatch.setEntry(15, mine.MySQLmatch.entry(15));
    expected.MySQL[4] = mine.MySQL[4];  // a value both changed: the later save wins
    EXPECT_EQ(velloran::parsePreferences(contents(path)), expected);
    EXPECT_EQ(contents(path), velloran::formatPreferences(expected));
    EXPECT_FALSE(QFile::permissions(path) & (QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                             QFileDevice::ReadOther | QFileDevice::WriteOther));
}

TEST(PreferenceChanges, AWindowThatChangedNothingLeavesTheFileAsItIs)
{
    QTemporaryDir home;
    const QString path = home.filePath(QStringLiteral("ics-prefs.ini"));
    const QByteArray saved = vtest::fixture("full-settings.ini");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(saved);
    file.close();
    // Read at a first start, before another window saved every value.
    const StoredPreferences known = vtest::newFileSettings();
    ASSERT_EQ(savePreferenceChanges(path, known, known), QString());
    EXPECT_EQ(contents(path), saved);
}

TEST(PreferenceChanges, AFileGoneMeanwhileIsWrittenWholeFromTheWindow)
{
    QTemporaryDir home;
    const QString path = home.filePath(QStringLiteral("config/ics-prefs.ini"));
    const StoredPreferences known = velloran::parsePreferences(vtest::fixture("full-settings.ini"));
    StoredPreferences mine = known;
    mine.showFlags[4] = 0;
    ASSERT_EQ(savePreferenceChanges(path, known, mine), QString());
    EXPECT_EQ(contents(path), velloran::formatPreferences(mine));
}

}  // namespace
