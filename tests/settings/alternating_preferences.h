#pragma once

// The two settings the save loop writes in turn. They differ in every line and in length, so a
// file that is a mix of both, or either one cut short, reads as neither.

#include "settings/stored_preferences.h"

namespace vtest {

inline velloran::StoredPreferences alternatingPreferences(int which)
{
    velloran::StoredPreferences p;
    p.showFlags = QList<int>(11, which);
    p.hoursSeparator = which ? QStringLiteral(".") : QStringLiteral(",");
    p.sortColumn = which ? 7 : 2;
    p.dateRange = which ? 4 : 1;
    const QString tag = which ? QStringLiteral("second") : QStringLiteral("first");
    for (int i = 0; i < velloran::kMySqlSettingCount; ++i)
        p.MySQL.append(tag + QString::number(i));
    for (int i = 0; i < velloran::kMySqlMatchCount; ++i)
        p.MySQLmatch.setEntry(i, QStringLiteral("%1:%2::").arg(i).arg(tag));
    // Large enough that a save takes several writes and a kill often lands inside one.
    p.MySQLmatch.setEntry(15, QStringLiteral("7:customer:Customer:") +
                                  QString(which ? 90000 : 60000, u'q') + QStringLiteral("::"));
    return p;
}

}  // namespace vtest
