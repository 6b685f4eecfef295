#pragma once

#include "settings/stored_preferences.h"

#include <QByteArrayView>
#include <QString>

namespace velloran {

// The settings of a file's text, with every correction and default applied: eleven show
// flags, "," or ".", a sorted column of 0 to 10, six connection settings and 21 mapping
// entries, whatever the text holds. Lines may end with LF, CR LF or CR. The file's last line
// is never read as a setting: a saved file ends with an empty line there.
StoredPreferences parsePreferences(QByteArrayView text);

enum class MissingFile {
    Create,  // write the file of a first start (the program itself)
    Leave,   // only read (velloran-cli)
};

struct PreferencesRead {
    StoredPreferences preferences;
    QString error;  // empty, or why the file could not be read or created: defaults were used
};

// Reads the file at path. A missing file gives the settings of a new file.
PreferencesRead readPreferencesFile(const QString &path, MissingFile whenMissing);

}  // namespace velloran
