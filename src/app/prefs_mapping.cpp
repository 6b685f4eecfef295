/*
 * Builds and reads the colon-separated mapping entries that the preferences window stores.
 * mappingChoice takes a chooser's row and text from an entry, and the three builders join a row, a
 * text and any further fields with colons.
 */
#include "app/prefs_mapping.h"

#include "base/leading_number.h"

namespace velloran {

MappingChoice mappingChoice(const QString &entry, int entryIndex)
{
    const QString row = mappingFields(entry, 1).constFirst();
    // The literal "-1" is checked before leadingInt is applied, so an entry with no chosen row
    // gets row -1 and an empty text, whatever column text follows it.
    if (row == u"-1")
        return {-1, QString()};
    return {leadingInt(row), columnText(entry, entryIndex)};
}

QString mappingEntry(int row, const QString &text)
{
    return QString::number(row) + u':' + text;
}

QString unitEntry(int row, const QString &text, const QString &unit)
{
    return mappingEntry(row, text) + u':' + unit;
}

QString extraFieldEntry(int row, const QString &text, const QString &description,
                        const QString &data)
{
    return mappingEntry(row, text) + u':' + description.trimmed() + u':' + data.trimmed();
}

}  // namespace velloran
