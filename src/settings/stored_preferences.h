#pragma once

#include "settings/column_mapping.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace velloran {

// The settings kept in "ics-prefs.ini", as the program uses them after reading.
struct StoredPreferences {
    QList<int> showFlags;      // of the eleven columns
    QString hoursSeparator;    // "," or "."
    int sortColumn = 0;        // 0 to 10
    int dateRange = 0;         // start-up date-range preset
    QStringList MySQL;         // the six connection settings: server, port, user, password,
                               // database, table
    ColumnMapping MySQLmatch;  // the field mapping and the extra fields

    bool operator==(const StoredPreferences &) const = default;
};

inline constexpr int kMySqlSettingCount = 6;

// "ics-prefs.ini" in the user's configuration folder ($XDG_CONFIG_HOME or ~/.config).
QString preferencesFilePath();

}  // namespace velloran
