#include "settings/recent_calendars.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <algorithm>

namespace velloran {

namespace {

constexpr auto kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

const QString kGroup = QStringLiteral("recent");

// QSettings replaces the file keeping its permissions, so a file made for the owner alone stays
// so; a new one is made that way before anything is written into it.
QString ensureOwnerOnlyFile(const QString &path)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return QStringLiteral("The folder of \u201C%1\u201D cannot be created.").arg(path);
    QFile file(path);
    if (!file.exists() && !file.open(QIODevice::WriteOnly, kOwnerOnly))
        return file.errorString();
    if (!file.setPermissions(kOwnerOnly))
        return file.errorString();
    return {};
}

}  // namespace

QList<RecentCalendar> withRecentCalendar(QList<RecentCalendar> list, const RecentCalendar &entry)
{
    list.removeIf([&entry](const RecentCalendar &kept) { return kept.location == entry.location; });
    list.prepend(entry);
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
    if (const QString error = ensureOwnerOnlyFile(path); !error.isEmpty())
        return error;
    QSettings settings(path, QSettings::IniFormat);
    settings.remove(kGroup);
    settings.beginWriteArray(kGroup, int(list.size()));
    for (int i = 0; i < list.size(); ++i) {
        settings.setArrayIndex(i);
        settings.setValue(QStringLiteral("location"), list.at(i).location);
        settings.setValue(QStringLiteral("title"), list.at(i).title);
    }
    settings.endArray();
    settings.sync();
    if (settings.status() != QSettings::NoError)
        return QStringLiteral("The settings file \u201C%1\u201D cannot be written.").arg(path);
    return {};
}

}  // namespace velloran
