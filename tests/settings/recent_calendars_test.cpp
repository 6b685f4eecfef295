// The list of recent calendars: its order and limit, and the settings file that keeps it beside
// the preferences file, readable by the owner alone.

#include "settings/recent_calendars.h"
#include "support/qt_printers.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace velloran;

namespace {

QList<RecentCalendar> named(const QStringList &locations)
{
    QList<RecentCalendar> list;
    for (const QString &location : locations)
        list.append({location, location.section(u'/', -1)});
    return list;
}

QStringList locations(const QList<RecentCalendar> &list)
{
    QStringList out;
    for (const RecentCalendar &entry : list)
        out.append(entry.location);
    return out;
}

TEST(RecentCalendars, LatestFirstEachOnceTenAtMost)
{
    struct Case {
        const char *name;
        QStringList before;
        QString opened;
        QStringList after;
    };
    const QStringList ten{u"/c/0"_s, u"/c/1"_s, u"/c/2"_s, u"/c/3"_s, u"/c/4"_s,
                          u"/c/5"_s, u"/c/6"_s, u"/c/7"_s, u"/c/8"_s, u"/c/9"_s};
    const std::vector<Case> cases{
        {"first entry", {}, u"/c/a.ics"_s, {u"/c/a.ics"_s}},
        {"a new one goes first",
         {u"/c/a.ics"_s},
         u"https://h/x"_s,
         {u"https://h/x"_s, u"/c/a.ics"_s}},
        {"an earlier one moves up",
         {u"/c/a"_s, u"/c/b"_s, u"/c/c"_s},
         u"/c/c"_s,
         {u"/c/c"_s, u"/c/a"_s, u"/c/b"_s}},
        {"the oldest drops out of ten", ten, u"/c/new"_s, QStringList{u"/c/new"_s} + ten.first(9)},
        {"a known one keeps all ten", ten, u"/c/9"_s, QStringList{u"/c/9"_s} + ten.first(9)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(locations(withRecentCalendar(named(c.before), {c.opened, u"t"_s})), c.after);
    }
}

// The owner's, the group's and the others' rights, as a mode 0600 shows them.
QFileDevice::Permissions ownerGroupOther(const QString &path)
{
    return QFile::permissions(path) & QFileDevice::Permissions::fromInt(0x7077);
}

TEST(RecentCalendars, KeptInAFileOfTheOwnerAlone)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(u"config/velloran.ini"_s);
    EXPECT_TRUE(readRecentCalendars(path).isEmpty());

    const QList<RecentCalendar> list{
        {u"https://h.example/SECRET/basic.ics"_s, u"Work"_s},
        {u"/home/me/Kalender ä, 2024.ics"_s, u"Kalender ä, 2024.ics"_s}};
    EXPECT_EQ(writeRecentCalendars(path, list), QString());
    EXPECT_EQ(ownerGroupOther(path), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(readRecentCalendars(path), list);

    // A file made readable by others is made private again on the next save; the cleared list
    // stays cleared.
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ReadOther);
    EXPECT_EQ(writeRecentCalendars(path, {}), QString());
    EXPECT_EQ(ownerGroupOther(path), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_TRUE(readRecentCalendars(path).isEmpty());
}

}  // namespace
