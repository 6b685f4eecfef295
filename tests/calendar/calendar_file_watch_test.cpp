// Following the open calendar file: a rewrite or a replacement by rename is announced once, when
// the file has settled; a removal at once.

#include "watch/calendar_file_watch.h"
#include "support/qt_printers.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

using namespace Qt::Literals::StringLiterals;
using namespace velloran;

namespace {

constexpr int kSettleMs = 500;
// Between the writes of one change: well inside the settling time.
constexpr int kStepMs = 100;

void write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

struct WatchCase {
    const char *name;
    std::function<void(const QString &path, const QString &folder)> act;
    int changed;
    int disappeared;
};

TEST(CalendarFileWatch, AnnouncesASettledChangeOnce)
{
    const std::vector<WatchCase> cases{
        {"rewritten in three steps, each before the last settled",
         [](const QString &path, const QString &) {
             write(path, "BEGIN:VCALENDAR\n");
             QTest::qWait(kStepMs);
             write(path, "BEGIN:VCALENDAR\nBEGIN:VEVENT\n");
             QTest::qWait(kStepMs);
             write(path, "BEGIN:VCALENDAR\nBEGIN:VEVENT\nEND:VEVENT\nEND:VCALENDAR\n");
         },
         1, 0},
        {"replaced by a rename, as exporters do",
         [](const QString &path, const QString &folder) {
             const QString temporary = folder + u"/.export.tmp"_s;
             write(temporary, "BEGIN:VCALENDAR\nX-NEW:1\nEND:VCALENDAR\n");
             QTest::qWait(kStepMs);
             ASSERT_TRUE(::rename(QFile::encodeName(temporary), QFile::encodeName(path)) == 0);
         },
         1, 0},
        {"another file of the folder changes",
         [](const QString &, const QString &folder) { write(folder + u"/other.txt"_s, "x"); }, 0,
         0},
        {"removed", [](const QString &path, const QString &) { QFile::remove(path); }, 0, 1},
        {"removed, then written again",
         [](const QString &path, const QString &) {
             QFile::remove(path);
             QTest::qWait(kStepMs);
             write(path, "BEGIN:VCALENDAR\nEND:VCALENDAR\n");
         },
         1, 1},
    };
    for (const WatchCase &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        const QString path = folder.filePath(u"work.ics"_s);
        write(path, "BEGIN:VCALENDAR\nEND:VCALENDAR\n");
        CalendarFileWatch watch;
        watch.setSettleMs(kSettleMs);
        watch.watch(path);
        QSignalSpy changed(&watch, &CalendarFileWatch::changed);
        QSignalSpy disappeared(&watch, &CalendarFileWatch::disappeared);
        c.act(path, folder.path());
        // Not before the file has been still for the settling time.
        QTest::qWait(kStepMs);
        EXPECT_EQ(changed.size(), 0);
        QTest::qWait(kSettleMs * 3);
        EXPECT_EQ(changed.size(), c.changed);
        EXPECT_EQ(disappeared.size(), c.disappeared);
    }
}

TEST(CalendarFileWatch, AFileReadCutShortWaitsForItsRest)
{
    constexpr int kRestMs = 1000;
    const QByteArray cut = "BEGIN:VCALENDAR\nBEGIN:VEVENT\n";
    for (const bool restComes : {true, false}) {
        SCOPED_TRACE(restComes ? "the rest comes" : "it stays cut");
        QTemporaryDir folder;
        const QString path = folder.filePath(u"work.ics"_s);
        write(path, cut);
        CalendarFileWatch watch;
        watch.setSettleMs(kSettleMs);
        watch.setRestWaitMs(kRestMs);
        watch.watch(path);
        QSignalSpy changed(&watch, &CalendarFileWatch::changed);
        QSignalSpy stayedCut(&watch, &CalendarFileWatch::stayedCut);
        watch.waitForRest();
        QTest::qWait(kStepMs);
        if (restComes)
            write(path, cut + "END:VEVENT\nEND:VCALENDAR\n");
        // Past the rest wait: a change that came ends it.
        QTest::qWait(kRestMs + kSettleMs);
        EXPECT_EQ(changed.size(), restComes ? 1 : 0);
        EXPECT_EQ(stayedCut.size(), restComes ? 0 : 1);
    }
}

TEST(CalendarFileWatch, FollowsTheReplacementToo)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(u"work.ics"_s);
    write(path, "one\n");
    CalendarFileWatch watch;
    watch.setSettleMs(kSettleMs);
    watch.watch(path);
    QSignalSpy changed(&watch, &CalendarFileWatch::changed);
    const QString temporary = folder.filePath(u"new.tmp"_s);
    write(temporary, "two, longer\n");
    ASSERT_EQ(::rename(QFile::encodeName(temporary), QFile::encodeName(path)), 0);
    ASSERT_TRUE(changed.wait(kSettleMs * 5));
    // The file now watched is the new one: writing it again is seen.
    write(path, "three, longer still\n");
    EXPECT_TRUE(changed.wait(kSettleMs * 5));
    EXPECT_EQ(changed.size(), 2);

    // Following another file, or none, ends the watch on this one.
    watch.watch({});
    write(path, "four\n");
    QTest::qWait(kSettleMs * 2);
    EXPECT_EQ(changed.size(), 2);
}

}  // namespace
