/*
 * Keeps the calendars opened lately in the program's INI settings, as an array of location and
 * title pairs in the "recent" group. withRecentCalendar updates a list in memory,
 * readRecentCalendars loads it, and writeRecentCalendars replaces the stored group with it.
 */
#include "settings/recent_calendars.h"

#include "base/owner_only_file.h"

#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <algorithm>

namespace velloran {

namespace {

const QString kGroup = QStringLiteral("recent");

}  // namespace

QList<RecentCalendar> withRecentCalendar(QList<RecentCalendar> list, const RecentCalendar &entry)
{
    // Location alone identifies an entry, so reopening a calendar under a new title replaces its
    // old entry rather than adding a second.
    list.removeIf([&entry](const RecentCalendar &kept) { return kept.location == entry.location; });
    list.prepend(entry);
    // For example, ten entries plus a new location make eleven after the prepend, and the oldest,
    // now last, is cut.
    if (list.size() > kRecentCalendarLimit)
        list.resize(kRecentCalendarLimit);
    return list;
}

QString programSettingsPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/velloran.ini");
}

QList<RecentCalendar> readRecentCalendars(const QString &path)
{
    if (!QFileInfo::exists(path))
        return {};
    QSettings settings(path, QSettings::IniFormat);
    QList<RecentCalendar> list;
    const int count = settings.beginReadArray(kGroup);
    // Empty locations and repeats are skipped and reading stops at ten kept entries, so a
    // hand-edited array of 15 rows keeps its first ten distinct ones.
    for (int i = 0; i < count && list.size() < kRecentCalendarLimit; ++i) {
        settings.setArrayIndex(i);
        const RecentCalendar entry{settings.value(QStringLiteral("location")).toString(),
                                   settings.value(QStringLiteral("title")).toString()};
        const bool known = std::any_of(list.cbegin(), list.cend(), [&entry](const auto &kept) {
            return kept.location == entry.location;
        });
        if (!entry.location.isEmpty() && !known)
            list.append(entry);
    }
    settings.endArray();
    return list;
}

QString writeRecentCalendars(const QString &path, const QList<RecentCalendar> &list)
{
    // Any error reported here stops the write before QSettings opens the file.
    if (const QString error = ensureOwnerOnlyFile(path); !error.isEmpty())
        return error;
    QSettings settings(path, QSettings::IniFormat);
    // Removing the group first drops old rows beyond the new count.
    settings.remove(kGroup);
    settings.beginWriteArray(kGroup, int(list.size()));
    for (int i = 0; i < list.size(); ++i) {
        settings.setArrayIndex(i);
        settings.setValue(QStringLiteral("location"), list.at(i).location);
        settings.setValue(QStringLiteral("title"), list.at(i).title);
    }
    settings.endArray();
    // Writes to disk now, so status() reports how the write went.
    settings.sync();
    if (settings.status() != QSettings::NoError)
        return QStringLiteral("The settings file \u201C%1\u201D cannot be written.").arg(path);
    return {};
}

}  // namespace velloran
