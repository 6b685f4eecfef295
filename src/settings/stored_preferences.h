#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace velloran {

// The settings kept in "ics-prefs.ini", as the program uses them after reading.
struct StoredPreferences {
    QList<int> showFlags;    // of the eleven columns
    QString hoursSeparator;  // "," or "."
    int sortColumn = 0;      // 0 to 10
    int dateRange = 0;       // start-up date-range preset
    QStringList MySQL;       // the six connection settings: server, port, user, password,
                             // database, table
    QStringList MySQLmatch;  // the 21 entries of the field mapping and the extra fields

    bool operator==(const StoredPreferences &) const = default;
};

inline constexpr int kMySqlSettingCount = 6;
inline constexpr int kMySqlMatchCount = 21;

// The field mapping's entries are ":"-separated fields. Entries 0 to 10 name the database column
// of each table column, then come the hours unit, the implicit-decimals switch and the three
// extra fields.
inline constexpr int kUnitEntry = 11;
inline constexpr int kImplicitDecimalsEntry = 14;
inline constexpr int kFirstExtraEntry = 15;
inline constexpr int kExtraFieldCount = 3;

// "ics-prefs.ini" in the user's configuration folder ($XDG_CONFIG_HOME or ~/.config).
QString preferencesFilePath();

}  // namespace velloran
