// A save cut short by a crash: a program saving two settings in turn is killed at varied
// moments, and the file always holds one of them, whole.

#include "alternating_preferences.h"
#include "settings/preferences_reader.h"
#include "settings/preferences_writer.h"
#include "settings_test_support.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace {

TEST(PreferencesCrash, KilledDuringSavesLeavesOneWholeSetting)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString path = home.filePath(QStringLiteral("ics-prefs.ini"));
    const velloran::StoredPreferences sets[] = {vtest::alternatingPreferences(0),
                                                vtest::alternatingPreferences(1)};
    const QByteArray texts[] = {velloran::formatPreferences(sets[0]),
                                velloran::formatPreferences(sets[1])};

    for (int round = 0; round < 24; ++round) {
        SCOPED_TRACE(round);
        QProcess saver;
        saver.start(QStringLiteral(VELLORAN_SAVE_LOOP), {path});
        ASSERT_TRUE(saver.waitForStarted());
        ASSERT_TRUE(saver.waitForReadyRead(30000)) << saver.readAllStandardError().constData();
        // Spread the kills over many saves' worth of time, from at once to about 20 ms on.
        QThread::usleep((round * 7919) % 20000);
        saver.kill();  // SIGKILL: no clean-up of any kind
        ASSERT_TRUE(saver.waitForFinished(30000));
        ASSERT_EQ(saver.exitStatus(), QProcess::CrashExit)
            << saver.readAllStandardError().constData();

        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        EXPECT_TRUE(text == texts[0] || text == texts[1])
            << "a file of " << text.size() << " bytes";
        const velloran::StoredPreferences read =
            velloran::readPreferencesFile(path, velloran::MissingFile::Leave).preferences;
        EXPECT_TRUE(read == sets[0] || read == sets[1]);
        // A kill between the last two steps of a save may leave a copy under a temporary name
        // beside the file, but never a partial one.
        const QStringList names = QDir(home.path()).entryList(QDir::Files | QDir::Hidden);
        for (const QString &name : names) {
            QFile other(home.filePath(name));
            ASSERT_TRUE(other.open(QIODevice::ReadOnly)) << name.toStdString();
            const QByteArray otherText = other.readAll();
            EXPECT_TRUE(otherText == texts[0] || otherText == texts[1]) << name.toStdString();
        }
    }
}

}  // namespace
