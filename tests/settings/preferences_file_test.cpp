// The preferences file on disk: the exact text written, a first start, the owner-only mode,
// and saves and reads that fail.

#include "settings/preferences_reader.h"
#include "settings/preferences_writer.h"
#include "settings_test_support.h"
#include "support/file_size_limit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using velloran::MissingFile;
using velloran::readPreferencesFile;
using velloran::StoredPreferences;
using velloran::writePreferencesFile;

// Gives the whole file, or a marker text when it cannot be opened, so a missing file never matches
// an expected empty text.
QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// ASSERT_TRUE here returns only from this helper, not from the calling test; the QFile closes, and
// so flushes, when it goes out of scope.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Masking with 07777 keeps the permission bits and drops the file-type bits, so an owner-only
// regular file gives 0600; a failed stat gives 0, which no expectation below accepts.
mode_t modeOf(const QString &path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// The exact bytes a first start is expected to create; the owner-only test also uses them as
// ordinary starting content.
const QByteArray kNewFile = "1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1\n,\n0.0\n\n";

// MissingFile::Create makes both missing folders, config and sub, then the file with mode 0600,
// and reports no error.
TEST(PreferencesFile, FirstStartCreatesTheFileAndItsFolder)
{
    QTemporaryDir home;
    const QString path = home.filePath(QStringLiteral("config/sub/ics-prefs.ini"));
    const velloran::PreferencesRead read = readPreferencesFile(path, MissingFile::Create);
    EXPECT_EQ(read.error, QString());
    EXPECT_EQ(read.preferences, vtest::newFileSettings());
    EXPECT_EQ(contents(path), kNewFile);
    EXPECT_EQ(modeOf(path), 0600u);
    // Read again, the created file gives the same settings.
    EXPECT_EQ(readPreferencesFile(path, MissingFile::Create).preferences, vtest::newFileSettings());
}

// MissingFile::Leave gives the defaults with no error, and the home folder stays empty: not even
// the config folder is made.
TEST(PreferencesFile, ReadingOnlyCreatesNothing)
{
    QTemporaryDir home;
    const QString path = home.filePath(QStringLiteral("config/ics-prefs.ini"));
    const velloran::PreferencesRead read = readPreferencesFile(path, MissingFile::Leave);
    EXPECT_EQ(read.error, QString());
    EXPECT_EQ(read.preferences, vtest::newFileSettings());
    EXPECT_TRUE(QDir(home.path()).isEmpty());
}

TEST(PreferencesFile, SavingAfterAFirstStartWritesTheDocumentedText)
{
    QTemporaryDir home;
    const QString path = home.filePath(QStringLiteral("ics-prefs.ini"));
    // The settings come from the file a first start just created, so the save writes back only
    // default values.
    const StoredPreferences first = readPreferencesFile(path, MissingFile::Create).preferences;
    ASSERT_EQ(writePreferencesFile(path, first), QString());
    EXPECT_EQ(contents(path), vtest::fixture("saved-after-first-start.ini"));
    EXPECT_EQ(readPreferencesFile(path, MissingFile::Create).preferences, first);
}

TEST(PreferencesFile, ASavedFileReadsBackExactly)
{
    // The saved fixture is rewritten byte for byte from what it reads as.
    const QByteArray full = vtest::fixture("full-settings.ini");
    // Reading and writing again must give the fixture byte for byte; any change in formatting
    // order or spacing fails here.
    EXPECT_EQ(velloran::formatPreferences(velloran::parsePreferences(full)), full);

    StoredPreferences p = vtest::newFileSettings();
    // Values other than 0 and 1, such as 5 and -1, must survive the round trip unchanged.
    p.showFlags = {0, 1, 0, 1, 5, 1, -1, 1, 0, 1, 0};
    p.hoursSeparator = QStringLiteral(".");
    p.sortColumn = 10;
    p.dateRange = 4;
    // A host holding colons, a non-ASCII name, an empty value and a value with a newline inside.
    p.MySQL = {QStringLiteral("::1"), QStringLiteral("3306"), QStringLiteral("r\u00E9mi"), {},
               QStringLiteral("db"),  QStringLiteral("t\nx")};
    // Appending the index makes ten entries differ from their defaults, e.g. entry 9 gains a
    // trailing "9".
    for (int i : {0, 2, 4, 9, 10, 11, 12, 14, 18, 20})
        p.MySQLmatch.setEntry(i, p.MySQLmatch.entry(i) + QString::number(i));
    p.MySQLmatch.setEntry(
        15, QStringLiteral("1:a (int):A:") + QString(300, u'q') + QStringLiteral("::"));
    QTemporaryDir home;
    const QString path = home.filePath(QStringLiteral("ics-prefs.ini"));
    ASSERT_EQ(writePreferencesFile(path, p), QString());
    // 34 lines in all; the count only holds if the newline inside "t\nx" and the 300-character
    // entry do not add lines of their own.
    EXPECT_EQ(contents(path).count('\n'), 4 + 1 + 6 + 1 + 21 + 1);
    EXPECT_EQ(readPreferencesFile(path, MissingFile::Leave).preferences, p);
}

// Lists shorter than the file's layout are written and read back padded: showFlags to 11 ones,
// MySQL to six values.
TEST(PreferencesFile, ShortListsStillGiveAWellFormedFile)
{
    StoredPreferences p;
    p.showFlags = {0, 1};
    p.hoursSeparator = QStringLiteral(";\n");
    p.MySQL = {QStringLiteral("host")};
    const StoredPreferences read = velloran::parsePreferences(velloran::formatPreferences(p));
    EXPECT_EQ(read.showFlags, QList<int>({0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}));
    // A separator holding a newline is not read back as written; the default comma appears
    // instead.
    EXPECT_EQ(read.hoursSeparator, QStringLiteral(","));
    EXPECT_EQ(read.MySQL, QStringList({QStringLiteral("host"), {}, {}, {}, {}, {}}));
    EXPECT_EQ(read.MySQLmatch, vtest::newFileSettings().MySQLmatch);
}

TEST(PreferencesFile, OnlyTheOwnerMayReadTheSavedFile)
{
    QTemporaryDir home;
    const QString path = home.filePath(QStringLiteral("ics-prefs.ini"));
    writeBytes(path, kNewFile);
    // The old file starts readable by group and others, so the check below shows the save narrows
    // an existing file's mode, not only a new one's.
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                QFileDevice::ReadGroup | QFileDevice::ReadOther));
    StoredPreferences p = vtest::newFileSettings();
    p.MySQL[3] = QStringLiteral("secret");  // the password
    ASSERT_EQ(writePreferencesFile(path, p), QString());
    EXPECT_EQ(modeOf(path), 0600u);
    // Exactly one file remains, so no copy under another name is left beside it after a successful
    // save.
    EXPECT_EQ(QDir(home.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList(QStringLiteral("ics-prefs.ini")));
}

TEST(PreferencesFile, SaveIntoAFolderThatCannotBeMadeFails)
{
    QTemporaryDir home;
    const QString blocker = home.filePath(QStringLiteral("config"));
    // A plain file named config stands where the folder must be created, so making config/sub
    // fails.
    writeBytes(blocker, "a file where the folder would be\n");
    const QString path = blocker + QStringLiteral("/sub/ics-prefs.ini");

    const QString error = writePreferencesFile(path, vtest::newFileSettings());
    EXPECT_TRUE(error.contains(QDir::toNativeSeparators(path))) << error.toStdString();
    // The failed save must not touch the file that blocked it.
    EXPECT_EQ(contents(blocker), "a file where the folder would be\n");

    // A first start there carries on with the defaults and says why nothing was created.
    const velloran::PreferencesRead read = readPreferencesFile(path, MissingFile::Create);
    // The read also fails to create anything, but still hands back the defaults so the program can
    // go on.
    EXPECT_FALSE(read.error.isEmpty());
    EXPECT_EQ(read.preferences, vtest::newFileSettings());
}

// A file-size limit makes the write fail part-way, as a full disk would: with a long entry
// while the text is written, with a short file only when the last of it is flushed.
TEST(PreferencesFile, AFailedWriteLeavesTheOldFileWhole)
{
    for (const qsizetype entryLength : {20000, 10}) {
        SCOPED_TRACE(entryLength);
        QTemporaryDir home;
        const QString path = home.filePath(QStringLiteral("ics-prefs.ini"));
        const QByteArray old = vtest::fixture("full-settings.ini");
        writeBytes(path, old);

        StoredPreferences p = vtest::newFileSettings();
        p.MySQLmatch.setEntry(15, QString(entryLength, u'x'));
        QString error;
        {
            // In its own block so the limit object is destroyed before the checks below; isSet is
            // asserted so the test cannot pass without the limit in force.
            const vtest::FileSizeLimit limit(256);
            ASSERT_TRUE(limit.isSet());
            error = writePreferencesFile(path, p);
        }

        EXPECT_TRUE(error.contains(QDir::toNativeSeparators(path))) << error.toStdString();
        // The old file keeps every byte, and the listing after it shows no partial copy was left
        // behind.
        EXPECT_EQ(contents(path), old);
        EXPECT_EQ(QDir(home.path()).entryList(QDir::Files | QDir::Hidden),
                  QStringList(QStringLiteral("ics-prefs.ini")));
    }
}

TEST(PreferencesFile, WhatCannotBeReadGivesTheDefaults)
{
    QTemporaryDir home;
    // A folder stands at the file's path, so it can be neither read nor replaced by a file.
    const QString folder = home.filePath(QStringLiteral("ics-prefs.ini"));
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const MissingFile mode : {MissingFile::Create, MissingFile::Leave}) {
        const velloran::PreferencesRead read = readPreferencesFile(folder, mode);
        EXPECT_TRUE(read.error.contains(QDir::toNativeSeparators(folder)))
            << read.error.toStdString();
        EXPECT_EQ(read.preferences, vtest::newFileSettings());
    }
    // Even Create mode leaves the folder as it was.
    EXPECT_TRUE(QFileInfo(folder).isDir());

    // A device that never ends must give an error and the defaults rather than an endless read.
    const velloran::PreferencesRead device =
        readPreferencesFile(QStringLiteral("/dev/zero"), MissingFile::Leave);
    EXPECT_FALSE(device.error.isEmpty());
    EXPECT_EQ(device.preferences, vtest::newFileSettings());
}

// A file an editor saved as UTF-16 is named with what it was found to be, the defaults are used,
// and saving leaves it as it is rather than replacing the settings it holds with them.
TEST(PreferencesFile, AFileInUtf16IsNamedAndKept)
{
    QTemporaryDir home;
    const QString path = home.filePath(QStringLiteral("ics-prefs.ini"));
    // The fixture is decoded once and encoded four ways below: both byte orders, each with and
    // without a byte-order mark, so detection cannot rest on the mark alone.
    const QString saved = QString::fromUtf8(vtest::fixture("full-settings.ini"));
    ASSERT_FALSE(saved.isEmpty());
    using Encoding = QStringConverter::Encoding;
    for (const auto &[encoding, name] :
         {std::pair{Encoding::Utf16LE, QStringLiteral("UTF-16 (little-endian)")},
          std::pair{Encoding::Utf16BE, QStringLiteral("UTF-16 (big-endian)")}}) {
        for (const bool withMark : {true, false}) {
            SCOPED_TRACE(name.toStdString() + (withMark ? " with its mark" : ""));
            QStringEncoder encoder(encoding, withMark ? QStringConverter::Flag::WriteBom
                                                      : QStringConverter::Flag::Default);
            const QByteArray wide = encoder(saved);
            writeBytes(path, wide);
            // The same reason text is expected in both the read and the save message.
            const QString reason =
                QStringLiteral("it is written in %1, which Velloran does not read (it reads UTF-8)")
                    .arg(name);
            for (const MissingFile mode : {MissingFile::Create, MissingFile::Leave}) {
                const velloran::PreferencesRead read = readPreferencesFile(path, mode);
                EXPECT_EQ(read.error, QStringLiteral("Could not read the preferences from %1: %2.")
                                          .arg(QDir::toNativeSeparators(path), reason));
                EXPECT_EQ(read.preferences, vtest::newFileSettings());
            }
            // The save refuses and says so, and the UTF-16 bytes stay exactly as written.
            EXPECT_EQ(writePreferencesFile(path, vtest::newFileSettings()),
                      QStringLiteral("Could not save the preferences to %1: %2, and it is left "
                                     "as it is.")
                          .arg(QDir::toNativeSeparators(path), reason));
            EXPECT_EQ(contents(path), wide);
        }
    }
}

TEST(PreferencesFile, TenMegabytesOfJunkOnDisk)
{
    QTemporaryDir home;
    const QString path = home.filePath(QStringLiteral("ics-prefs.ini"));
    QByteArray junk;
    for (int i = 0; junk.size() < 10 * 1024 * 1024; ++i)
        junk += QByteArray::number(qint64(i) * 7919, 36) + (i % 3 ? "\r\n" : "\x00.[mysql]\xFF\n");
    writeBytes(path, junk);
    const velloran::PreferencesRead read = readPreferencesFile(path, MissingFile::Create);
    // Unreadable lines cost no error: the result still has 11 flags and the full counts of
    // connection settings and mapping entries.
    EXPECT_EQ(read.error, QString());
    EXPECT_EQ(read.preferences.showFlags.size(), 11);
    EXPECT_EQ(read.preferences.MySQL.size(), velloran::kMySqlSettingCount);
    EXPECT_EQ(read.preferences.MySQLmatch.entries().size(), velloran::kMySqlMatchCount);
    EXPECT_EQ(QFileInfo(path).size(), junk.size());  // reading never rewrites
}

TEST(PreferencesFile, ThePathFollowsTheConfigurationFolder)
{
    QTemporaryDir config;
    // qgetenv gives a null array when the variable is unset, which is how the restore below tells
    // "unset" from "empty".
    const QByteArray previous = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    // The file lies directly in the configuration folder, with no folder of the program's own
    // between.
    EXPECT_EQ(velloran::preferencesFilePath(), config.path() + QStringLiteral("/ics-prefs.ini"));
    // Restored whatever the check above gave, since EXPECT_EQ does not leave the test; later tests
    // in the same process would otherwise see the temporary folder.
    if (previous.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", previous);
}

}  // namespace
