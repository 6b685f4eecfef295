#pragma once

#include "settings/stored_preferences.h"

#include <QString>

#include <optional>

namespace velloran {

// The settings on disk with a window's own changes put over them. A window changed a value when
// what it holds (mine) differs from what it last read or saved (known). Values count one by one:
// each show flag, the separator, the sorted column, the preset, each connection setting and each
// mapping entry. Every other value stays as on disk, so what another running window saved
// meanwhile is kept.
StoredPreferences withChangesOver(const StoredPreferences &onDisk, const StoredPreferences &known,
                                  const StoredPreferences &mine);

// The settings the file at path holds now; nothing when it is missing or cannot be read.
std::optional<StoredPreferences> preferencesOnDisk(const QString &path);

// Saves a window's changes over the file at path as it is now, in the file's usual form and
// write. A file that is missing or cannot be read is written whole from mine. Returns an empty
// text on success, otherwise what went wrong.
QString savePreferenceChanges(const QString &path, const StoredPreferences &known,
                              const StoredPreferences &mine);

}  // namespace velloran
