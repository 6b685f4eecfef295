#include "app/prefs_mapping.h"

#include "calendar/leading_number.h"

namespace velloran {

MappingChoice mappingChoice(const QString &entry)
{
    const QStringList fields = mappingFields(entry, 2);
    if (fields[0] == u"-1")
        return {-1, QString()};
    return {leadingInt(fields[0]), fields[1]};
}

QString withoutColons(const QString &text)
{
    QString stored = text;
    stored.remove(u':');
    return stored;
}

QString mappingEntry(int row, const QString &text)
{
    return QString::number(row) + u':' + withoutColons(text);
}

QString unitEntry(int row, const QString &text, const QString &unit)
{
    return mappingEntry(row, text) + u':' + withoutColons(unit);
}

QString extraFieldEntry(int row, const QString &text, const QString &description,
                        const QString &data)
{
    return mappingEntry(row, text) + u':' + withoutColons(description).trimmed() + u':' +
           withoutColons(data).trimmed();
}

}  // namespace velloran
