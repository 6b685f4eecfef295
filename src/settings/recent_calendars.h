#pragma once

#include <QList>
#include <QString>

namespace velloran {

// A calendar opened lately: a file's native path or a web address, with the title its window had.
struct RecentCalendar {
    QString location;
    QString title;

    bool operator==(const RecentCalendar &) const = default;
};

inline constexpr int kRecentCalendarLimit = 10;

// The list after opening entry: it comes first, an earlier entry of the same location goes, and
// the list keeps the latest ten.
QList<RecentCalendar> withRecentCalendar(QList<RecentCalendar> list, const RecentCalendar &entry);

// The program's own settings, "velloran.ini" beside "ics-prefs.ini", whose format stays as it
// is. Readable and writable by the owner alone: the addresses in it may carry secret tokens.
QString programSettingsPath();

// The list kept in the settings file at path; empty when there is none.
QList<RecentCalendar> readRecentCalendars(const QString &path);
// Replaces the list kept there; returns what went wrong, empty on success.
QString writeRecentCalendars(const QString &path, const QList<RecentCalendar> &list);

}  // namespace velloran
