#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace velloran {

// The settings kept in "ics-prefs.ini", as the program uses them after reading.
struct StoredPreferences {
    QList<int> colStatus;    // eleven show flags
    QString decSep;          // "," or "."
    int sortCol = 0;         // 0 to 10
    int dateRange = 0;       // start-up date-range preset
    QStringList MySQL;       // the six connection settings, indexed by MySqlSetting
    QStringList MySQLmatch;  // the 21 entries of the field mapping and the extra fields

    bool operator==(const StoredPreferences &) const = default;
};

enum MySqlSetting { Server = 0, Port, UserName, Password, DatabaseName, TableName };
inline constexpr int kMySqlSettingCount = 6;
inline constexpr int kMySqlMatchCount = 21;

// "ics-prefs.ini" in the user's configuration folder ($XDG_CONFIG_HOME or ~/.config).
QString preferencesFilePath();

}  // namespace velloran
