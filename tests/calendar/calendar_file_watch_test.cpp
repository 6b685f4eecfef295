// Following the open calendar file: a rewrite or a replacement by rename is announced once, when
// the file has settled; a removal at once. The test says when the settling time and the rest
// wait have run out, so nothing here waits on the clock.

#include "watch/calendar_file_watch.h"
#include "support/event_wait.h"
#include "support/qt_printers.h"

#include <QCoreApplication>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

using namespace Qt::Literals::StringLiterals;
using namespace velloran;

namespace {

void write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// The notices the system queued for what the test did, handled. They are queued as the file
// changes, so the first round of the event loop finds them all.
void takeNotices()
{
    QCoreApplication::processEvents();
}

// Lets the settling time run out until the watch waits no more, and says how often it ran out:
// each time the file turns out to have changed during the wait, the wait starts again.
int settle(CalendarFileWatch &watch)
{
    int rounds = 0;
    for (; watch.settleWait().isActive() && rounds < 10; ++rounds) {
        watch.settleWait().expire();
        takeNotices();
    }
    return rounds;
}

struct Watched {
    QTemporaryDir folder;
    QString path = folder.filePath(u"work.ics"_s);
    CalendarFileWatch watch;

    explicit Watched(const QByteArray &text)
    {
        write(path, text);
        watch.settleWait().holdUntilExpired();
        watch.restWait().holdUntilExpired();
        watch.watch(path);
    }
};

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
             takeNotices();
             write(path, "BEGIN:VCALENDAR\nBEGIN:VEVENT\n");
             takeNotices();
             write(path, "BEGIN:VCALENDAR\nBEGIN:VEVENT\nEND:VEVENT\nEND:VCALENDAR\n");
         },
         1, 0},
        {"replaced by a rename, as exporters do",
         [](const QString &path, const QString &folder) {
             const QString temporary = folder + u"/.export.tmp"_s;
             write(temporary, "BEGIN:VCALENDAR\nX-NEW:1\nEND:VCALENDAR\n");
             takeNotices();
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
             takeNotices();
             write(path, "BEGIN:VCALENDAR\nEND:VCALENDAR\n");
         },
         1, 1},
    };
    for (const WatchCase &c : cases) {
        SCOPED_TRACE(c.name);
        Watched watched("BEGIN:VCALENDAR\nEND:VCALENDAR\n");
        CalendarFileWatch &watch = watched.watch;
        QSignalSpy changed(&watch, &CalendarFileWatch::changed);
        QSignalSpy disappeared(&watch, &CalendarFileWatch::disappeared);
        c.act(watched.path, watched.folder.path());
        takeNotices();
        // Not before the file has been still for the settling time.
        EXPECT_EQ(watch.settleWait().isActive(), c.changed > 0);
        EXPECT_EQ(changed.size(), 0);
        settle(watch);
        EXPECT_EQ(changed.size(), c.changed);
        EXPECT_EQ(disappeared.size(), c.disappeared);
    }
}

// Written again while the watch waited for it to settle: the wait starts afresh, and the change
// is announced once, for the file as it is then.
TEST(CalendarFileWatch, AChangeDuringTheSettlingTimeStartsItAgain)
{
    Watched watched("one\n");
    QSignalSpy changed(&watched.watch, &CalendarFileWatch::changed);
    write(watched.path, "two, longer\n");
    takeNotices();
    ASSERT_TRUE(watched.watch.settleWait().isActive());
    // Not told yet: the watch finds the change itself when the time runs out.
    write(watched.path, "three, longer still\n");
    EXPECT_EQ(settle(watched.watch), 2);
    EXPECT_EQ(changed.size(), 1);
}

TEST(CalendarFileWatch, AFileReadCutShortWaitsForItsRest)
{
    const QByteArray cut = "BEGIN:VCALENDAR\nBEGIN:VEVENT\n";
    const QByteArray rest = "END:VEVENT\nEND:VCALENDAR\n";
    enum class Rest { Comes, ComesUntold, StaysAway };
    for (const Rest how : {Rest::Comes, Rest::ComesUntold, Rest::StaysAway}) {
        SCOPED_TRACE(int(how));
        Watched watched(cut);
        CalendarFileWatch &watch = watched.watch;
        QSignalSpy changed(&watch, &CalendarFileWatch::changed);
        QSignalSpy stayedCut(&watch, &CalendarFileWatch::stayedCut);
        watch.waitForRest();
        ASSERT_TRUE(watch.restWait().isActive());
        if (how != Rest::StaysAway)
            write(watched.path, cut + rest);
        // The rest that came ends the wait for it, whether the notice came before the time
        // ran out or not.
        if (how == Rest::Comes)
            takeNotices();
        watch.restWait().expire();
        takeNotices();
        settle(watch);
        EXPECT_EQ(changed.size(), how == Rest::StaysAway ? 0 : 1);
        EXPECT_EQ(stayedCut.size(), how == Rest::StaysAway ? 1 : 0);
    }
}

TEST(CalendarFileWatch, FollowsTheReplacementToo)
{
    Watched watched("one\n");
    CalendarFileWatch &watch = watched.watch;
    const QString &path = watched.path;
    QSignalSpy changed(&watch, &CalendarFileWatch::changed);
    const QString temporary = watched.folder.filePath(u"new.tmp"_s);
    write(temporary, "two, longer\n");
    ASSERT_EQ(::rename(QFile::encodeName(temporary), QFile::encodeName(path)), 0);
    ASSERT_TRUE(vtest::waitUntil([&] { return watch.settleWait().isActive(); }));
    settle(watch);
    ASSERT_EQ(changed.size(), 1);
    // The file now watched is the new one: writing it again is seen.
    write(path, "three, longer still\n");
    EXPECT_TRUE(vtest::waitUntil([&] { return watch.settleWait().isActive(); }));
    settle(watch);
    EXPECT_EQ(changed.size(), 2);

    // Following another file, or none, ends the watch on this one.
    watch.watch({});
    write(path, "four\n");
    takeNotices();
    EXPECT_FALSE(watch.settleWait().isActive());
    EXPECT_EQ(changed.size(), 2);
}

// The program's waits run out by themselves; a held one only when told.
TEST(Countdown, RunsOutOnTheClockUnlessHeld)
{
    Countdown countdown(0);
    QSignalSpy expired(&countdown, &Countdown::expired);
    countdown.start();
    EXPECT_TRUE(countdown.isActive());
    ASSERT_TRUE(vtest::waitUntil([&] { return !expired.isEmpty(); }));
    EXPECT_FALSE(countdown.isActive());

    countdown.holdUntilExpired();
    countdown.start();
    takeNotices();
    EXPECT_TRUE(countdown.isActive());
    countdown.expire();
    EXPECT_EQ(expired.size(), 2);
    countdown.expire();  // not running: nothing
    countdown.start();
    countdown.stop();
    countdown.expire();
    EXPECT_EQ(expired.size(), 2);
}

}  // namespace
