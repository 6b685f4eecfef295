#pragma once

#include "settings/stored_preferences.h"

#include <QByteArray>
#include <QString>

namespace velloran {

// The whole file: the plain lines (show flags, separator, "sortColumn.dateRange", an empty line),
// "[mysql]" and the six connection settings, "[mysql-table]" and every mapping entry, each
// encoded, and a final empty line. Lines end with LF.
QByteArray formatPreferences(const StoredPreferences &preferences);

// What a first start writes: twenty show flags, ",", "0.0" and an empty line.
QByteArray newPreferencesFileText();

// Replaces the file at path with bytes, or leaves the old file as it was. The folder is created
// when missing. Returns an empty text on success, otherwise what went wrong, naming the file.
QString writePreferencesBytes(const QString &path, const QByteArray &bytes);

QString writePreferencesFile(const QString &path, const StoredPreferences &preferences);

}  // namespace velloran
