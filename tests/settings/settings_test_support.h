#pragma once

// What the preferences tests share: fixtures, the settings of a new file as the program must
// have them, and readable failure output.

#include "settings/stored_preferences.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <ostream>

namespace velloran {

inline void PrintTo(const StoredPreferences &p, std::ostream *out)
{
    QStringList flags;
    for (int flag : p.showFlags)
        flags.append(QString::number(flag));
    *out << "{flags " << flags.join(u'.').toStdString() << ", sep '"
         << p.hoursSeparator.toStdString() << "', sort " << p.sortColumn << ", preset "
         << p.dateRange << ", MySQL [" << p.MySQL.join(QStringLiteral(" | ")).toStdString()
         << "], MySQLmatch [" << p.MySQLmatch.entries().join(QStringLiteral(" | ")).toStdString()
         << "]}";
}

}  // namespace velloran

namespace vtest {

inline QByteArray fixture(const char *name)
{
    QFile file(QStringLiteral(VELLORAN_FIXTURES "/prefs/") + QString::fromUtf8(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The state after a first start: every column shown, ",", column 0, preset 0, six empty
// connection settings, the mapping "0:" but for "H::" at 11 and "0:::" at 15 to 17.
inline velloran::StoredPreferences newFileSettings()
{
    velloran::StoredPreferences p;
    p.showFlags = QList<int>(11, 1);
    p.hoursSeparator = QStringLiteral(",");
    p.MySQL = QStringList(velloran::kMySqlSettingCount, QString());
    p.MySQLmatch = velloran::ColumnMapping::fromEntries(
        QStringList(velloran::kMySqlMatchCount, QStringLiteral("0:")));
    p.MySQLmatch.setEntry(11, QStringLiteral("H::"));
    for (int i = 15; i <= 17; ++i)
        p.MySQLmatch.setEntry(i, QStringLiteral("0:::"));
    return p;
}

}  // namespace vtest
