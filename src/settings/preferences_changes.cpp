/*
 * Saves one window's edits over the preferences file as it stands now: the file is read again, and
 * withChangesOver starts from those values and takes only what mine changed against known. A file
 * that is missing or unreadable is written whole from mine. Lists count entry by entry, so two
 * windows that changed different entries both keep their edits.
 */
#include "settings/preferences_changes.h"

#include "settings/preferences_reader.h"
#include "settings/preferences_writer.h"

#include <QFileInfo>

namespace velloran {

namespace {

template <typename Value>
void takeIfChanged(Value &target, const Value &known, const Value &mine)
{
    if (mine != known)
        target = mine;
}

template <typename List>
void takeChangedEntries(List &target, const List &known, const List &mine)
{
    for (qsizetype i = 0; i < mine.size(); ++i) {
        // An index past the end of known counts as changed, so entries that mine added are always
        // taken.
        if (i < known.size() && mine.at(i) == known.at(i))
            continue;
        // The list on disk may be shorter than mine; it grows so that index i exists.
        if (i >= target.size())
            target.resize(i + 1);
        target[i] = mine.at(i);
    }
}

void takeChangedEntries(ColumnMapping &target, const ColumnMapping &known,
                        const ColumnMapping &mine)
{
    for (int i = 0; i < kMySqlMatchCount; ++i) {
        if (mine.entry(i) != known.entry(i))
            target.setEntry(i, mine.entry(i));
    }
}

}  // namespace

StoredPreferences withChangesOver(const StoredPreferences &onDisk, const StoredPreferences &known,
                                  const StoredPreferences &mine)
{
    StoredPreferences merged = onDisk;
    takeChangedEntries(merged.showFlags, known.showFlags, mine.showFlags);
    takeIfChanged(merged.hoursSeparator, known.hoursSeparator, mine.hoursSeparator);
    takeIfChanged(merged.sortColumn, known.sortColumn, mine.sortColumn);
    takeIfChanged(merged.dateRange, known.dateRange, mine.dateRange);
    takeChangedEntries(merged.MySQL, known.MySQL, mine.MySQL);
    takeChangedEntries(merged.MySQLmatch, known.MySQLmatch, mine.MySQLmatch);
    return merged;
}

std::optional<StoredPreferences> preferencesOnDisk(const QString &path)
{
    if (!QFileInfo::exists(path))
        return std::nullopt;
    // Leave, so that reading never creates the file. On a read error the caller writes mine whole
    // rather than merging it over defaults.
    PreferencesRead read = readPreferencesFile(path, MissingFile::Leave);
    if (!read.error.isEmpty())
        return std::nullopt;
    return std::move(read.preferences);
}

QString savePreferenceChanges(const QString &path, const StoredPreferences &known,
                              const StoredPreferences &mine)
{
    const std::optional<StoredPreferences> onDisk = preferencesOnDisk(path);
    return writePreferencesFile(path, onDisk ? withChangesOver(*onDisk, known, mine) : mine);
}

}  // namespace velloran
